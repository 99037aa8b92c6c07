/*
 * Keeps the tags bar in step with the router: a navigation inside the frame first sets the current
 * route's key, is then recorded as a tag and ends with a request to scroll to it. TagsRules works
 * out the lists, and setTags() is the one place where m_tags changes, passing the result on to the
 * row model, the active flags and, if asked, the session store. While a tag is dragged, the
 * model's rows run ahead of m_tags until dropped() brings them together. Nothing is connected or
 * built before start() has run with both stores and session set.
 */
#include "tagsviewcontroller.h"

#include "keepalivenamesstore.h"
#include "notifier.h"
#include "router.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "tagsrules.h"
#include "tagstexts.h"
#include "tagsviewroutesstore.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>

TagsViewController::TagsViewController(QObject *parent) : QObject(parent), m_model(new TagsModel(this)) {}

// Taking the inputs here does not start the bar: an object made in C++ also needs its
// componentComplete() called.
TagsViewController::TagsViewController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_router(inputs.router), m_stores(inputs.stores), m_session(inputs.session),
      m_bus(inputs.bus), m_notifier(inputs.notifier), m_model(new TagsModel(this))
{
}

TagsViewController::~TagsViewController()
{
    // The subscribed callbacks capture `this`, so their ids are given back while the bus exists. A
    // bus destroyed earlier reads as null through its QPointer and is skipped.
    if (WorkspaceBus *b = bus()) {
        for (quint64 id : std::as_const(m_subscriptions))
            b->unsubscribe(id);
    }
}

void TagsViewController::classBegin() {}

void TagsViewController::componentComplete()
{
    start();
}

void TagsViewController::start()
{
    // Without stores or session m_started stays false, and the setters do not call start(), so
    // both must be set before completion. Router and bus may be null: their connections are then
    // left out.
    if (m_started || !m_stores || !m_session)
        return;
    m_started = true;
    StoreContainer *stores = m_stores;
    connect(stores->tagsViewRoutes(), &TagsViewRoutesStore::tagsViewRoutesChanged, this, [this] {
        // Compares with the number of routes taken by the last build(): with 12 candidates held, a
        // store list of 13 rebuilds the bar.
        if (m_stores->tagsViewRoutes()->tagsViewRoutes().size() != m_candidates.size())
            build();
    });
    // shared() and sortable() read the setting afresh at each call, so all this has to do is tell
    // the bindings. The active flags are worked out again because sharing changes how a tag is
    // compared with the route.
    connect(stores->themeConfig(), &ThemeConfigStore::themeConfigChanged, this, [this] {
        emit settingsChanged();
        emit sortableChanged();
        updateActive();
    });
    if (m_router) {
        // The key changes ahead of the recording, so the highlight can move before the new page
        // has its tag. A route outside the frame leaves the last key in place.
        connect(m_router, &Router::routeAboutToChange, this,
                [this](const QVariantMap &to, const QVariantMap &) {
                    if (inFrame(to))
                        setRoute(to);
                });
        // Recorded once the navigation has finished and the new page has had its turn.
        connect(m_router, &Router::navigated, this, [this](const QVariantMap &to, const QVariantMap &) {
            // recordCurrent() asks the router again when it runs, so it records the route that is
            // current by then, not this `to`.
            if (inFrame(to))
                QMetaObject::invokeMethod(this, &TagsViewController::recordCurrent, Qt::QueuedConnection);
        });
    }
    if (WorkspaceBus *b = bus()) {
        m_subscriptions << b->subscribe(
            QStringLiteral("onCurrentContextmenuClick"),
            [this](const QVariant &payload) {
                QVariantMap record = payload.toMap();
                record.insert(QStringLiteral("isFnClick"), true);
                contextAction(record, true);
            },
            this);
        m_subscriptions << b->subscribe(
            QStringLiteral("openOrCloseSortable"), [this](const QVariant &) { emit sortableChanged(); },
            this);
        m_subscriptions << b->subscribe(
            QStringLiteral("openShareTagsView"), [this](const QVariant &) { shareSwitched(); }, this);
    }
    build();
}

QVariant TagsViewController::setting(const char *field) const
{
    // Without stores this gives an invalid variant, whose toBool() is false: the settings then
    // read as off.
    return m_stores ? m_stores->themeConfig()->field(QString::fromLatin1(field)) : QVariant();
}

bool TagsViewController::shared() const
{
    return setting("isShareTagsView").toBool();
}

