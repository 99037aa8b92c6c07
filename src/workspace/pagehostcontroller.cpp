/*
 * Shows the current route's page inside a container item, reusing kept instances and compiling
 * page files asynchronously. A route change runs from followRouter through routeTo and setKey to
 * show, which takes an instance from the cache or has create and make build one; swapTo then makes
 * it the entering page and the old one the leaving page. That change stays open until finishLeave
 * and finishEnter run, at the latest when the next swap begins. Routes are ignored before start(),
 * so the inputs can be set first.
 */
#include "pagehostcontroller.h"

#include "appcontext.h"
#include "assets.h"
#include "framerules.h"
#include "keepalivenamesstore.h"
#include "router.h"
#include "sessionstore.h"
#include "swapinput.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcPageHost, "mattress.workspace.pages")

namespace {
const QString RefreshEvent = QStringLiteral("onTagsViewRefreshRouterView");
} // namespace

PageHostController::PageHostController(QObject *parent) : QObject(parent)
{
    connect(&m_cache, &PageCache::namesChanged, this, &PageHostController::cacheNamesChanged);
    connect(&m_cache, &PageCache::currentChanged, this, &PageHostController::currentChanged);
}

PageHostController::~PageHostController()
{
    // Pages still compiling are not waited for any more; their components go with the host.
    for (const Waiting &waiting : std::as_const(m_waiting))
        disconnect(waiting.connection);
    m_waiting.clear();
    qDeleteAll(m_components);
    m_components.clear();
    if (m_bus)
        m_bus->unsubscribeAll(this);
}

void PageHostController::setRouter(Router *router)
{
    if (!swapInput(m_router, router, this))
        return;
    // followRouter is not called here: a new router counts from start() or from its next route
    // change.
    if (m_router)
        connect(m_router, &Router::currentRouteChanged, this, &PageHostController::followRouter);
    emit inputsChanged();
}

void PageHostController::setKeepAlive(KeepAliveNamesStore *store)
{
    if (!swapInput(m_keepAlive, store, this))
        return;
    if (m_keepAlive)
        connect(m_keepAlive, &KeepAliveNamesStore::changed, this, &PageHostController::updateCacheNames);
    emit inputsChanged();
    updateCacheNames();
}

void PageHostController::setTheme(ThemeConfigStore *store)
{
    if (!swapInput(m_theme, store, this))
        return;
    if (m_theme)
        connect(m_theme, &ThemeConfigStore::themeConfigChanged, this, &PageHostController::updateCacheNames);
    emit inputsChanged();
    updateCacheNames();
}

void PageHostController::setSession(SessionStore *store)
{
    if (m_session == store)
        return;
    m_session = store;
    emit inputsChanged();
}

void PageHostController::setBus(WorkspaceBus *bus)
{
    if (m_bus == bus)
        return;
    // Must come before the switch; a host still subscribed to the old bus would go on refreshing
    // at its events.
    if (m_bus)
        m_bus->unsubscribeAll(this);
    m_bus = bus;
    if (m_bus) {
        m_bus->subscribe(
            RefreshEvent, [this](const QVariant &fullPath) { refresh(fullPath.toString()); }, this);
    }
    emit inputsChanged();
}

void PageHostController::setContainer(QQuickItem *container)
{
    if (m_container == container)
        return;
    m_container = container;
    emit inputsChanged();
}

void PageHostController::start()
{
    if (!m_bus)
        setBus(AppContext::forObject(this, &AppContext::bus));
    m_started = true;
    setKeepAliveNameList(m_keepAlive ? m_keepAlive->keepAliveNames() : QStringList());
    followRouter();
    // Queued, so the first route is handled before the saved tags' names replace the cached views.
    QMetaObject::invokeMethod(this, &PageHostController::restoreCachedViews, Qt::QueuedConnection);
}

void PageHostController::followRouter()
{
    if (!m_started || !m_router)
        return;
    Route route;
    QStringList matched;
    for (const RouteRecord &record : m_router->current().matched)
        matched << record.path;
    route.inFrame = FrameRules::hostsPage(matched);
    route.fullPath = m_router->fullPath();
    route.name = m_router->name();
    route.page = m_router->pageComponent();
    routeTo(route);
}

