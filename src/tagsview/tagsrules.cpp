/*
 * Decides how the tag list changes and which tag is meant, working only on the maps and numbers
 * passed in and holding no state beyond constant key names. Lists go in by const reference and
 * results come back as new values, so the caller has to store the returned list and act on the
 * save, added or navigateTo parts. Most rules rest on two texts derived from a tag: its key,
 * stored under url by withKey(), and its address, worked out when an action has to find a tag. A
 * stored key goes stale when the arguments change, so code that edits them must pass the tag
 * through withKey() again.
 */
#include "tagsrules.h"

#include "tagstexts.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>

namespace TagsRules {

namespace {

const QString Path = QStringLiteral("path");
const QString Meta = QStringLiteral("meta");
const QString Query = QStringLiteral("query");
const QString Params = QStringLiteral("params");
const QString Url = QStringLiteral("url");

QVariantMap metaOf(const QVariantMap &route)
{
    return route.value(Meta).toMap();
}

// Gives the text of one argument for keys and addresses. Lists are joined with commas at every
// depth, so [1, [2, 3]] becomes 1,2,3; maps become compact JSON, and a null or missing value gives
// empty text.
QString textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList parts;
        for (const QVariant &v : value.toList())
            parts << textOf(v);
        return parts.join(QLatin1Char(','));
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    case QMetaType::Nullptr:
    case QMetaType::UnknownType:
        return QString();
    default:
        return value.toString();
    }
}

QString decoded(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QVariantMap candidateFor(const QVariantList &candidates, const QString &path)
{
    for (const QVariant &c : candidates) {
        const QVariantMap map = c.toMap();
        if (map.value(Path).toString() == path)
            return map;
    }
    return {};
}

bool hasPath(const QVariantList &tags, const QString &path)
{
    for (const QVariant &t : tags) {
        if (t.toMap().value(Path).toString() == path)
            return true;
    }
    return false;
}

} // namespace

bool isDynamic(const QVariantMap &route)
{
    const QVariantMap meta = metaOf(route);
    // Both the flag and a non-empty pattern are required; with the flag alone the route counts as
    // ordinary and is known by its path and query.
    return meta.value(QStringLiteral("isDynamic")).toBool() &&
           !meta.value(QStringLiteral("isDynamicPath")).toString().isEmpty();
}

QString routePath(const QVariantMap &route)
{
    return isDynamic(route) ? metaOf(route).value(QStringLiteral("isDynamicPath")).toString()
                            : route.value(Path).toString();
}

QVariantMap argumentsOf(const QVariantMap &route)
{
    return route.value(isDynamic(route) ? Params : Query).toMap();
}

QString tagKey(const QVariantMap &tag)
{
    const QVariantMap query = tag.value(Query).toMap();
    const QVariantMap params = tag.value(Params).toMap();
    if (query.isEmpty() && params.isEmpty())
        return tag.value(Path).toString();
    QString key = routePath(tag) + QLatin1Char('-');
    // QVariantMap iterates in key order, so the order in which arguments were given does not
    // affect the key: path /user with query b=2, a=1 gives /user-12.
    const QVariantMap &values = query.isEmpty() ? params : query;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        key += textOf(it.value());
    return key;
}

QString tagAddress(const QVariantMap &tag, bool fromBus)
{
    const QVariantMap query = tag.value(Query).toMap();
    const QVariantMap params = tag.value(Params).toMap();
    if (query.isEmpty() && params.isEmpty())
        return QString();
    const QString path = tag.value(Path).toString();
    if (isDynamic(tag)) {
        if (fromBus)
            return decoded(path);
        QStringList values;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            values << textOf(it.value());
        // The text before the first colon keeps its slash: /user/:id/:name with id 7 and name ann
        // gives /user/7/ann. The values follow the alphabetical order of their names, not their
        // places in the pattern.
        const qsizetype colon = path.indexOf(QLatin1Char(':'));
        return (colon < 0 ? path : path.left(colon)) + values.join(QLatin1Char('/'));
    }
    QStringList pairs;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + textOf(it.value());
    return path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

bool isActive(const QVariantMap &tag, bool shared, const QString &routeActive, const QString &routePath)
{
    // Shared mode keeps one tag per path, so arguments play no part in the match.
    if (shared)
        return tag.value(Path).toString() == routePath;
    const bool withArguments = !tag.value(Query).toMap().isEmpty() || !tag.value(Params).toMap().isEmpty();
    if (withArguments) {
        const QString url = tag.value(Url).toString();
        // A tag that has arguments but no key yet is compared by its path instead.
        return (url.isEmpty() ? tag.value(Path).toString() : url) == routeActive;
    }
    return tag.value(Path).toString() == routePath;
}

int activeIndex(const QVariantList &tags, bool shared, const QString &routeActive, const QString &routePath)
{
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (isActive(tags.at(i).toMap(), shared, routeActive, routePath))
            return int(i);
    }
    return -1;
}