bool TagsViewController::sortable() const
{
    // No handheld device runs this program, so the setting alone decides.
    return setting("isSortableTagsView").toBool();
}

void TagsViewController::setTagsRefsIndex(int index)
{
    if (index == m_tagsRefsIndex)
        return;
    m_tagsRefsIndex = index;
    emit tagsRefsIndexChanged();
}

bool TagsViewController::inFrame(const QVariantMap &route) const
{
    const QVariantList matched = route.value(QStringLiteral("matched")).toList();
    // A page in the frame has the root record first and at least one more below it: "/" then
    // "/home" counts, "/login" alone or "/" alone does not.
    return matched.size() > 1 &&
           matched.first().toMap().value(QStringLiteral("path")).toString() == QLatin1String("/");
}

void TagsViewController::setRoute(const QVariantMap &route)
{
    const QString active = TagsRules::tagKey(route);
    const QString path = TagsRules::routePath(route);
    // Both values are compared because updateActive() hands both to the tag comparison.
    if (active == m_routeActive && path == m_routePath)
        return;
    m_routeActive = active;
    m_routePath = path;
    emit routeChanged();
    updateActive();
}

void TagsViewController::updateActive()
{
    QList<bool> flags;
    const bool isShared = shared();
    for (const QVariant &t : std::as_const(m_tags))
        flags << TagsRules::isActive(t.toMap(), isShared, m_routeActive, m_routePath);
    m_model->setActive(flags);
}

std::optional<QVariantList> TagsViewController::savedList() const
{
    const auto saved = m_session->get(QString::fromLatin1(ListKey));
    // A missing or non-array value gives nullopt, while a saved empty array is a valid list with
    // no tags. Callers treat the two differently.
    if (!saved || !saved->isArray())
        return std::nullopt;
    return saved->toArray().toVariantList();
}

void TagsViewController::save()
{
    m_session->set(QString::fromLatin1(ListKey), QJsonArray::fromVariantList(m_tags));
}

void TagsViewController::setTags(const QVariantList &tags, bool saveList)
{
    const bool changed = tags != m_tags;
    m_tags = tags;
    // The model gets the list even when it equals m_tags, since moveTag() may have reordered the
    // rows alone. It comes before updateActive(), whose flags follow the order of m_tags and must
    // meet rows in that same order.
    m_model->setTags(tags);
    updateActive();
    if (changed)
        emit tagsChanged();
    if (saveList)
        save();
}

void TagsViewController::cacheOnce(const QVariantMap &tag)
{
    // m_stores is used unchecked here, so callers must have tested it first.
    KeepAliveNamesStore *keep = m_stores->keepAliveNames();
    if (!keep->cachedViews().contains(tag.value(QStringLiteral("name")).toString()))
        keep->addCachedView(tag);
}

void TagsViewController::navigate(const QVariantMap &target)
{
    if (m_router)
        m_router->navigate(target);
}

void TagsViewController::reveal()
{
    const int index = TagsRules::activeIndex(m_tags, shared(), m_routeActive, m_routePath);
    setTagsRefsIndex(index);
    // Emitted even when the index is the same as before, a case in which setTagsRefsIndex() stays
    // silent; the bar may still have been scrolled away from the tag.
    emit revealRequested(index);
}

void TagsViewController::build()
{
    if (!m_stores)
        return;
    // The router may already be on a page when the bar is built, so the route is set first and
    // setTags() below can flag the right tag.
    if (m_router && inFrame(m_router->currentRoute()))
        setRoute(m_router->currentRoute());
    m_candidates = m_stores->tagsViewRoutes()->tagsViewRoutes();
    const auto saved = savedList();
    // A saved list counts only while isCacheTagsView is on; otherwise the bar starts again from
    // the affix tags plus the current page.
    if (saved && setting("isCacheTagsView").toBool()) {
        // The saved list as it is; the next navigation adds the current page when it is missing.
        setTags(*saved, false);
    } else {
        const QVariantList affix = TagsRules::affixTags(m_candidates);
        for (const QVariant &t : affix)
            m_stores->keepAliveNames()->addCachedView(t.toMap());
        setTags(affix, false);
        recordCurrent();
    }
    reveal();
}

