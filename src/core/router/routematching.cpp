/*
 * Matches paths against route patterns, builds paths back from them, and converts queries between
 * text and maps. The Router members work on a flat matcher list that rebuildMatchers() derives
 * from the static records and the workspace tree, so it has to run again whenever either changes.
 * A target passes through parseTarget() and then resolveLocation(), which turns a name into a
 * path, takes the best-scoring matcher and follows redirects until a record without one is
 * reached.
 */
#include "routematching.h"

#include "router.h"

#include <QSet>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

// Called on single segments after the path is split, so an encoded slash as in "a%2Fb" stays
// inside one value instead of making two segments.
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

// Gives nullopt for a static segment. The trailing mark comes off first, then the name is cut at
// the parenthesis: ":id(x)?" gives the name "id", optional.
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

} // namespace

QStringList routePathSegments(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

/// Score of @p pattern for @p path: 2 all static, 1 with single parameters, 0 with a repeatable one
int matchRoutePattern(const QString &pattern, const QStringList &segments, QVariantMap &params)
{
    const QStringList parts = routePathSegments(pattern);
    // The score only falls as parameters are met. For "/a/b" the pattern "/a/b" keeps 2 and
    // "/a/:id" drops to 1, so the more specific pattern wins in matchPath().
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
            // A repeatable parameter takes all the segments that are left, so a static part after
            // it in the pattern finds none and the match fails. With nothing left, "*" stores an
            // empty list while "+" fails.
            QStringList rest;
            for (; i < segments.size(); ++i)
                rest << decodeSegment(segments.at(i));
            if (rest.isEmpty() && !param->optional)
                return -1;
            params.insert(param->name, rest);
            score = 0;
            continue;
        }
        // An optional parameter without a segment gets no entry in the map and leaves the score
        // alone: "/a/:id?" scores 2 for "/a".
        if (i >= segments.size()) {
            if (param->optional)
                continue;
            return -1;
        }
        params.insert(param->name, decodeSegment(segments.at(i++)));
        score = std::min(score, 1);
    }
    // Segments left over mean the pattern covers only the start of the path, which is no match:
    // "/a" does not match "/a/b".
    return i == segments.size() ? score : -1;
}

