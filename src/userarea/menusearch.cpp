/*
 * Filters the visible routes by the typed text and offers the hits as rows of a list model.
 * m_candidates holds the routes and m_shown the positions in it that pass the query, so a row is
 * resolved through m_shown to its route. openSearch() fills the candidates, and both it and
 * setQuery() end in refilter(), which rebuilds m_shown. choose() then either hands a web link to
 * the desktop or navigates the router.
 */
#include "menusearch.h"

#include "notifier.h"
#include "router.h"
#include "storecontainer.h"
#include "tagsviewroutesstore.h"
#include "userareatexts.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QUrl>

Q_LOGGING_CATEGORY(lcMenuSearch, "mattress.menusearch", QtInfoMsg)

MenuSearch::MenuSearch(QObject *parent) : MenuSearch(Inputs{}, parent) {}

MenuSearch::MenuSearch(const Inputs &inputs, QObject *parent)
    : QAbstractListModel(parent), m_stores(inputs.stores), m_router(inputs.router),
      m_notifier(inputs.notifier)
{
}

void MenuSearch::classBegin() {}

QVariantList MenuSearch::candidatesFrom(const QVariantList &routes)
{
    QVariantList out;
    for (const QVariant &route : routes) {
        // A route without meta, or without the hidden flag, reads as false and is kept.
        const QVariantMap meta = route.toMap().value(QStringLiteral("meta")).toMap();
        if (meta.value(QStringLiteral("hidden")).toBool())
            continue;
        out << route;
    }
    return out;
}

bool MenuSearch::matches(const QVariantMap &route, const QString &query)
{
    if (query.isEmpty())
        return true;
    const QString title =
        route.value(QStringLiteral("meta")).toMap().value(QStringLiteral("title")).toString();
    // The query is a plain substring, not trimmed or split: "US" finds "/user".
    return route.value(QStringLiteral("path")).toString().contains(query, Qt::CaseInsensitive) ||
           title.contains(query, Qt::CaseInsensitive);
}

void MenuSearch::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    // Sent before the rows are rebuilt, so a handler of this signal still sees the old rows and
    // count.
    emit queryChanged();
    refilter();
}

void MenuSearch::openSearch()
{
    // An empty result is not final: if the store had no routes yet, the next opening asks again.
    if (m_candidates.isEmpty() && m_stores) {
        if (auto *store = m_stores->tagsViewRoutes())
            m_candidates = candidatesFrom(store->tagsViewRoutes());
    }
    if (!m_query.isEmpty()) {
        // Cleared directly instead of through setQuery(), so the rows are rebuilt once, below, and
        // also when the query was already empty but the candidates are new.
        m_query.clear();
        emit queryChanged();
    }
    refilter();
}

void MenuSearch::refilter()
{
    beginResetModel();
    m_shown.clear();
    // If candidates 1 and 3 match, m_shown is {1, 3} and row 1 stands for candidate 3.
    for (int i = 0; i < m_candidates.size(); ++i) {
        if (matches(m_candidates.at(i).toMap(), m_query))
            m_shown << i;
    }
    endResetModel();
    emit countChanged();
}

bool MenuSearch::choose(int row)
{
    // Without a router nothing can be chosen, not even a web link.
    if (row < 0 || row >= m_shown.size() || !m_router)
        return false;
    const QVariantMap route = m_candidates.at(m_shown.at(row)).toMap();
    const QVariantMap meta = route.value(QStringLiteral("meta")).toMap();
    const QString link = meta.value(QStringLiteral("link")).toString();
    // A link marked isIframe is not opened outside; it goes through the router like any other
    // page.
    if (!link.isEmpty() && !meta.value(QStringLiteral("isIframe")).toBool()) {
        const QUrl url(link);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            // Only web addresses leave the program; anything else could start a local program.
            if (m_notifier)
                m_notifier->warning(UserAreaTexts::linkUnopenable());
            return false;
        }
        QDesktopServices::openUrl(url);
        return true;
    }
    Router *router = m_router;
    const QString redirect = route.value(QStringLiteral("redirect")).toString();
    // A redirect wins over the path: "/system" with redirect "/system/user" leads to the latter.
    router->navigate(redirect.isEmpty() ? route.value(QStringLiteral("path")).toString() : redirect);
    return true;
}

int MenuSearch::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant MenuSearch::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const QVariantMap route = m_candidates.at(m_shown.at(index.row())).toMap();
    const QVariantMap meta = route.value(QStringLiteral("meta")).toMap();
    switch (role) {
    case PathRole:
        return route.value(QStringLiteral("path"));
    case TitleRole:
        return meta.value(QStringLiteral("title"));
    case IconRole:
        return meta.value(QStringLiteral("icon"));
    default:
        return {};
    }
}

QHash<int, QByteArray> MenuSearch::roleNames() const
{
    return {{PathRole, "path"}, {TitleRole, "title"}, {IconRole, "icon"}};
}

StoreContainer *MenuSearch::stores() const
{
    return m_stores;
}

void MenuSearch::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    m_stores = stores;
    emit inputsChanged();
}

Router *MenuSearch::router() const
{
    return m_router;
}

void MenuSearch::setRouter(Router *router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit inputsChanged();
}

Notifier *MenuSearch::notifier() const
{
    return m_notifier;
}

void MenuSearch::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}
