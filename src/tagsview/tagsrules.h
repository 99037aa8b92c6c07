#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

/**
 * @brief The rules of the tags bar, free of any window: tag keys and addresses, the active tag, what
 * a navigation, a close, close-others and close-all do to the list, the context menu's items and
 * placement, and how far the bar scrolls to show a tag.
 *
 * A tag is a route record map (path, name, redirect, meta) plus `query` (or `params` for a route
 * whose path holds a parameter) and its key `url`.
 */
namespace TagsRules {

/// Whether @p route is a route whose path holds a parameter (identified by its `meta.isDynamicPath`).
bool isDynamic(const QVariantMap &route);
/// The path a route is known by in the bar: `meta.isDynamicPath` for a dynamic route, else `path`.
QString routePath(const QVariantMap &route);
/// The query or, for a dynamic route, the parameters that distinguish its tags.
QVariantMap argumentsOf(const QVariantMap &route);

/// The tag key (`url`): the path alone without arguments, else the path, "-" and the argument values
/// one after another (query values when the query is non-empty, else the parameter values).
QString tagKey(const QVariantMap &tag);
/// The tag address (`transUrl`): empty without arguments; "path?k=v&k2=v2" for an ordinary route;
/// for a dynamic route the path before its first ":" and the parameter values joined with "/", or,
/// when @p fromBus (a request from a page over the workspace bus), the decoded `path` itself.
QString tagAddress(const QVariantMap &tag, bool fromBus = false);

/// Whether @p tag is the active one for the current route's key @p routeActive and path @p routePath.
bool isActive(const QVariantMap &tag, bool shared, const QString &routeActive, const QString &routePath);
/// Position of the tag to keep in view: the one whose key (in shared mode: path) is that of the
/// current route; -1 when there is none.
int activeIndex(const QVariantList &tags, bool shared, const QString &routeActive, const QString &routePath);

bool isAffix(const QVariantMap &tag);
bool isHidden(const QVariantMap &tag);
/// A route that names an outside page shown outside the program (`link` set, not embedded).
bool isOutsideLink(const QVariantMap &tag);

/// A copy of @p candidate that stands for @p route: its query (parameters) and its key.
QVariantMap tagFor(const QVariantMap &candidate, const QVariantMap &route);
/// @p tag with a fresh key from its own arguments.
QVariantMap withKey(QVariantMap tag);

/// The affix, not hidden tags of @p tags, each with a fresh key, in their order.
QVariantList affixTags(const QVariantList &tags);

/// What recording a navigation did.
struct Recorded
{
    QVariantList tags;
    /// The tag appended for a page that had none (its page goes to the cache); empty when none was.
    QVariantMap added;
    /// The list changed or must be saved (every recording of a page with a tag ends in a save).
    bool save = false;
};
/// Records the navigation to @p route against @p tags, the candidates being @p candidates.
Recorded recordNavigation(const QVariantList &tags, const QVariantList &candidates, const QVariantMap &route,
                          bool shared);

/// What closing a tag did.
struct Closed
{
    QVariantList tags;
    QVariantMap removed;    ///< empty when nothing was closed (no such tag, or affix)
    QVariantMap navigateTo; ///< the tag to show next when the active tag was closed; empty: stay
};
/// Closes the tag identified by @p key (its path in shared mode, else its url).
Closed closeTag(const QVariantList &tags, const QString &key, bool shared, const QString &routeActive,
                const QString &routePath);

/// The navigation target of a tag: a dynamic tag by name with params, any other by path with query
/// (@p byName: by name with query, as the full-screen action does).
QVariantMap navigationTarget(const QVariantMap &tag, bool byName = false);

/// The position of the tag a context-menu record (or a page's request) names, the last match winning;
/// -1 when none does.
int findForAction(const QVariantList &tags, const QVariantMap &record, bool fromBus);

/// The tags in the order of @p urls (matched by `url`); tags not named keep their relative order after.
QVariantList reordered(const QVariantList &tags, const QStringList &urls);

/// One item of the context menu.
struct MenuItem
{
    int id;
    QString text;
    QString icon;
};
/// The context menu's items for a tag: without "关闭" for an affix tag.
QList<MenuItem> menuItems(bool affix);

/// Where the context menu is shown.
struct Placement
{
    int x;
    int y;
    int arrowX; ///< distance of the pointer arrow from the menu's left edge
};
inline constexpr int MenuWidth = 117;
/// The menu for a pointer at (@p x, @p y) in a window @p clientWidth wide.
Placement menuPlacement(int x, int y, int clientWidth);

/// The scroll offset that shows the tag at @p index; @p lefts and @p rights are the tags' edges in the
/// row, @p width the bar's visible width, @p offset its scroll offset. Returns @p offset when no
/// scrolling is needed.
double scrollToShow(const QList<double> &lefts, const QList<double> &rights, int index, double width,
                    double offset);

} // namespace TagsRules