void TagsViewController::recordCurrent()
{
    if (!m_stores || !m_router)
        return;
    const QVariantMap route = m_router->currentRoute();
    if (!inFrame(route))
        return;
    setRoute(route);
    // The outcome has two independent parts: `added`, when not empty, is a tag whose page must be
    // cached, and `save` says that the list is to be replaced and stored. With neither, only the
    // reveal below remains.
    const TagsRules::Recorded recorded = TagsRules::recordNavigation(m_tags, m_candidates, route, shared());
    if (!recorded.added.isEmpty())
        cacheOnce(recorded.added);
    if (recorded.save)
        setTags(recorded.tags);
    reveal();
}

void TagsViewController::open(int index)
{
    if (index < 0 || index >= m_tags.size())
        return;
    setTagsRefsIndex(index);
    navigate(TagsRules::navigationTarget(m_tags.at(index).toMap()));
}

void TagsViewController::refresh()
{
    if (!m_stores || !m_router)
        return;
    // The path is decoded before the comparison, so "/a%20b" is looked up as "/a b". A tag without
    // an address is compared by its path instead, and the first match wins.
    const QString fullPath = QUrl::fromPercentEncoding(m_router->fullPath().toUtf8());
    QVariantMap tag;
    for (const QVariant &t : std::as_const(m_tags)) {
        const QVariantMap map = t.toMap();
        const QString address = TagsRules::tagAddress(map);
        if (address.isEmpty() ? map.value(QStringLiteral("path")).toString() == fullPath
                              : address == fullPath) {
            tag = map;
            break;
        }
    }
    // A page shown under a tag of another address (an affix tag reached with a query) is still the
    // current page: it is re-created all the same.
    if (tag.isEmpty())
        tag = m_router->currentRoute();
    // The order matters: the name leaves the cached list before the refresh is announced and
    // returns after it, so a subscriber called during publish() finds the page no longer listed.
    KeepAliveNamesStore *keep = m_stores->keepAliveNames();
    keep->delCachedView(tag);
    if (WorkspaceBus *b = bus())
        b->publish(QStringLiteral("onTagsViewRefreshRouterView"), fullPath);
    keep->addCachedView(tag);
}

void TagsViewController::close(const QVariantMap &tag)
{
    if (!m_stores)
        return;
    const bool isShared = shared();
    // Shared tags are identified by path, others by url; closeTag() gets the same flag so that it
    // compares the same field.
    const QString key = tag.value(QLatin1String(isShared ? "path" : "url")).toString();
    const TagsRules::Closed closed = TagsRules::closeTag(m_tags, key, isShared, m_routeActive, m_routePath);
    if (closed.removed.isEmpty())
        return;
    m_stores->keepAliveNames()->delCachedView(closed.removed);
    setTags(closed.tags);
    if (!closed.navigateTo.isEmpty()) {
        const QVariantMap target = TagsRules::navigationTarget(closed.navigateTo);
        // The navigation waits for the next turn of the event loop, after the list has changed.
        // The target is copied into the callback, and a controller destroyed meanwhile cancels the
        // call because it is the timer's context.
        QTimer::singleShot(0, this, [this, target] { navigate(target); });
    }
}

void TagsViewController::closeOthers(const QVariantMap &tag)
{
    if (!m_stores)
        return;
    // Goes first because recordCurrent() below takes the page from the router, not from `tag`.
    // Without a saved list this navigation is all that happens.
    navigate(TagsRules::navigationTarget(tag));
    const auto saved = savedList();
    if (!saved)
        return;
    const QVariantList affix = TagsRules::affixTags(*saved);
    // Every affix page stays cached; the page of the chosen tag is added when it gets its tag.
    KeepAliveNamesStore *keep = m_stores->keepAliveNames();
    keep->delAllCachedViews();
    for (const QVariant &t : affix)
        cacheOnce(t.toMap());
    setTags(affix, false);
    recordCurrent();
    // Saved explicitly, since recordCurrent() stores the list only when its own result asks for
    // it, and the shortened list was set without saving.
    save();
}

void TagsViewController::closeAll()
{
    if (!m_stores)
        return;
    const auto saved = savedList();
    if (!saved)
        return;
    m_stores->keepAliveNames()->delAllCachedViews();
    const QVariantList affix = TagsRules::affixTags(*saved);
    setTags(affix);
    // With affix tags A and B kept, B is shown. With none the bar is left empty and the page
    // stays.
    if (!affix.isEmpty())
        navigate(TagsRules::navigationTarget(affix.last().toMap()));
}

