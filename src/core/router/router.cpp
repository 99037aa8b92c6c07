#include "router.h"

#include "accountservice.h"
#include "appcontext.h"
#include "keepalivenamesstore.h"
#include "loadingscreen.h"
#include "navigationprogress.h"
#include "routesliststore.h"
#include "routetable.h"
#include "serviceclient.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "tagsviewroutesstore.h"
#include "themeconfigstore.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPromise>
#include <QUrl>

Q_LOGGING_CATEGORY(lcNav, "mattress.nav", QtInfoMsg)

namespace {

const QString LoginPath = QStringLiteral("/login");
const QString UpdatePwdPath = QStringLiteral("/updatePwd");
const QString BoardPath = QStringLiteral("/bus/customer");
const QString DefaultGlobalTitle = QStringLiteral("后台管理系统");

QStringList segmentsOf(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString decodeSegment(const QString &segment)
{
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

/// A parameter segment of a pattern: ":name", ":name(regex)", each optionally followed by ?, * or +.
struct ParamSegment
{
    QString name;
    bool repeatable = false;
    bool optional = false;
};

std::optional<ParamSegment> paramSegment(const QString &segment)
{
    if (!segment.startsWith(QLatin1Char(':')))
        return std::nullopt;
    ParamSegment p;
    QString body = segment.mid(1);
    if (body.endsWith(QLatin1Char('*'))) {
        p.repeatable = p.optional = true;
        body.chop(1);
    } else if (body.endsWith(QLatin1Char('+'))) {
        p.repeatable = true;
        body.chop(1);
    } else if (body.endsWith(QLatin1Char('?'))) {
        p.optional = true;
        body.chop(1);
    }
    const qsizetype paren = body.indexOf(QLatin1Char('('));
    p.name = paren < 0 ? body : body.left(paren);
    return p;
}

/// Score of @p pattern for @p path: 2 all static, 1 with single parameters, 0 with a repeatable one
/// (the catch-all); -1 when it does not match. Static segments compare without regard to case.
int matchPattern(const QString &pattern, const QStringList &segments, QVariantMap &params)
{
    const QStringList parts = segmentsOf(pattern);
    int score = 2;
    qsizetype i = 0;
    for (const QString &part : parts) {
        const auto param = paramSegment(part);
        if (!param) {
            if (i >= segments.size() || segments.at(i).compare(part, Qt::CaseInsensitive) != 0)
                return -1;
            ++i;
            continue;
        }
        if (param->repeatable) {
            QStringList rest;
            for (; i < segments.size(); ++i)
                rest << decodeSegment(segments.at(i));
            if (rest.isEmpty() && !param->optional)
                return -1;
            params.insert(param->name, rest);
            score = 0;
            continue;
        }
        if (i >= segments.size()) {
            if (param->optional)
                continue;
            return -1;
        }
        params.insert(param->name, decodeSegment(segments.at(i++)));
        score = std::min(score, 1);
    }
    return i == segments.size() ? score : -1;
}

/// The path of @p pattern with @p params filled in.
QString buildPath(const QString &pattern, const QVariantMap &params)
{
    QStringList out;
    for (const QString &part : segmentsOf(pattern)) {
        const auto param = paramSegment(part);
        if (!param) {
            out << part;
            continue;
        }
        const QVariant value = params.value(param->name);
        const QStringList values =
            value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList
                ? value.toStringList()
                : (value.toString().isEmpty() ? QStringList() : QStringList{value.toString()});
        for (const QString &v : values)
            out << QString::fromLatin1(QUrl::toPercentEncoding(v));
    }
    return QLatin1Char('/') + out.join(QLatin1Char('/'));
}

/// Query values as the router keeps them: texts (lists of texts), null kept, absent values dropped.
QVariantMap normalizeQuery(const QVariantMap &query)
{
    QVariantMap out;
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        const QVariant &v = it.value();
        if (!v.isValid())
            continue;
        if (v.typeId() == QMetaType::Nullptr)
            out.insert(it.key(), v);
        else if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList)
            out.insert(it.key(), v.toStringList());
        else if (v.typeId() == QMetaType::Bool)
            out.insert(it.key(), v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else
            out.insert(it.key(), v.toString());
    }
    return out;
}

/// Parses "a=1&b=x+y&b=z" ("+" is a space, repeated keys give lists).
QVariantMap parseQueryText(const QString &text)
{
    QVariantMap out;
    for (const QString &pair : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        auto decode = [](QString s) {
            s.replace(QLatin1Char('+'), QLatin1Char(' '));
            return QUrl::fromPercentEncoding(s.toUtf8());
        };
        const QString key = decode(eq < 0 ? pair : pair.left(eq));
        const QVariant value = eq < 0 ? QVariant::fromValue(nullptr) : QVariant(decode(pair.mid(eq + 1)));
        if (out.contains(key)) {
            QVariantList list = out.value(key).typeId() == QMetaType::QVariantList
                                    ? out.value(key).toList()
                                    : QVariantList{out.value(key)};
            list << value;
            out.insert(key, list);
        } else {
            out.insert(key, value);
        }
    }
    return out;
}

/// Same routes in the same order (by path and name).
bool sameChain(const RouteList &a, const RouteList &b)
{
    return std::equal(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(),
        [](const RouteRecord &x, const RouteRecord &y) { return x.path == y.path && x.name == y.name; });
}

QString queryJsonText(const QVariantMap &query)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(query)).toJson(QJsonDocument::Compact));
}

} // namespace

