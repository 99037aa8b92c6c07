/*
 * Turns the route tree in the stores into the menu list the bar shows, and derives the split flag
 * that decides its shape. Setters record inputs, and updateSplit() recomputes the flag from the
 * arrangement and the theme store. A changed flag, a changed routes list or a bus request leads to
 * build(), which replaces the list and announces it. Until componentComplete() has run, build()
 * does nothing and the bus is not subscribed to, so inputs may arrive in any order.
 */
#include "topbarcontroller.h"

#include "framerules.h"
#include "menurules.h"
#include "router.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

TopBarController::TopBarController(QObject *parent) : QObject(parent) {}

TopBarController::TopBarController(const Inputs &inputs, const QString &arrangement, QObject *parent)
    : QObject(parent)
{
    // The setters run while the bar is still incomplete, so none of them builds a menu; the
    // closing componentComplete() subscribes and builds once with everything in place.
    setRouter(inputs.router);
    setStores(inputs.stores);
    setBus(inputs.bus);
    setArrangement(arrangement);
    componentComplete();
}

Router *TopBarController::router() const
{
    return m_router;
}

void TopBarController::setRouter(Router *router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit inputsChanged();
}

StoreContainer *TopBarController::stores() const
{
    return m_stores;
}

void TopBarController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    // Both connections hang on the old container's stores, so they end before the pointer moves
    // on; otherwise those stores would still trigger builds here.
    if (m_stores) {
        disconnect(m_stores->themeConfig(), nullptr, this, nullptr);
        disconnect(m_stores->routesList(), nullptr, this, nullptr);
    }
    m_stores = stores;
    if (m_stores) {
        connect(m_stores->themeConfig(), &ThemeConfigStore::themeConfigChanged, this,
                &TopBarController::updateSplit);
        connect(m_stores->routesList(), &RoutesListStore::routesListChanged, this, &TopBarController::build);
    }
    emit inputsChanged();
    updateSplit();
}

WorkspaceBus *TopBarController::bus() const
{
    return m_bus;
}

void TopBarController::setBus(WorkspaceBus *bus)
{
    if (bus == m_bus)
        return;
    if (m_bus)
        m_bus->unsubscribeAll(this);
    m_bus = bus;
    if (m_complete)
        subscribe();
    emit inputsChanged();
}

void TopBarController::setArrangement(const QString &arrangement)
{
    if (arrangement == m_arrangement)
        return;
    m_arrangement = arrangement;
    emit arrangementChanged();
    updateSplit();
}

void TopBarController::componentComplete()
{
    m_complete = true;
    subscribe();
    build();
}

void TopBarController::updateSplit()
{
    const bool split =
        m_stores && FrameRules::classicSplit(m_arrangement, m_stores->themeConfig()->isClassicSplitMenu());
    if (split == m_split)
        return;
    m_split = split;
    emit splitChanged();
    // Reached only when the flag flips, so other theme changes leave the menu list alone.
    build();
}

void TopBarController::build()
{
    // Until the bar is complete its inputs are still being set: it builds once, when it opens.
    if (!m_complete || !m_stores)
        return;
    const QVariantList visible = MenuRules::visibleTree(m_stores->routesList()->routesList());
    if (m_split) {
        m_menuList = MenuRules::topLevelOnly(visible);
        // The tree is captured by value, but path and bus are read when the call runs, hence the
        // null checks there. With this as context, the call is dropped if the controller is
        // destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, visible] {
                if (m_bus && m_router)
                    m_bus->publish(QStringLiteral("setSendClassicChildren"),
                                   MenuRules::menuGroup(m_router->path(), visible));
            },
            Qt::QueuedConnection);
    } else {
        m_menuList = visible;
    }
    emit menuListChanged();
}

void TopBarController::subscribe()
{
    if (!m_bus)
        return;
    // Clearing first keeps one handler per bus, so a repeated call does not make each request
    // build twice.
    m_bus->unsubscribeAll(this);
    m_bus->subscribe(
        QStringLiteral("getBreadcrumbIndexSetFilterRoutes"), [this](const QVariant &) { build(); }, this);
}
