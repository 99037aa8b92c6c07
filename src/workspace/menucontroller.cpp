/*
 * Keeps the active menu entry in step with the router and turns a chosen entry into a navigation
 * or a linkChosen signal. Route changes lead to updateActive, completed navigations to
 * followNavigation; the subclass hooks supply the answers.
 */
#include "menucontroller.h"

#include "router.h"
#include "storecontainer.h"
#include "swapinput.h"

MenuController::MenuController(QObject *parent) : QObject(parent) {}

Router *MenuController::router() const
{
    return m_router;
}

void MenuController::setRouter(Router *router)
{
    if (!swapInput(m_router, router, this))
        return;
    if (m_router) {
        connect(m_router, &Router::currentRouteChanged, this, &MenuController::updateActive);
        connect(m_router, &Router::navigated, this, &MenuController::followNavigation);
    }
    emit inputsChanged();
    updateActive();
}

StoreContainer *MenuController::stores() const
{
    return m_stores;
}

void MenuController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    m_stores = stores;
    emit inputsChanged();
}

void MenuController::choose(const QVariantMap &entry)
{
    if (handsLinkOn(entry)) {
        emit linkChosen(entry);
        return;
    }
    if (m_router)
        m_router->navigate(entry.value(QStringLiteral("path")));
}

// Without a router the active entry is empty. A route change that maps to the same entry emits
// nothing and does not call activeMoved.
void MenuController::updateActive()
{
    const QString active = m_router ? activeEntryFor(m_router->currentRoute()) : QString();
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    activeMoved();
}
