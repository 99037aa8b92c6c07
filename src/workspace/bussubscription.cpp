/*
 * Keeps at most one subscription on the bus. Changing the event or the bus drops it and subscribes
 * anew, but only after componentComplete; until then the setters just store values, so the bus
 * sees the finished settings.
 */
#include "bussubscription.h"

#include "appcontext.h"
#include "workspacebus.h"

BusSubscription::BusSubscription(QObject *parent) : QObject(parent) {}

BusSubscription::~BusSubscription()
{
    drop();
}

void BusSubscription::setEvent(const QString &event)
{
    if (m_event == event)
        return;
    m_event = event;
    emit eventChanged();
    resubscribe();
}

void BusSubscription::setBus(WorkspaceBus *bus)
{
    if (m_bus == bus)
        return;
    // Dropped while m_bus still points at the old bus, the one that issued m_id.
    drop();
    m_bus = bus;
    emit busChanged();
    resubscribe();
}

void BusSubscription::setReplayLast(bool replay)
{
    if (m_replayLast == replay)
        return;
    m_replayLast = replay;
    emit replayLastChanged();
}

void BusSubscription::componentComplete()
{
    m_complete = true;
    if (!m_bus)
        m_bus = AppContext::forObject(this, &AppContext::bus);
    resubscribe();
}

void BusSubscription::resubscribe()
{
    drop();
    if (!m_complete || !m_bus || m_event.isEmpty())
        return;
    m_id = m_bus->subscribe(
        m_event, [this](const QVariant &payload) { emit arrived(payload); }, this);
    if (m_replayLast) {
        if (const auto last = m_bus->lastPayload(m_event))
            emit arrived(*last);
    }
}

void BusSubscription::drop()
{
    if (m_bus && m_id)
        m_bus->unsubscribe(m_id);
    // Zero stands for no subscription, so a second drop does nothing.
    m_id = 0;
}