// ---- Resolved ----

QString Router::Resolved::name() const
{
    return matched.isEmpty() ? QString() : matched.last().name;
}

QVariantMap Router::Resolved::meta() const
{
    QVariantMap merged;
    for (const RouteRecord &record : matched)
        merged.insert(record.meta);
    return merged;
}

QString Router::Resolved::fullPath() const
{
    QStringList pairs;
    auto enc = [](const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        const QVariant &v = it.value();
        const QVariantList values =
            v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList ? v.toList()
                                                                                          : QVariantList{v};
        for (const QVariant &item : values) {
            if (item.typeId() == QMetaType::Nullptr)
                pairs << enc(it.key());
            else
                pairs << enc(it.key()) + QLatin1Char('=') + enc(item.toString());
        }
    }
    return pairs.isEmpty() ? path : path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

QVariantMap Router::Resolved::toVariantMap() const
{
    return {{QStringLiteral("path"), path},
            {QStringLiteral("fullPath"), fullPath()},
            {QStringLiteral("name"), name()},
            {QStringLiteral("query"), query},
            {QStringLiteral("params"), params},
            {QStringLiteral("meta"), meta()},
            {QStringLiteral("matched"), toVariantList(matched)}};
}

// ---- Router ----

Router::Router(AppContext *context, AccountService *account, LoadingScreen *loading, QObject *parent)
    : QObject(parent), m_context(context), m_session(context->session()), m_stores(context->stores()),
      m_account(account), m_loading(loading), m_progress(new NavigationProgress(this)),
      m_staticRoutes(RouteTable::staticRoutes())
{
    rebuildMatchers();
    connect(m_progress, &NavigationProgress::changed, this, &Router::progressChanged);
    connect(m_stores->themeConfig(), &ThemeConfigStore::themeConfigChanged, this,
            &Router::updateDocumentTitle);
    connect(m_session, &SessionStore::cleared, this, [this] { setInitialLoadDone(false); });
    updateDocumentTitle();
}

Router::~Router() = default;

Router *Router::create(QQmlEngine *, QJSEngine *engine)
{
    return AppContext::handOut(engine, &AppContext::router);
}

QString Router::component() const
{
    return m_current.matched.isEmpty() ? QString() : m_current.matched.first().component;
}

QString Router::childComponent() const
{
    return m_current.matched.size() > 1 ? m_current.matched.at(1).component : QString();
}

QString Router::pageComponent() const
{
    return m_current.matched.isEmpty() ? QString() : m_current.matched.last().component;
}

QStringList Router::matchedComponents() const
{
    QStringList out;
    for (const RouteRecord &record : m_current.matched)
        out << record.component;
    return out;
}

double Router::progress() const
{
    return m_progress->value();
}

bool Router::progressVisible() const
{
    return m_progress->isVisible();
}

QVariantList Router::routes() const
{
    QVariantList out = toVariantList(m_staticRoutes);
    if (m_workspaceRoute)
        out << m_workspaceRoute->toVariantMap();
    return out;
}

bool Router::hasRoute(const QString &name) const
{
    return std::any_of(m_matchers.cbegin(), m_matchers.cend(),
                       [&name](const Matcher &m) { return m.chain.last().name == name; });
}

QString Router::setTagsViewNameI18n(const QVariantMap &route) const
{
    return tagsViewTitle(route);
}

bool Router::hasToken() const
{
    const auto token = m_session->token();
    return token && !token->isEmpty();
}

void Router::setInitialLoadDone(bool done)
{
    if (m_initialLoadDone == done)
        return;
    m_initialLoadDone = done;
    emit initialLoadDoneChanged();
}

// ---- route table and matching ----

void Router::rebuildMatchers()
{
    m_matchers.clear();
    std::function<void(const RouteRecord &, const RouteList &, const QString &)> add =
        [&](const RouteRecord &record, const RouteList &parents, const QString &parentPath) {
            const QString pattern =
                record.path.startsWith(QLatin1Char('/'))
                    ? record.path
                    : (parentPath.endsWith(QLatin1Char('/')) ? parentPath : parentPath + QLatin1Char('/')) +
                          record.path;
            RouteList chain = parents;
            RouteRecord own = record;
            own.children.clear(); // the chain holds the records themselves, not their subtrees
            chain << own;
            m_matchers << Matcher{pattern, chain};
            for (const RouteRecord &child : record.children)
                add(child, chain, pattern);
        };
    for (const RouteRecord &record : std::as_const(m_staticRoutes))
        add(record, {}, QString());
    if (m_workspaceRoute)
        add(*m_workspaceRoute, {}, QString());
}

void Router::registerWorkspaceRoute(const RouteRecord &top)
{
    // Registering "/" again (a new sign-in in the same load) replaces the earlier tree.
    m_workspaceRoute = top;
    rebuildMatchers();
    emit routesChanged();
}

std::optional<Router::Resolved> Router::matchPath(const QString &path) const
{
    const QStringList segments = segmentsOf(path);
    int bestScore = -1;
    const Matcher *best = nullptr;
    QVariantMap bestParams;
    for (const Matcher &matcher : m_matchers) {
        QVariantMap params;
        const int score = matchPattern(matcher.pattern, segments, params);
        if (score > bestScore) { // ties: the one registered first wins
            bestScore = score;
            best = &matcher;
            bestParams = params;
        }
    }
    if (!best)
        return std::nullopt;
    Resolved r;
    r.path = path;
    r.params = bestParams;
    r.matched = best->chain;
    return r;
}

std::optional<Router::Resolved> Router::resolveLocation(Location location) const
{
    for (int hop = 0; hop <= MaxRedirects; ++hop) {
        if (!location.name.isEmpty()) {
            const Matcher *named = nullptr;
            for (const Matcher &m : m_matchers) { // a later registration under the same name wins
                if (m.chain.last().name == location.name)
                    named = &m;
            }
            if (!named)
                return std::nullopt;
            location.path = buildPath(named->pattern, location.params);
            location.name.clear();
        }
        if (location.path.isEmpty())
            location.path = QStringLiteral("/");
        else if (!location.path.startsWith(QLatin1Char('/')))
            location.path.prepend(QLatin1Char('/'));
        auto resolved = matchPath(location.path);
        if (!resolved)
            return std::nullopt;
        const QString redirect = resolved->matched.last().redirect;
        if (!redirect.isEmpty()) {
            // A record's redirect keeps the query: a link into a redirecting route keeps what it asks for.
            location.path = redirect;
            location.params.clear();
            continue;
        }
        resolved->query = location.query;
        return resolved;
    }
    return std::nullopt;
}

Router::Location Router::parseTarget(const QVariant &target, const QVariantMap &query)
{
    Location location;
    QString text;
    if (target.typeId() == QMetaType::QVariantMap || target.typeId() == QMetaType::QVariantHash) {
        const QVariantMap map = target.toMap();
        text = map.value(QStringLiteral("path")).toString();
        location.name = map.value(QStringLiteral("name")).toString();
        location.query = map.value(QStringLiteral("query")).toMap();
        location.params = map.value(QStringLiteral("params")).toMap();
    } else {
        text = target.toString();
    }
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.truncate(hash);
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        const QVariantMap fromText = parseQueryText(text.mid(question + 1));
        for (auto it = fromText.cbegin(); it != fromText.cend(); ++it) {
            if (!location.query.contains(it.key()))
                location.query.insert(it.key(), it.value());
        }
        text.truncate(question);
    }
    location.path = text;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        location.query.insert(it.key(), it.value());
    location.query = normalizeQuery(location.query);
    return location;
}

