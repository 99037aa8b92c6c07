/*
 * Marks the horizontal menu's active entry and, when split, tells the aside which pages to list.
 * The base class reacts to the router's signals and calls the hooks here, which leave the tree
 * work to MenuRules; followNavigation publishes the result on the bus, or nothing while the
 * router, stores or bus is missing.
 */
#include "horizontalmenucontroller.h"

#include "menurules.h"
#include "router.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "workspacebus.h"

HorizontalMenuController::HorizontalMenuController(QObject *parent)
    : HorizontalMenuController(Inputs{}, parent)
{
}

HorizontalMenuController::HorizontalMenuController(const Inputs &inputs, QObject *parent)
    : MenuController(parent)
{
    setRouter(inputs.router);
    setStores(inputs.stores);
    setBus(inputs.bus);
}

WorkspaceBus *HorizontalMenuController::bus() const
{
    return m_bus;
}

void HorizontalMenuController::setBus(WorkspaceBus *bus)
{
    if (bus == m_bus)
        return;
    m_bus = bus;
    emit inputsChanged();
}

void HorizontalMenuController::setArrangement(const QString &arrangement)
{
    if (arrangement == m_arrangement)
        return;
    m_arrangement = arrangement;
    emit arrangementChanged();
    // The answer depends on the arrangement, so it is worked out again without a route change:
    // /system/user marks /system in "classic".
    updateActive();
}

void HorizontalMenuController::setSplit(bool split)
{
    if (split == m_split)
        return;
    m_split = split;
    emit splitChanged();
}

QString HorizontalMenuController::activeEntryFor(const QVariantMap &route) const
{
    return MenuRules::activeEntry(route, m_arrangement == QLatin1String("classic"));
}

bool HorizontalMenuController::handsLinkOn(const QVariantMap &entry) const
{
    return MenuRules::opensLink(entry);
}

void HorizontalMenuController::followNavigation()
{
    if (!m_split || !router() || !stores() || !m_bus)
        return;
    // Hidden entries are dropped first, so the group's `k` counts visible entries.
    const QVariantList visible = MenuRules::visibleTree(stores()->routesList()->routesList());
    m_bus->publish(QStringLiteral("setSendClassicChildren"), MenuRules::menuGroup(router()->path(), visible));
}
