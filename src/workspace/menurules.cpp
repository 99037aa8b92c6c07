/*
 * Answers the menus' questions about a route tree held as nested QVariantMaps: what is visible,
 * which entry a path belongs to, what a click does and which crumbs lead to a page. The functions
 * keep no state and work on copies. Entries are compared by their whole path, so children must
 * carry full paths such as /system/user, not relative ones.
 */
#include "menurules.h"

#include "routerecord.h"

#include <QStringList>
#include <algorithm>
#include <functional>

namespace {

const QString Path = QStringLiteral("path");
const QString Meta = QStringLiteral("meta");
const QString Children = QStringLiteral("children");

QVariantMap metaOf(const QVariantMap &entry)
{
    return entry.value(Meta).toMap();
}

QStringList segmentsOf(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

namespace MenuRules {

QVariantList visibleTree(const QVariantList &routes)
{
    QVariantList out;
    for (const QVariant &value : routes) {
        QVariantMap entry = value.toMap();
        if (metaOf(entry).value(QStringLiteral("hidden")).toBool())
            continue;
        // An entry that had children keeps the key even when all of them are hidden; the list is
        // then empty, which menuGroup treats like having none.
        if (entry.contains(Children))
            entry.insert(Children, visibleTree(entry.value(Children).toList()));
        out.append(entry);
    }
    return out;
}

QVariantList topLevelOnly(const QVariantList &visible)
{
    QVariantList out;
    for (const QVariant &value : visible) {
        QVariantMap entry = value.toMap();
        entry.remove(Children);
        out.append(entry);
    }
    return out;
}

QVariantMap menuGroup(const QString &path, const QVariantList &visibleTop)
{
    const QStringList segments = segmentsOf(path);
    // For /system/user the wanted path is /system. Without segments it would be "/", and the
    // isEmpty test in the loop keeps that from matching an entry whose path is "/".
    const QString wanted = QLatin1Char('/') + segments.value(0);
    for (qsizetype k = 0; k < visibleTop.size(); ++k) {
        QVariantMap entry = visibleTop.at(k).toMap();
        if (segments.isEmpty() || entry.value(Path).toString() != wanted)
            continue;
        QVariantMap item = entry;
        item.insert(QStringLiteral("k"), int(k));
        const QVariantList children = entry.value(Children).toList();
        return {{QStringLiteral("item"), item},
                {Children, children.isEmpty() ? QVariantList{entry} : children}};
    }
    return {{Children, QVariantList{}}};
}

int columnRow(const QString &path, const QVariantList &entries)
{
    // Unlike in menuGroup, a path without segments is looked up as "/" here, so a strip entry with
    // exactly that path matches.
    const QString wanted = QLatin1Char('/') + segmentsOf(path).value(0);
    for (qsizetype row = 0; row < entries.size(); ++row) {
        if (entries.at(row).toMap().value(Path).toString() == wanted)
            return int(row);
    }
    return -1;
}

bool opensLink(const QVariantMap &entry)
{
    const QVariantMap meta = metaOf(entry);
    const QVariant link = meta.value(QStringLiteral("link"));
    return !link.isNull() && !link.toString().isEmpty() && !meta.value(QStringLiteral("isIframe")).toBool();
}

QString clickTarget(const QVariantMap &entry)
{
    const QString redirect = entry.value(QStringLiteral("redirect")).toString();
    return redirect.isEmpty() ? entry.value(Path).toString() : redirect;
}

QString activeEntry(const QVariantMap &route, bool firstSegmentOnly)
{
    const QString path = route.value(Path).toString();
    if (firstSegmentOnly)
        return QLatin1Char('/') + segmentsOf(path).value(0);
    const QVariantMap meta = metaOf(route);
    const QString source = meta.value(QStringLiteral("isDynamic")).toBool()
                               ? meta.value(QStringLiteral("isDynamicPath")).toString()
                               : path;
    // /system/user/7 splits into "", "system", "user" and "7": four parts, so a hidden page there
    // marks /system/user. Shorter or visible ones fall through to the route's own path, even when
    // isDynamicPath was the source counted.
    const QStringList parts = source.split(QLatin1Char('/')); // the empty part before the slash counts
    if (parts.size() >= 4 && meta.value(QStringLiteral("hidden")).toBool())
        return parts.mid(0, 3).join(QLatin1Char('/'));
    return path;
}

bool entryHolds(const QVariantMap &entry, const QString &path)
{
    // An entry without a path reads as the empty string, which an empty path would otherwise
    // match.
    if (path.isEmpty())
        return false;
    if (entry.value(Path).toString() == path)
        return true;
    const QVariantList children = entry.value(QStringLiteral("children")).toList();
    return std::any_of(children.cbegin(), children.cend(),
                       [&](const QVariant &child) { return entryHolds(child.toMap(), path); });
}

QVariantList breadcrumbs(const QVariantList &routesList, const QVariantMap &route)
{
    if (routesList.isEmpty())
        return {};
    QVariantList crumbs{routesList.first()};
    const QStringList segments = segmentsOf(route.value(Path).toString());
    // A prefix that has run out of segments can match no entry any more.
    QString prefix = segments.isEmpty() ? QString() : QLatin1Char('/') + segments.first();
    qsizetype next = 1;
    // A std::function, since the lambda calls itself. `prefix` and `next` are shared by all
    // levels: for /system/user, matching /system moves the prefix on to /system/user before the
    // children are walked, and matching that one leaves a null prefix, which ends the matching.
    std::function<void(const QVariantList &)> walk = [&](const QVariantList &entries) {
        for (const QVariant &value : entries) {
            const QVariantMap entry = value.toMap();
            if (prefix.isNull() || entry.value(Path).toString() != prefix)
                continue;
            prefix = next < segments.size() ? prefix + QLatin1Char('/') + segments.at(next) : QString();
            crumbs.append(entry);
            ++next;
            walk(entry.value(Children).toList());
        }
    };
    walk(routesList);

    const QString name = route.value(QStringLiteral("name")).toString();
    // The first entry of routesList was put in unconditionally. For "home" it would stand twice
    // when the walk found it too; for "notFound" it goes only if another crumb remains.
    if (name == QLatin1String("home") || (name == QLatin1String("notFound") && crumbs.size() > 1))
        crumbs.removeFirst();

    QVariantList out;
    for (qsizetype i = 0; i < crumbs.size(); ++i) {
        const QVariantMap entry = crumbs.at(i).toMap();
        const bool last = i == crumbs.size() - 1;
        const QString redirect = entry.value(QStringLiteral("redirect")).toString();
        out.append(QVariantMap{
            {QStringLiteral("title"),
             last ? tagsViewTitle(route) : metaOf(entry).value(QStringLiteral("title")).toString()},
            {QStringLiteral("icon"), metaOf(entry).value(QStringLiteral("icon")).toString()},
            {QStringLiteral("target"), redirect.isEmpty() ? entry.value(Path).toString() : redirect},
            {QStringLiteral("last"), last},
        });
    }
    return out;
}

QString columnTitle(const QString &title, const QString &columnsAsideLayout)
{
    // A title of exactly four characters is cut too in "columns-horizontal": "Menu" becomes "Men",
    // while three characters or fewer pass unchanged.
    const qsizetype keep = columnsAsideLayout == QLatin1String("columns-horizontal") ? 3 : 4;
    return title.size() >= 4 ? title.left(keep) : title;
}

} // namespace MenuRules