bool isAffix(const QVariantMap &tag)
{
    return metaOf(tag).value(QStringLiteral("isAffix")).toBool();
}

bool isHidden(const QVariantMap &tag)
{
    return metaOf(tag).value(QStringLiteral("hidden")).toBool();
}

bool isOutsideLink(const QVariantMap &tag)
{
    const QVariantMap meta = metaOf(tag);
    return !meta.value(QStringLiteral("link")).toString().isEmpty() &&
           !meta.value(QStringLiteral("isIframe")).toBool();
}

QVariantMap tagFor(const QVariantMap &candidate, const QVariantMap &route)
{
    QVariantMap tag = candidate;
    // The tag stands for one page, so the route's subtree is not carried along in the list.
    tag.remove(QStringLiteral("children"));
    // Only one kind of argument may remain, because tagKey() prefers the query and a leftover one
    // would hide the parameters. A route without arguments stores an empty map, and the key is
    // then the path alone.
    if (isDynamic(candidate)) {
        tag.insert(Params, route.value(Params).toMap());
        tag.remove(Query);
    } else {
        tag.insert(Query, route.value(Query).toMap());
        tag.remove(Params);
    }
    return withKey(tag);
}

QVariantMap withKey(QVariantMap tag)
{
    tag.insert(Url, tagKey(tag));
    return tag;
}

QVariantList affixTags(const QVariantList &tags)
{
    QVariantList out;
    for (const QVariant &t : tags) {
        const QVariantMap tag = t.toMap();
        if (isAffix(tag) && !isHidden(tag))
            out << withKey(tag);
    }
    return out;
}

// Works in two steps: first the tags that already have this path are settled, then a tag is
// appended if none is left. Unshared, with tags /a, /b (id=1) and /c, going to /b with id=2 drops
// the old /b and gives /a, /c, /b (id=2). Shared, the same navigation rewrites /b where it stands
// and appends nothing.
Recorded recordNavigation(const QVariantList &tags, const QVariantList &candidates, const QVariantMap &route,
                          bool shared)
{
    Recorded result;
    result.tags = tags;
    const QString path = routePath(route);
    const QVariantMap arguments = argumentsOf(route);
    if (!shared) {
        bool same = false;
        for (const QVariant &t : std::as_const(result.tags)) {
            const QVariantMap tag = t.toMap();
            if (tag.value(Path).toString() == path && argumentsOf(tag) == arguments) {
                same = true;
                break;
            }
        }
        if (!same) {
            const QVariantMap candidate = candidateFor(candidates, path);
            // A page reached with other arguments gets a new tag at the end; affix tags stay.
            if (!candidate.isEmpty() && !isAffix(candidate) && !isOutsideLink(candidate)) {
                QVariantList kept;
                for (const QVariant &t : std::as_const(result.tags)) {
                    if (t.toMap().value(Path).toString() != path)
                        kept << t;
                }
                result.tags = kept;
            }
        }
    } else {
        for (QVariant &t : result.tags) {
            QVariantMap tag = t.toMap();
            // Only tags of this path whose arguments differ are rewritten; the new arguments
            // change the key, so it is made afresh.
            if (tag.value(Path).toString() != path || argumentsOf(tag) == arguments)
                continue;
            tag.insert(isDynamic(tag) ? Params : Query, arguments);
            t = withKey(tag);
        }
    }
    // A tag that survived the first step is enough, so nothing is appended, but the caller is
    // still told to save.
    if (hasPath(result.tags, path)) {
        result.save = true;
        return result;
    }
    const QVariantMap candidate = candidateFor(candidates, path);
    // At this point the list is still as it was passed in, so save stays false.
    if (candidate.isEmpty() || isOutsideLink(candidate))
        return result;
    result.added = tagFor(candidate, route);
    result.tags << result.added;
    result.save = true;
    return result;
}

