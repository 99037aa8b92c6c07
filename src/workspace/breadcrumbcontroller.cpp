/*
 * Turns the current route and the menu tree into crumbs and sends clicks back to the router. Route
 * and menu changes lead straight to recompute, while an appearance change gets there only when the
 * breadcrumb has just been switched on. Setting an input only rewires signals, so the first crumbs
 * come from componentComplete, which needs both inputs by then.
 */
#include "breadcrumbcontroller.h"

#include "localstore.h"
#include "menurules.h"
#include "router.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "swapinput.h"
#include "themeconfigstore.h"

BreadcrumbController::BreadcrumbController(QObject *parent) : BreadcrumbController(Inputs{}, parent) {}

BreadcrumbController::BreadcrumbController(const Inputs &inputs, QObject *parent) : QObject(parent)
{
    setRouter(inputs.router);
    setStores(inputs.stores);
}

Router *BreadcrumbController::router() const
{
    return m_router;
}

void BreadcrumbController::setRouter(Router *router)
{
    if (!swapInput(m_router, router, this))
        return;
    if (m_router)
        connect(m_router, &Router::currentRouteChanged, this, &BreadcrumbController::recompute);
    emit inputsChanged();
}

StoreContainer *BreadcrumbController::stores() const
{
    return m_stores;
}

void BreadcrumbController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    if (m_stores) {
        // The signals come from the two inner stores, not from the container, so each is
        // disconnected by itself; otherwise the old container's stores would go on triggering
        // updates here.
        disconnect(m_stores->routesList(), nullptr, this, nullptr);
        disconnect(m_stores->themeConfig(), nullptr, this, nullptr);
    }
    m_stores = stores;
    if (m_stores) {
        connect(m_stores->routesList(), &RoutesListStore::routesListChanged, this,
                &BreadcrumbController::recompute);
        ThemeConfigStore *theme = m_stores->themeConfig();
        connect(theme, &ThemeConfigStore::themeConfigChanged, this, &BreadcrumbController::appearanceChanged);
        // Taken over without a recompute, so that the first appearance change is compared with the
        // real setting and not with the initial false.
        m_shown = theme->isBreadcrumb();
    }
    emit inputsChanged();
}

void BreadcrumbController::componentComplete()
{
    recompute();
}

void BreadcrumbController::open(int index)
{
    if (index < 0 || index >= m_crumbs.size())
        return;
    const QVariantMap crumb = m_crumbs.at(index).toMap();
    if (crumb.value(QStringLiteral("last")).toBool() || !m_router)
        return;
    m_router->navigate(crumb.value(QStringLiteral("target")));
}

void BreadcrumbController::toggleCollapse()
{
    if (!m_stores)
        return;
    ThemeConfigStore *theme = m_stores->themeConfig();
    theme->setIsCollapse(!theme->isCollapse());
    // The whole record, written anew.
    m_stores->local()->removeValue(QStringLiteral("themeConfig"));
    theme->save();
}

void BreadcrumbController::recompute()
{
    // Switched off, the bar is hidden: nothing to work out until it is switched on again.
    if (!m_router || !m_stores || !m_stores->themeConfig()->isBreadcrumb())
        return;
    const QVariantList crumbs =
        MenuRules::breadcrumbs(m_stores->routesList()->routesList(), m_router->currentRoute());
    // An equal list is dropped here, so crumbsChanged always means that the content differs.
    if (crumbs == m_crumbs)
        return;
    m_crumbs = crumbs;
    emit crumbsChanged();
}

void BreadcrumbController::appearanceChanged()
{
    const bool shown = m_stores->themeConfig()->isBreadcrumb();
    // True before and true now is some other appearance change and needs no new crumbs; only false
    // to true recomputes.
    const bool switchedOn = shown && !m_shown;
    m_shown = shown;
    // The pages passed by while it was off left the crumbs of an earlier one.
    if (switchedOn)
        recompute();
}