void PageHostController::routeTo(const Route &route)
{
    // Stored before setKey, because show() takes the page file and name from m_route.
    m_route = route;
    // Locations outside the frame (the login, the error pages) leave the frame's page as it is.
    if (route.inFrame)
        setKey(FrameRules::pageKey(route.fullPath));
}

void PageHostController::refresh(const QString &fullPath)
{
    QStringList narrowed = m_keepAlive ? m_keepAlive->keepAliveNames() : QStringList();
    narrowed.removeAll(m_route.name);
    // Out of the list, the current instance is no longer kept: it is destroyed once it has left.
    setKeepAliveNameList(narrowed);
    // The empty key is needed because setKey ignores an unchanged one: given the same path again,
    // it would do nothing. It starts the old page's leaving, and the real key follows from the
    // event loop.
    setKey(QString());
    QMetaObject::invokeMethod(
        this,
        [this, key = FrameRules::pageKey(fullPath)] {
            // The list comes back before the page is made, so the new instance is kept like the old.
            setKeepAliveNameList(m_keepAlive ? m_keepAlive->keepAliveNames() : QStringList());
            setKey(key);
        },
        Qt::QueuedConnection);
}

void PageHostController::restoreCachedViews()
{
    if (!m_theme || !m_keepAlive || !m_theme->isCacheTagsView())
        return;
    // Without a session the saved list is an invalid QVariant and counts as no names, so the
    // cached views are just cleared.
    const QStringList names = FrameRules::keepAliveNamesOfTags(
        m_session ? m_session->value(QStringLiteral("tagsViewList")) : QVariant());
    m_keepAlive->delAllCachedViews();
    for (const QString &name : names) {
        m_keepAlive->addCachedView(
            {{QStringLiteral("name"), name},
             {QStringLiteral("meta"), QVariantMap{{QStringLiteral("isKeepAlive"), true}}}});
    }
}

void PageHostController::updateCacheNames()
{
    // cachedViews is read from the store at each call, while m_keepAliveNameList is the copy taken
    // by start() and refresh(); a change in the store's keep-alive names reaches the cache at the
    // next of those.
    const bool tagsBar = m_theme && m_theme->isTagsview();
    m_cache.setNames(FrameRules::cacheListInForce(
        tagsBar, m_keepAlive ? m_keepAlive->cachedViews() : QStringList(), m_keepAliveNameList));
}

void PageHostController::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    emit keyChanged();
    show();
}

void PageHostController::setKeepAliveNameList(const QStringList &names)
{
    if (m_keepAliveNameList == names)
        return;
    m_keepAliveNameList = names;
    emit cacheNamesChanged();
    updateCacheNames();
}

void PageHostController::show()
{
    if (m_key.isEmpty()) {
        swapTo(nullptr, QString(), QString());
        return;
    }
    if (auto *kept = qobject_cast<QQuickItem *>(m_cache.cached(m_key)))
        swapTo(kept, m_key, m_route.name);
    else
        create(m_route.page, m_key, m_route.name);
}

QQmlEngine *PageHostController::engine() const
{
    if (QQmlEngine *engine = qmlEngine(this))
        return engine;
    return m_container ? qmlEngine(m_container) : nullptr;
}

QUrl PageHostController::pageUrl(const QString &file) const
{
    if (m_pageUrls)
        return m_pageUrls(file);
    QQmlEngine *engine = this->engine();
    Assets *assets = engine ? Assets::create(engine, engine) : nullptr;
    return assets ? assets->url(file) : QUrl();
}

