/*
 * Loads the user's record and derives from its roles the registered routes, the menu and the tag
 * routes. Callers that arrive during a run are collected in m_initialLoadWaiters and answered
 * together by finishInitialLoad, through which success, failure and a missing account service all
 * pass. The routes and the done flag are set before the waiters are answered, because the guard
 * then repeats its navigation against them.
 */
#include "accountservice.h"
#include "keepalivenamesstore.h"
#include "loadingscreen.h"
#include "router.h"
#include "routerpaths.h"
#include "routesliststore.h"
#include "routetable.h"
#include "serviceclient.h"
#include "servicefuture.h"
#include "storecontainer.h"
#include "tagsviewroutesstore.h"

#include <QPromise>

QFuture<bool> Router::initialLoad()
{
    auto waiter = std::make_shared<QPromise<bool>>();
    waiter->start();
    QFuture<bool> future = waiter->future();

    showLoadingScreenOnFirstLoad();
    if (!hasToken()) {
        // A missing token is a result of false, not a failure, so the guard goes round again and
        // leads to the login screen.
        waiter->addResult(false);
        waiter->finish();
        return future;
    }
    // Queued before the check for a running load, so a caller that joins late is answered by that
    // run.
    m_initialLoadWaiters << waiter;
    if (m_initialLoadRunning)
        return future; // one run serves every caller
    if (!m_account) {
        // A default-constructed future is canceled and holds no result, so the waiters receive
        // ServiceFailure::canceled().
        finishInitialLoad(QFuture<QVariantMap>());
        return future;
    }
    // Set before the fetch because finishInitialLoad clears it; set after an answer that came at
    // once, it would stay true and later callers would wait for a run already over.
    m_initialLoadRunning = true;
    fetchUserRecord();
    return future;
}

void Router::showLoadingScreenOnFirstLoad()
{
    // Only the first load after the interface was (re)loaded shows the loading screen.
    if (m_loading && m_loading->flag() == LoadingScreen::NeverSet) {
        m_loading->start();
        m_layerStartedByInitialLoad = true;
    }
}

void Router::fetchUserRecord()
{
    ServiceFuture::settle(
        m_account->setUserInfo(), this,
        [this](const QVariantMap &info) { finishInitialLoad(QtFuture::makeReadyFuture(info)); },
        [this](const ServiceFailure &failure) {
            finishInitialLoad(QtFuture::makeExceptionalFuture<QVariantMap>(std::make_exception_ptr(failure)));
        });
}

void Router::finishInitialLoad(const QFuture<QVariantMap> &result)
{
    m_initialLoadRunning = false;
    // Empties the member before any waiter is answered, so a load started in response queues into
    // a fresh list and not into the one being walked.
    const auto waiters = std::exchange(m_initialLoadWaiters, {});
    std::exception_ptr error;
    QVariantMap info;
    try {
        QFuture<QVariantMap> copy = result;
        // Does not block: the futures passed in by this class are already finished.
        copy.waitForFinished(); // rethrows the failure of setUserInfo
        if (copy.isCanceled() || copy.resultCount() == 0)
            throw ServiceFailure::canceled();
        info = copy.result();
    } catch (...) {
        error = std::current_exception();
    }

    if (error) {
        qCInfo(lcNav) << "initial load failed";
        // The page that would have hidden the loading screen never comes.
        if (m_layerStartedByInitialLoad && m_loading)
            m_loading->done();
        m_layerStartedByInitialLoad = false;
        for (const auto &waiter : waiters) {
            waiter->setException(error);
            waiter->finish();
        }
        return;
    }

    m_layerStartedByInitialLoad = false;
    applyRoutesFor(info.value(QStringLiteral("roles")).toStringList());
    // Must precede the waiters' results: while the flag is false, runGuard would start another
    // load on its retry.
    setInitialLoadDone(true);
    for (const auto &waiter : waiters) {
        waiter->addResult(true);
        waiter->finish();
    }
}

void Router::applyRoutesFor(const QStringList &roles)
{
    const RouteList tree = RouteTable::workspaceRouteTree();
    // The first and the last of these steps both set the keep-alive names, and the later one must
    // win. For ROLE_CUSTOMER the first sets home, device and systemDevice from the full tree, the
    // last leaves only home.
    registerAllowedWorkspaceRoutes(tree, roles);
    publishMenuTree(tree, roles);
    publishTagRoutes(tree, roles);
}

void Router::registerAllowedWorkspaceRoutes(const RouteList &tree, const QStringList &roles)
{
    // "/" over the workspace pages the roles allow (a page that names no roles is dropped here), then
    // the not-found and no-permission routes.
    const auto two = buildTwoLevelRoutes(flattenRouteTree(tree));
    if (!two)
        return;
    m_stores->keepAliveNames()->setCacheKeepAlive(two->keepAliveNames);
    RouteRecord top = two->top;
    RouteList children;
    for (const RouteRecord &child : std::as_const(top.children)) {
        if (routeHasAnyRole(child, roles))
            children << child;
    }
    // Added after the role check, which would drop them because they name no roles.
    children << RouteTable::notFoundRoute() << RouteTable::noPowerRoute();
    top.children = children;
    registerWorkspaceRoute(top);
}

void Router::publishMenuTree(const RouteList &tree, const QStringList &roles)
{
    // The menu starts below "/"; the check is needed because first() requires a non-empty list.
    const RouteList rootChildren = tree.isEmpty() ? RouteList() : tree.first().children;
    m_stores->routesList()->setRoutesList(toVariantList(filterRoutesByRoles(rootChildren, roles)));
}

void Router::publishTagRoutes(const RouteList &tree, const QStringList &roles)
{
    // This last build leaves the user's own keep-alive names in place.
    const auto own = buildTwoLevelRoutes(flattenRouteTree(filterRoutesByRoles(tree, roles)));
    m_stores->tagsViewRoutes()->setTagsViewRoutes(own ? toVariantList(own->top.children) : QVariantList());
    m_stores->keepAliveNames()->setCacheKeepAlive(own ? own->keepAliveNames : QStringList());
}