QVariantMap Router::resolve(const QVariant &target, const QVariantMap &query) const
{
    const auto resolved = resolveLocation(parseTarget(target, query));
    return resolved ? resolved->toVariantMap() : QVariantMap();
}

// ---- navigation and guard ----

void Router::navigate(const QVariant &target, const QVariantMap &query)
{
    const quint64 generation = ++m_generation;
    runGuard(generation, parseTarget(target, query), 0);
}

void Router::runGuard(quint64 generation, const Location &location, int hops)
{
    if (generation != m_generation)
        return; // overtaken by a newer navigation
    if (hops > MaxRedirects) {
        qCWarning(lcNav) << "too many redirects, navigation abandoned at" << location.path;
        abandon(generation, location.path);
        return;
    }
    const auto resolved = resolveLocation(location);
    if (!resolved) {
        qCWarning(lcNav) << "no route for" << location.path << location.name;
        abandon(generation, location.path);
        return;
    }
    const Resolved &to = *resolved;

    // 1. Progress bar (without spinner) for pages that have a title.
    if (!to.meta().value(QStringLiteral("title")).toString().isEmpty())
        m_progress->start();
    // 2.
    const bool token = hasToken();
    // 3. The sign-in screens are open without a token.
    if (!token && (to.path == LoginPath || to.path == UpdatePwdPath)) {
        commit(generation, to);
        return;
    }
    // 4. Everything else leads to the login screen, which brings the operator back afterwards.
    if (!token) {
        const QVariantMap loginQuery{{QStringLiteral("redirect"), to.path},
                                     {QStringLiteral("params"), queryJsonText(to.query)}};
        m_session->clear();
        m_progress->done();
        runGuard(generation, Location{LoginPath, loginQuery, {}, {}}, hops + 1);
        return;
    }
    // 5. Signed in: the login screen leads to the board.
    if (to.path == LoginPath) {
        m_progress->done();
        runGuard(generation, Location{BoardPath, {}, {}, {}}, hops + 1);
        return;
    }
    // 6. First navigation of this sign-in in this interface load: add the user's routes, then go to
    // the same location again so that the routes added just now are matched.
    if (!m_initialLoadDone) {
        const bool firstNavigation = !m_hasCurrent;
        const Location again{to.path, to.query, {}, {}};
        initialLoad()
            .then(this,
                  [this, generation, again, hops](bool) {
                      // Without a token (cleared meanwhile) the guard's step 4 takes over.
                      runGuard(generation, again, hops + 1);
                  })
            .onFailed(this,
                      [this, generation, again, hops, firstNavigation](const ServiceFailure &failure) {
                          initialLoadFailed(generation, again, hops, firstNavigation, failure.isCanceled());
                      })
            .onFailed(this, [this, generation, again, hops, firstNavigation] {
                initialLoadFailed(generation, again, hops, firstNavigation, false);
            });
        return;
    }
    commit(generation, to);
}