Closed closeTag(const QVariantList &tags, const QString &key, bool shared, const QString &routeActive,
                const QString &routePath)
{
    Closed result;
    result.tags = tags;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const QVariantMap tag = tags.at(i).toMap();
        if (tag.value(shared ? Path : Url).toString() != key)
            continue;
        // The list goes back whole with removed left empty, which is how the caller learns that
        // nothing was closed.
        if (isAffix(tag))
            return result;
        // This must be settled before the removal, and navigateTo is filled only for the active
        // tag, so closing a background tag leaves the page alone.
        const bool active = isActive(tag, shared, routeActive, routePath);
        result.tags.removeAt(i);
        result.removed = tag;
        // After the removal, position i holds the right-hand neighbour. Closing 1 of three tags
        // shows the one now at 1; closing 2 leaves two tags, so the last one, at 1, is shown.
        if (active && !result.tags.isEmpty())
            result.navigateTo = result.tags.at(i < result.tags.size() ? i : result.tags.size() - 1).toMap();
        return result;
    }
    return result;
}

QVariantMap navigationTarget(const QVariantMap &tag, bool byName)
{
    if (isDynamic(tag))
        return {{QStringLiteral("name"), tag.value(QStringLiteral("name"))},
                {Params, tag.value(Params).toMap()}};
    if (byName)
        return {{QStringLiteral("name"), tag.value(QStringLiteral("name"))},
                {Query, tag.value(Query).toMap()}};
    return {{Path, tag.value(Path)}, {Query, tag.value(Query).toMap()}};
}

// A tag without arguments is matched by path, any other by address. The record's path is decoded
// first, so a percent-encoded one still matches a plain path. The fromBus form applies to the
// record only; the tags in the list use the ordinary form.
int findForAction(const QVariantList &tags, const QVariantMap &record, bool fromBus)
{
    const QString wanted = tagAddress(record, fromBus);
    const QString wantedPath = decoded(record.value(Path).toString());
    int found = -1;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const QVariantMap tag = tags.at(i).toMap();
        const QString address = tagAddress(tag);
        if (address.isEmpty() ? tag.value(Path).toString() == wantedPath : address == wanted)
            found = int(i);
    }
    return found;
}

QVariantList reordered(const QVariantList &tags, const QStringList &urls)
{
    QVariantList out;
    QVariantList rest = tags;
    for (const QString &url : urls) {
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (rest.at(i).toMap().value(Url).toString() == url) {
                // Taking the tag out of rest means it is placed once even if its url is named
                // twice, and a url without a tag is passed over. Urls c, a over tags a, b, c give
                // c, a, b.
                out << rest.takeAt(i);
                break;
            }
        }
    }
    return out + rest;
}

QList<MenuItem> menuItems(bool affix)
{
    QList<MenuItem> items{{0, TagsTexts::Refresh, QStringLiteral("ele-RefreshRight")},
                          {1, TagsTexts::Close, QStringLiteral("ele-Close")},
                          {2, TagsTexts::CloseOthers, QStringLiteral("ele-CircleClose")},
                          {3, TagsTexts::CloseAll, QStringLiteral("ele-FolderDelete")},
                          {4, TagsTexts::Fullscreen, QStringLiteral("iconfont icon-fullscreen")}};
    // Relies on the close item standing second in the list. The ids are not renumbered, so an
    // affix tag's menu has 0, 2, 3, 4 and a choice must be handled by id, not by position.
    if (affix)
        items.removeAt(1);
    return items;
}

Placement menuPlacement(int x, int y, int clientWidth)
{
    // A menu that would cross the right edge is set 5 short of it, and the arrow moves towards the
    // pointer. With x 950 and a width of 1000, the menu starts at 878 and its arrow is at 67.
    if (x + MenuWidth > clientWidth)
        return {clientWidth - MenuWidth - 5, y + 5, MenuWidth - (clientWidth - x)};
    return {x, y + 5, 10};
}

double scrollToShow(const QList<double> &lefts, const QList<double> &rights, int index, double width,
                    double offset)
{
    const qsizetype count = qMin(lefts.size(), rights.size());
    if (index < 0 || index >= count)
        return offset;
    if (index == 0)
        return 0;
    if (index == count - 1)
        return qMax(0.0, rights.last() - width);
    // The aim is to show both neighbours too, with 5 to spare on each side; the returns above for
    // the first and last tag keep these two lookups in range. With lefts 0, 100, 200, 300, rights
    // 95, 195, 295, 395, index 2, width 300 and offset 0, right is 400, so the bar scrolls to 100.
    const double left = lefts.at(index - 1) - 5;
    const double right = rights.at(index + 1) + 5;
    if (right > offset + width)
        return qMax(0.0, right - width);
    if (left < offset)
        return qMax(0.0, left);
    return offset;
}

} // namespace TagsRules