void TagsViewController::fullscreen(const QVariantMap &tag)
{
    if (!m_stores)
        return;
    navigate(TagsRules::navigationTarget(tag, true));
    m_stores->tagsViewRoutes()->setCurrenFullscreen(true);
}

void TagsViewController::contextAction(const QVariantMap &record, bool fromBus)
{
    if (!m_stores)
        return;
    const int index = TagsRules::findForAction(m_tags, record, fromBus);
    if (index < 0) {
        if (m_notifier)
            m_notifier->warning(TagsTexts::NoSuchTag);
        return;
    }
    // The actions work on the bar's own copy of the tag, so the record need only hold enough to be
    // found.
    const QVariantMap tag = m_tags.at(index).toMap();
    // An absent id reads as 0 and so means refresh; an id outside 0 to 4 does nothing.
    switch (record.value(QStringLiteral("contextMenuClickId")).toInt()) {
    case 0:
        // refresh() acts on the page the router is at, so the chosen tag has to be navigated to
        // beforehand.
        navigate(TagsRules::navigationTarget(tag));
        refresh();
        break;
    case 1:
        close(tag);
        break;
    case 2:
        closeOthers(tag);
        break;
    case 3:
        closeAll();
        break;
    case 4:
        fullscreen(tag);
        break;
    default:
        break;
    }
}

void TagsViewController::shareSwitched()
{
    // Only switching sharing on resets the bar, to "/home" and the affix tags of the candidates;
    // switching it off keeps the list.
    if (!shared())
        return;
    navigate(QVariantMap{{QStringLiteral("path"), QStringLiteral("/home")}});
    setTags(TagsRules::affixTags(m_candidates));
    reveal();
}

QVariantList TagsViewController::menuItems(const QVariantMap &tag) const
{
    QVariantList out;
    for (const TagsRules::MenuItem &item : TagsRules::menuItems(TagsRules::isAffix(tag)))
        out << QVariantMap{{QStringLiteral("id"), item.id},
                           {QStringLiteral("text"), item.text},
                           {QStringLiteral("icon"), item.icon}};
    return out;
}

QVariantMap TagsViewController::menuPlacement(double x, double y, double clientWidth) const
{
    // Pointer positions may be fractional while the rule works on whole numbers: 10.6 becomes 11.
    const TagsRules::Placement p = TagsRules::menuPlacement(qRound(x), qRound(y), qRound(clientWidth));
    return {{QStringLiteral("x"), p.x}, {QStringLiteral("y"), p.y}, {QStringLiteral("arrowX"), p.arrowX}};
}

double TagsViewController::scrollTarget(const QVariantList &lefts, const QVariantList &rights, int index,
                                        double width, double offset) const
{
    QList<double> l, r;
    for (const QVariant &v : lefts)
        l << v.toDouble();
    for (const QVariant &v : rights)
        r << v.toDouble();
    return TagsRules::scrollToShow(l, r, index, width, offset);
}

bool TagsViewController::moveTag(int from, int to)
{
    return m_model->move(from, to);
}

void TagsViewController::dropped()
{
    // The urls are read in row order and m_tags is rearranged to follow: m_tags A, B, C with rows
    // C, A, B becomes C, A, B.
    QStringList urls;
    const QVariantList rows = m_model->tags();
    for (const QVariant &t : rows)
        urls << t.toMap().value(QStringLiteral("url")).toString();
    setTags(TagsRules::reordered(m_tags, urls));
}

Router *TagsViewController::router() const
{
    return m_router;
}

// start() connects the router it finds. One set later serves navigate(), but its navigations are
// not followed.
void TagsViewController::setRouter(Router *router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit inputsChanged();
}

StoreContainer *TagsViewController::stores() const
{
    return m_stores;
}

void TagsViewController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    m_stores = stores;
    emit inputsChanged();
}

SessionStore *TagsViewController::session() const
{
    return m_session;
}

void TagsViewController::setSession(SessionStore *session)
{
    if (session == m_session)
        return;
    m_session = session;
    emit inputsChanged();
}

WorkspaceBus *TagsViewController::bus() const
{
    return m_bus;
}

// To be set before start(), which subscribes once; the destructor gives the ids back to whichever
// bus is held then.
void TagsViewController::setBus(WorkspaceBus *bus)
{
    if (bus == m_bus)
        return;
    m_bus = bus;
    emit inputsChanged();
}

Notifier *TagsViewController::notifier() const
{
    return m_notifier;
}

void TagsViewController::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}
