/*
 * Delivers named events synchronously to handlers kept in one list in subscription order.
 * publish() works on a copy of the matching entries, and the entries are shared, so clearing an
 * entry's active flag also reaches a delivery under way.
 */
#include "workspacebus.h"

WorkspaceBus::WorkspaceBus(QObject *parent) : QObject(parent) {}

WorkspaceBus::~WorkspaceBus()
{
    for (const auto &s : std::as_const(m_subscriptions))
        s->active = false;
}

quint64 WorkspaceBus::subscribe(const QString &event, Handler handler, QObject *owner)
{
    auto s = std::make_shared<Subscription>();
    s->id = m_nextId++;
    s->event = event;
    s->handler = std::move(handler);
    // A null QPointer alone could mean "never had an owner" or "owner destroyed"; publish() needs
    // to tell them apart.
    s->hasOwner = owner != nullptr;
    s->owner = owner;
    m_subscriptions.append(s);
    if (owner) {
        const quint64 id = s->id;
        // Removed by id because the QPointer is already null when destroyed() is emitted, so the
        // entry could not be found by its owner.
        connect(owner, &QObject::destroyed, this, [this, id] { unsubscribe(id); });
    }
    return s->id;
}

void WorkspaceBus::unsubscribe(quint64 id)
{
    for (qsizetype i = 0; i < m_subscriptions.size(); ++i) {
        if (m_subscriptions.at(i)->id == id) {
            m_subscriptions.at(i)->active = false;
            m_subscriptions.removeAt(i);
            return;
        }
    }
}

void WorkspaceBus::unsubscribeAll(const QObject *owner)
{
    if (!owner)
        return;
    disconnect(owner, &QObject::destroyed, this, nullptr);
    m_subscriptions.removeIf([owner](const std::shared_ptr<Subscription> &s) {
        if (!s->hasOwner || s->owner != owner)
            return false;
        s->active = false;
        return true;
    });
}

int WorkspaceBus::publish(const QString &event, const QVariant &payload)
{
    // A snapshot, so subscriptions made during the delivery wait for the next event, and flags, so one
    // removed during the delivery is skipped.
    QList<std::shared_ptr<Subscription>> targets;
    for (const auto &s : std::as_const(m_subscriptions)) {
        if (s->event == event)
            targets.append(s);
    }
    // Stored before delivery, so a handler that asks lastPayload() gets this event's payload.
    m_last.insert(event, payload);
    int delivered = 0;
    // The copied pointers keep an entry alive while its handler runs, even if that handler
    // unsubscribes itself.
    for (const auto &s : std::as_const(targets)) {
        if (!s->active || (s->hasOwner && !s->owner))
            continue;
        ++delivered;
        s->handler(payload);
    }
    emit published(event, payload, delivered);
    return delivered;
}

std::optional<QVariant> WorkspaceBus::lastPayload(const QString &event) const
{
    const auto it = m_last.constFind(event);
    // An event published without a payload returns an invalid QVariant, which differs from the
    // empty optional for one never published.
    if (it == m_last.cend())
        return std::nullopt;
    return *it;
}

int WorkspaceBus::subscriberCount(const QString &event) const
{
    int n = 0;
    for (const auto &s : std::as_const(m_subscriptions)) {
        if (s->active && (event.isEmpty() || s->event == event))
            ++n;
    }
    return n;
}