void Router::initialLoadFailed(quint64 generation, const Location &again, int hops, bool firstNavigation,
                               bool canceled)
{
    if (generation != m_generation)
        return;
    if (canceled || !firstNavigation) {
        // Canceled: the interface is being torn down, nothing to decide. Otherwise the previous page
        // stays; the service client has already shown its message.
        abandon(generation, again.path);
        return;
    }
    // At the first navigation there is no previous page to keep, and a token whose user cannot be
    // loaded is of no use: end the session and let the guard lead to the login screen, which
    // remembers the page asked for (and where the server address can be corrected).
    qCInfo(lcNav) << "initial load failed at the first navigation; signing out";
    m_session->clear();
    runGuard(generation, again, hops + 1);
}

void Router::commit(quint64 generation, const Resolved &to)
{
    const QVariantMap from = currentRoute();
    const bool changed =
        !m_hasCurrent || to.fullPath() != m_current.fullPath() || !sameChain(to.matched, m_current.matched);
    const QVariantMap toMap = to.toVariantMap();
    if (changed) {
        emit routeAboutToChange(toMap, from);
        if (generation != m_generation)
            return;
        m_current = to;
        m_hasCurrent = true;
        qCDebug(lcNav) << "at" << to.path << "route" << to.name();
        updateDocumentTitle();
        emit currentRouteChanged();
        if (generation != m_generation)
            return;
        emit navigated(toMap, from);
        if (generation != m_generation)
            return;
    }
    // After-hook.
    m_progress->done();
}

