#pragma once

#include "routerecord.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AccountService;
class LoadingScreen;
class NavigationProgress;
class SessionStore;
class StoreContainer;
template <typename T> class QPromise;

/**
 * @brief Navigation of one interface load: the route table, the guard, the initial load that adds the
 * signed-in user's workspace routes, the current route, the page title and the progress-bar state.
 *
 * Locations are a path plus a query map; navigating loads nothing. Every navigation passes the guard;
 * one that is overtaken by a newer navigation (for instance while the initial load runs) is abandoned.
 */
class Router : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A load's router: views are handed App.router.")
    Q_PROPERTY(QString path READ path NOTIFY currentRouteChanged)
    /// Path plus the percent-encoded query, e.g. "/login?params=%7B%7D&redirect=%2F".
    Q_PROPERTY(QString fullPath READ fullPath NOTIFY currentRouteChanged)
    Q_PROPERTY(QVariantMap query READ query NOTIFY currentRouteChanged)
    Q_PROPERTY(QVariantMap params READ params NOTIFY currentRouteChanged)
    /// Name of the deepest matched route ("customer", "home", "notFound"...).
    Q_PROPERTY(QString name READ name NOTIFY currentRouteChanged)
    /// `meta` of the matched chain merged, the deepest route winning.
    Q_PROPERTY(QVariantMap meta READ meta NOTIFY currentRouteChanged)
    /// The matched route chain, outermost first (for a workspace page: "/" then the page).
    Q_PROPERTY(QVariantList matched READ matched NOTIFY currentRouteChanged)
    /// The current route as one map: path, fullPath, name, query, params, meta, matched.
    Q_PROPERTY(QVariantMap currentRoute READ currentRoute NOTIFY currentRouteChanged)
    /// QML file of the top-level page to show ("LoginPage.qml", "WorkspaceFrame.qml"...); empty before
    /// the first navigation has been let through.
    Q_PROPERTY(QString component READ component NOTIFY currentRouteChanged)
    /// QML file of the frame's child when `component` is the frame ("HomePage.qml" for "/home";
    /// "PageHost.qml" for "/system/device", whose page sits one level deeper), else empty.
    Q_PROPERTY(QString childComponent READ childComponent NOTIFY currentRouteChanged)
    /// QML file of the page the operator actually sees: that of the deepest matched route.
    Q_PROPERTY(QString pageComponent READ pageComponent NOTIFY currentRouteChanged)
    /// The QML file of each level of `matched`: a page host at depth d shows entry d (like nested
    /// router views), so nested hosts never load themselves again.
    Q_PROPERTY(QStringList matchedComponents READ matchedComponents NOTIFY currentRouteChanged)
    Q_PROPERTY(QString documentTitle READ documentTitle NOTIFY documentTitleChanged)
    /// Progress bar: fraction 0..1 and whether it is drawn.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool progressVisible READ progressVisible NOTIFY progressChanged)
    /// Every registered route record (static routes, then "/" with its children once added).
    Q_PROPERTY(QVariantList routes READ routes NOTIFY routesChanged)
    Q_PROPERTY(bool initialLoadDone READ initialLoadDone NOTIFY initialLoadDoneChanged)
  public:
    static constexpr int MaxRedirects = 10;

    Router(SessionStore *session, StoreContainer *stores, AccountService *account, LoadingScreen *loading,
           QObject *parent = nullptr);
    ~Router() override;
    /// The router of the interface load that owns @p engine.

    /// @brief A route resolved from a location: the matched chain plus the location's parts.
    struct Resolved
    {
        QString path;
        QVariantMap query;
        QVariantMap params;
        RouteList matched;

        QString name() const;
        QVariantMap meta() const;
        QString fullPath() const;
        QVariantMap toVariantMap() const;
    };

    /// Asks for a page; the guard decides where it really goes. @p target is a path (which may carry
    /// "?query"), or a map with `path` or `name`, and optionally `query` and `params`. @p query adds
    /// to (and overrides) the target's own query.
    Q_INVOKABLE void navigate(const QVariant &target, const QVariantMap &query = QVariantMap());

    /// The initial load: shows the loading screen on the first load of this interface, loads the user
    /// record and adds the workspace routes for the user's roles. Delivers true when done, false at once
    /// without a token; fails with the account service's failure. Each call gets its own future;
    /// concurrent calls share one run.
    QFuture<bool> initialLoad();

    /// The title of a route map (query, params, meta) for tags and breadcrumb.
    Q_INVOKABLE QString setTagsViewNameI18n(const QVariantMap &route) const;
    /// Resolves a target as navigate() would match it, without the guard; an empty map if nothing
    /// matches.
    Q_INVOKABLE QVariantMap resolve(const QVariant &target, const QVariantMap &query = QVariantMap()) const;
    Q_INVOKABLE bool hasRoute(const QString &name) const;

    QString path() const { return m_current.path; }
    QString fullPath() const { return m_hasCurrent ? m_current.fullPath() : QString(); }
    QVariantMap query() const { return m_current.query; }
    QVariantMap params() const { return m_current.params; }
    QString name() const { return m_current.name(); }
    QVariantMap meta() const { return m_current.meta(); }
    QVariantList matched() const { return toVariantList(m_current.matched); }
    QVariantMap currentRoute() const { return m_hasCurrent ? m_current.toVariantMap() : QVariantMap(); }
    QString component() const;
    QString childComponent() const;
    QString pageComponent() const;
    QStringList matchedComponents() const;
    QString documentTitle() const { return m_documentTitle; }
    double progress() const;
    bool progressVisible() const;
    QVariantList routes() const;
    bool initialLoadDone() const { return m_initialLoadDone; }

    const Resolved &current() const { return m_current; }
    bool hasCurrent() const { return m_hasCurrent; }
    NavigationProgress *progressState() const { return m_progress; }
    /// Number of navigations started so far; a continuation of an older one does nothing.
    quint64 generation() const { return m_generation; }

  signals:
    void currentRouteChanged();
    /// Right before the current route changes, with the route maps of both ends.
    void routeAboutToChange(const QVariantMap &to, const QVariantMap &from);
    /// After the current route changed.
    void navigated(const QVariantMap &to, const QVariantMap &from);
    /// A navigation stopped without reaching a page (initial load failed, too many redirects...).
    void navigationAbandoned(const QString &path);
    void documentTitleChanged();
    void progressChanged();
    void routesChanged();
    void initialLoadDoneChanged();

  private:
    struct Location
    {
        QString path;
        QVariantMap query;
        QVariantMap params;
        QString name;
    };
    struct Matcher
    {
        QString pattern;
        RouteList chain;
    };

    static Location parseTarget(const QVariant &target, const QVariantMap &query);
    std::optional<Resolved> resolveLocation(Location location) const;
    std::optional<Resolved> matchPath(const QString &path) const;
    void rebuildMatchers();
    void registerWorkspaceRoute(const RouteRecord &top);

    void runGuard(quint64 generation, const Location &location, int hops);
    // The guard's decisions, in the order runGuard takes them.
    void startProgressForTitledPage(const Resolved &to);
    void redirectToSignIn(quint64 generation, const Resolved &to, int hops);
    void leaveSignInForBoard(quint64 generation, int hops);
    void loadUserRoutesThenRetry(quint64 generation, const Resolved &to, int hops);
    void commit(quint64 generation, const Resolved &to);
    void initialLoadFailed(quint64 generation, const Location &again, int hops, bool firstNavigation,
                           bool canceled);
    void abandon(quint64 generation, const QString &path);

    void showLoadingScreenOnFirstLoad();
    void fetchUserRecord();
    void finishInitialLoad(const QFuture<QVariantMap> &result);
    void applyRoutesFor(const QStringList &roles);
    void registerAllowedWorkspaceRoutes(const RouteList &tree, const QStringList &roles);
    void publishMenuTree(const RouteList &tree, const QStringList &roles);
    void publishTagRoutes(const RouteList &tree, const QStringList &roles);
    void setInitialLoadDone(bool done);
    bool hasToken() const;
    void updateDocumentTitle();

    SessionStore *m_session;
    StoreContainer *m_stores;
    QPointer<AccountService> m_account;
    QPointer<LoadingScreen> m_loading;
    NavigationProgress *m_progress;

    RouteList m_staticRoutes;
    std::optional<RouteRecord> m_workspaceRoute;
    QList<Matcher> m_matchers;

    Resolved m_current;
    bool m_hasCurrent = false;
    quint64 m_generation = 0;
    QString m_documentTitle;

    // Whether the initial load completed in this interface load. The guard asks this rather than
    // whether `routesList` is empty, so a user whose roles allow no workspace route does not reload
    // the user record on every navigation. Reset when the session store is cleared (sign-out,
    // expired session), so the next sign-in in the same load runs the initial load again.
    bool m_initialLoadDone = false;
    bool m_initialLoadRunning = false;
    bool m_layerStartedByInitialLoad = false;
    QList<std::shared_ptr<QPromise<bool>>> m_initialLoadWaiters;
};
