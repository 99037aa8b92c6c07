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

HorizontalMenuController::HorizontalMenuController(const Inputs &inputs, QObject *parent) : QObject(parent)
{
    setRouter(inputs.router);
    setStores(inputs.stores);
    setBus(inputs.bus);
}

Router *HorizontalMenuController::router() const
{
    return m_router;
}

void HorizontalMenuController::setRouter(Router *router)
{
    if (router == m_router)
        return;
    if (m_router)
        disconnect(m_router, nullptr, this, nullptr);
    m_router = router;
    if (m_router) {
        connect(m_router, &Router::currentRouteChanged, this, &HorizontalMenuController::updateActive);
        connect(m_router, &Router::navigated, this, &HorizontalMenuController::followNavigation);
    }
    emit inputsChanged();
    updateActive();
}

StoreContainer *HorizontalMenuController::stores() const
{
    return m_stores;
}

void HorizontalMenuController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    m_stores = stores;
    emit inputsChanged();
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
    updateActive();
}

void HorizontalMenuController::setSplit(bool split)
{
    if (split == m_split)
        return;
    m_split = split;
    emit splitChanged();
}

void HorizontalMenuController::choose(const QVariantMap &entry)
{
    if (MenuRules::opensLink(entry)) {
        emit linkChosen(entry);
        return;
    }
    if (m_router)
        m_router->navigate(entry.value(QStringLiteral("path")));
}

void HorizontalMenuController::updateActive()
{
    const QString active =
        m_router ? MenuRules::activeEntry(m_router->currentRoute(), m_arrangement == QLatin1String("classic"))
                 : QString();
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void HorizontalMenuController::followNavigation()
{
    if (!m_split || !m_router || !m_stores || !m_bus)
        return;
    const QVariantList visible = MenuRules::visibleTree(m_stores->routesList()->routesList());
    m_bus->publish(QStringLiteral("setSendClassicChildren"), MenuRules::menuGroup(m_router->path(), visible));
}