void PageHostController::create(const QString &file, const QString &key, const QString &name)
{
    const QUrl url = pageUrl(file);
    QQmlEngine *engine = this->engine();
    if (url.isEmpty() || !engine || !m_container)
        return;
    // Components are kept by file until the host goes, so pages with different keys but the same
    // file share one compilation.
    QQmlComponent *component = m_components.value(file);
    if (!component) {
        component = new QQmlComponent(engine, url, QQmlComponent::Asynchronous, this);
        m_components.insert(file, component);
    }
    if (!component->isLoading()) {
        make(component, key, name);
        return;
    }
    // Made when compiled, if it is still the page to show by then.
    const quint64 id = ++m_lastWait;
    const QMetaObject::Connection connection =
        connect(component, &QQmlComponent::statusChanged, this, [this, id, component, key, name] {
            for (qsizetype i = 0; i < m_waiting.size(); ++i) {
                // Looked up by id, as positions shift: with waits 1 and 2, removing 1 moves 2 to
                // index 0. Cutting the connection makes the wait one-shot.
                if (m_waiting.at(i).id == id) {
                    disconnect(m_waiting.takeAt(i).connection);
                    break;
                }
            }
            emit compilingChanged();
            make(component, key, name);
        });
    m_waiting.append({id, connection});
    emit compilingChanged();
}

void PageHostController::make(QQmlComponent *component, const QString &key, const QString &name)
{
    // The wait may have been overtaken. Going from /a to /b and back while /a compiles leaves two
    // waits for /a; once the first has made a page that is kept, the second stops here.
    if (m_key != key || m_cache.cached(key) || !m_container)
        return;
    if (!component->isReady()) {
        qCWarning(lcPageHost) << "page" << component->url() << "failed:" << component->errorString();
        return;
    }
    QQmlContext *context = qmlContext(m_container);
    // Creation is split in two so that the initial properties and the parent are in place before
    // completeCreate runs the page's completion handlers: the page starts hidden and transparent.
    QObject *object = component->beginCreate(context ? context : component->engine()->rootContext());
    if (!object)
        return;
    // Keeps the QML garbage collector off the page; the cache and the parent container decide how
    // long it lives.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    component->setInitialProperties(object,
                                    {{QStringLiteral("visible"), false}, {QStringLiteral("opacity"), 0}});
    auto *page = qobject_cast<QQuickItem *>(object);
    if (page) {
        page->setParent(m_container);
        page->setParentItem(m_container);
    }
    component->completeCreate();
    // completeCreate has to follow beginCreate, so even an object about to be thrown away gets it
    // first.
    if (!page) {
        qCWarning(lcPageHost) << "page" << component->url() << "is not an item";
        delete object;
        return;
    }
    QQuickItem *container = m_container;
    page->setSize(container->size());
    // The page is the connection's context, so this ends when the page is destroyed.
    connect(container, &QQuickItem::widthChanged, page,
            [page, container] { page->setWidth(container->width()); });
    connect(container, &QQuickItem::heightChanged, page,
            [page, container] { page->setHeight(container->height()); });
    swapTo(page, key, name);
}

void PageHostController::swapTo(QQuickItem *page, const QString &key, const QString &name)
{
    QQuickItem *old = current();
    if (old == page)
        return;
    // A change still under way ends at once.
    emit aboutToSwap();
    // Must precede the overwriting of m_leaving and m_entering below, or the earlier leaving page
    // would stay visible and not be handed back to the cache. Going from A to B and back to A
    // mid-change, A is first hidden as the leaving page, stays kept, and then enters again.
    finishLeave();
    finishEnter();
    // Entering does not destroy the old page; that is left to finishLeave. With no page to enter,
    // the old one remains the cache's current page until then.
    if (page)
        m_cache.enter(key, name, page);
    m_leaving = old;
    m_entering = page;
    emit swapChanged();
    emit swapStarted();
}

void PageHostController::finishLeave()
{
    if (!m_leaving)
        return;
    QQuickItem *old = m_leaving;
    // Cleared before the signal, so a handler that calls finishLeave again finds nothing to do.
    m_leaving = nullptr;
    emit swapChanged();
    old->setVisible(false);
    m_cache.leave(old);
}

void PageHostController::finishEnter()
{
    if (!m_entering)
        return;
    QQuickItem *page = m_entering;
    m_entering = nullptr;
    // The resting values, whatever point a transition had reached.
    page->setOpacity(1);
    page->setX(0);
    emit swapChanged();
}