QString fillRoutePattern(const QString &pattern, const QVariantMap &params)
{
    QStringList out;
    for (const QString &part : routePathSegments(pattern)) {
        const auto param = paramSegment(part);
        if (!param) {
            out << part;
            continue;
        }
        // A list gives one segment per entry and a missing or empty value gives none. With rest =
        // ["a b", "c"], "/x/:rest*" becomes "/x/a%20b/c".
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

QVariantMap normalizeRouteQuery(const QVariantMap &query)
{
    QVariantMap out;
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        const QVariant &v = it.value();
        if (!v.isValid())
            continue;
        // Null has to be caught before the text fallback, which would make it empty text;
        // routeQueryText() writes null as "a" but empty text as "a=".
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

QVariantMap parseRouteQueryText(const QString &text)
{
    QVariantMap out;
    for (const QString &pair : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // Plus signs are replaced before percent-decoding, so an encoded plus ("%2B") survives as
        // a real one.
        auto decode = [](QString s) {
            s.replace(QLatin1Char('+'), QLatin1Char(' '));
            return QUrl::fromPercentEncoding(s.toUtf8());
        };
        // Only the first "=" separates, so "a=b=c" gives the key "a" with the value "b=c".
        const QString key = decode(eq < 0 ? pair : pair.left(eq));
        const QVariant value = eq < 0 ? QVariant::fromValue(nullptr) : QVariant(decode(pair.mid(eq + 1)));
        // Keys are compared decoded. For "a=1&a=2&a=3" the first value is stored as a text, the
        // second turns it into a list of two, and the third is appended.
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

bool sameRouteChain(const RouteList &a, const RouteList &b)
{
    // With both end iterators given, chains of different length compare unequal instead of being
    // read past the shorter one's end.
    return std::equal(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(),
        [](const RouteRecord &x, const RouteRecord &y) { return x.path == y.path && x.name == y.name; });
}

QString routeQueryText(const QVariantMap &query)
{
    QStringList pairs;
    auto enc = [](const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    // The map iterates in key order, so equal queries give equal text however they were filled: b
    // = 2 and a = [1, 2] give "a=1&a=2&b=2". An empty list adds no pair.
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
    return pairs.join(QLatin1Char('&'));
}

// ---- Resolved ----

QString Router::Resolved::name() const
{
    return matched.isEmpty() ? QString() : matched.last().name;
}

QVariantMap Router::Resolved::meta() const
{
    // Inserting a map overwrites keys already there, so the walk from the outermost record inwards
    // is what lets the deepest one win.
    QVariantMap merged;
    for (const RouteRecord &record : matched)
        merged.insert(record.meta);
    return merged;
}

QString Router::Resolved::fullPath() const
{
    const QString text = routeQueryText(query);
    return text.isEmpty() ? path : path + QLatin1Char('?') + text;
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

// ---- route table and matching ----

bool Router::hasRoute(const QString &name) const
{
    // A chain always ends with the matcher's own record, so last() is valid here and names that
    // record, not a parent.
    return std::any_of(m_matchers.cbegin(), m_matchers.cend(),
                       [&name](const Matcher &m) { return m.chain.last().name == name; });
}

// Flattens the record trees, each parent ahead of its children. The order matters: matchPath()
// settles equal scores by the earlier entry, while resolveLocation() takes the last entry of a
// name.
void Router::rebuildMatchers()
{
    m_matchers.clear();
    std::function<void(const RouteRecord &, const RouteList &, const QString &)> add =
        [&](const RouteRecord &record, const RouteList &parents, const QString &parentPath) {
            // A path with a leading slash stands by itself; others are joined to the parent's
            // pattern with exactly one slash between: "home" under "/" gives "/home", "device"
            // under "/system" gives "/system/device".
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
    // A name the signed-in tree registers again replaces the start-up record of that name: the error
    // pages then open inside the workspace frame, with its menus and breadcrumb, instead of alone.
    QSet<QString> replaced;
    std::function<void(const RouteRecord &)> collect = [&](const RouteRecord &record) {
        replaced.insert(record.name);
        for (const RouteRecord &child : record.children)
            collect(child);
    };
    if (m_workspaceRoute)
        collect(*m_workspaceRoute);
    // Only the names of top-level static records are checked; a record that is left out takes its
    // children with it.
    for (const RouteRecord &record : std::as_const(m_staticRoutes)) {
        if (!replaced.contains(record.name))
            add(record, {}, QString());
    }
    if (m_workspaceRoute)
        add(*m_workspaceRoute, {}, QString());
}

void Router::registerWorkspaceRoute(const RouteRecord &top)
{
    // Registering "/" again (a new sign-in in the same load) replaces the earlier tree.
    m_workspaceRoute = top;
    // The matchers are rebuilt before the signal, so a listener that resolves a route at once
    // already finds the new tree.
    rebuildMatchers();
    emit routesChanged();
}

std::optional<Router::Resolved> Router::matchPath(const QString &path) const
{
    const QStringList segments = routePathSegments(path);
    // A failed match scores -1 and cannot beat this start value, while a catch-all's 0 can; it
    // therefore wins only when no pattern scores higher.
    int bestScore = -1;
    const Matcher *best = nullptr;
    QVariantMap bestParams;
    for (const Matcher &matcher : m_matchers) {
        // Each matcher gets a fresh map, because a pattern that fails halfway may already have
        // stored parameters.
        QVariantMap params;
        const int score = matchRoutePattern(matcher.pattern, segments, params);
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
    // Allows the first pass plus MaxRedirects further ones, so records that redirect to each other
    // end in nullopt rather than looping forever.
    for (int hop = 0; hop <= MaxRedirects; ++hop) {
        // A name takes precedence over a path given with it, since the filled pattern overwrites
        // the path.
        if (!location.name.isEmpty()) {
            const Matcher *named = nullptr;
            for (const Matcher &m : m_matchers) { // a later registration under the same name wins
                if (m.chain.last().name == location.name)
                    named = &m;
            }
            if (!named)
                return std::nullopt;
            location.path = fillRoutePattern(named->pattern, location.params);
            // Without this, the pass after a redirect would look the name up again and overwrite
            // the redirect's path.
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
            // These parameters belonged to the pattern just left; the ones in the result come from
            // matching the final path.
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
    // The fragment follows the query in a location, so it is cut first; otherwise "/a?b=1#c" would
    // give b the value "1#c".
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.truncate(hash);
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        const QVariantMap fromText = parseRouteQueryText(text.mid(question + 1));
        // The map's own query beats the one written in the path, and the separate argument beats
        // both: path "/a?x=1", map query x = 2 and argument x = 3 end with x as "3".
        for (auto it = fromText.cbegin(); it != fromText.cend(); ++it) {
            if (!location.query.contains(it.key()))
                location.query.insert(it.key(), it.value());
        }
        text.truncate(question);
    }
    location.path = text;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        location.query.insert(it.key(), it.value());
    // Normalizing comes after all sources are merged, so a number passed in a map and the same
    // digits parsed from text end up alike.
    location.query = normalizeRouteQuery(location.query);
    return location;
}

QVariantMap Router::resolve(const QVariant &target, const QVariantMap &query) const
{
    const auto resolved = resolveLocation(parseTarget(target, query));
    return resolved ? resolved->toVariantMap() : QVariantMap();
}