void Router::abandon(quint64 generation, const QString &path)
{
    if (generation != m_generation)
        return;
    m_progress->done();
    emit navigationAbandoned(path);
}

void Router::updateDocumentTitle()
{
    QString globalTitle =
        m_stores->themeConfig()->themeConfig().value(QStringLiteral("globalTitle")).toString();
    if (globalTitle.isEmpty())
        globalTitle = DefaultGlobalTitle;
    QString pageTitle;
    if (m_hasCurrent) {
        pageTitle = m_current.path == LoginPath ? m_current.meta().value(QStringLiteral("title")).toString()
                                                : tagsViewTitle(m_current.toVariantMap());
    }
    const QString title = pageTitle.isEmpty() ? globalTitle : pageTitle + QStringLiteral(" - ") + globalTitle;
    if (title == m_documentTitle)
        return;
    m_documentTitle = title;
    emit documentTitleChanged();
}

// ---- initial load ----

QFuture<bool> Router::initialLoad()
{
    auto waiter = std::make_shared<QPromise<bool>>();
    waiter->start();
    QFuture<bool> future = waiter->future();

    // 1. Only the first load after the interface was (re)loaded shows the loading screen.
    if (m_loading && m_loading->flag() == LoadingScreen::NeverSet) {
        m_loading->start();
        m_layerStartedByInitialLoad = true;
    }
    // 2.
    if (!hasToken()) {
        waiter->addResult(false);
        waiter->finish();
        return future;
    }
    m_initialLoadWaiters << waiter;
    if (m_initialLoadRunning)
        return future; // one run serves every caller
    if (!m_account) {
        finishInitialLoad(QFuture<QVariantMap>());
        return future;
    }
    m_initialLoadRunning = true;
    // 3. The continuation takes the future itself, so it also runs when setUserInfo fails.
    m_account->setUserInfo()
        .then(this, [this](const QFuture<QVariantMap> &result) { finishInitialLoad(result); })
        .onCanceled(this, [this] {
            if (m_initialLoadRunning)
                finishInitialLoad(QFuture<QVariantMap>());
        });
    return future;
}

void Router::finishInitialLoad(const QFuture<QVariantMap> &result)
{
    m_initialLoadRunning = false;
    const auto waiters = std::exchange(m_initialLoadWaiters, {});
    std::exception_ptr error;
    QVariantMap info;
    try {
        QFuture<QVariantMap> copy = result;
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
    setInitialLoadDone(true);
    for (const auto &waiter : waiters) {
        waiter->addResult(true);
        waiter->finish();
    }
}

void Router::applyRoutesFor(const QStringList &roles)
{
    const RouteList tree = RouteTable::workspaceRouteTree();
    KeepAliveNamesStore *keepAlive = m_stores->keepAliveNames();

    // 4. The routes to register: "/" over the workspace pages the roles allow (a page that names no
    // roles is dropped here), then the not-found and no-permission routes.
    if (auto two = buildTwoLevelRoutes(flattenRouteTree(tree))) {
        keepAlive->setCacheKeepAlive(two->keepAliveNames);
        RouteRecord top = two->top;
        RouteList children;
        for (const RouteRecord &child : std::as_const(top.children)) {
            if (routeHasAnyRole(child, roles))
                children << child;
        }
        children << RouteTable::notFoundRoute() << RouteTable::noPowerRoute();
        top.children = children;
        registerWorkspaceRoute(top);
    }
    // 5. The menus' tree.
    const RouteList rootChildren = tree.isEmpty() ? RouteList() : tree.first().children;
    m_stores->routesList()->setRoutesList(toVariantList(filterRoutesByRoles(rootChildren, roles)));
    // 6. The tags' flat list; this last build leaves the user's own keep-alive names in place.
    const auto own = buildTwoLevelRoutes(flattenRouteTree(filterRoutesByRoles(tree, roles)));
    m_stores->tagsViewRoutes()->setTagsViewRoutes(own ? toVariantList(own->top.children) : QVariantList());
    keepAlive->setCacheKeepAlive(own ? own->keepAliveNames : QStringList());
}
