#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

/// @brief What the workspace menus, the column strip and the breadcrumb show for a route tree.
namespace MenuRules {

/// Copies of @p routes without the entries whose `meta.hidden` is true, at every depth. The input
/// (a store's list) is never changed.
QVariantList visibleTree(const QVariantList &routes);

/// The visible top-level entries with their children removed (the sections of classic split mode).
QVariantList topLevelOnly(const QVariantList &visible);

/**
 * The menu group of @p path among the visible top-level entries: {`item`, `children`}. `item` is a
 * copy of the entry whose path is "/" followed by the path's first segment, carrying its position as
 * `k`; `children` are that entry's children, or the entry itself when it has none. No entry: no
 * `item` and empty `children`.
 */
QVariantMap menuGroup(const QString &path, const QVariantList &visibleTop);

/**
 * The path of the menu entry to mark for @p route (a map with `path` and `meta`): the parent two
 * levels deep for a hidden page three or more levels deep, else the route's own path. With
 * @p firstSegmentOnly (the horizontal menu of the classic layout) "/" and the first segment.
 */
QString activeEntry(const QVariantMap &route, bool firstSegmentOnly = false);

/// The row of the column strip that stands for @p path: the position among the strip's @p entries of
/// the one whose path is "/" and the path's first segment; -1 when there is none.
int columnRow(const QString &path, const QVariantList &entries);

/// Whether a click on the menu @p entry opens its `meta.link` (handleOpenLink) instead of showing a
/// page: it has a link and the link is not shown inside the frame (`meta.isIframe`).
bool opensLink(const QVariantMap &entry);

/// Where a click on the menu @p entry navigates: its `redirect` when it has one, else its `path`.
QString clickTarget(const QVariantMap &entry);

/// Whether the menu @p entry is the entry at @p path or holds it among its children at any depth:
/// a submenu is marked while one of its pages is on show.
bool entryHolds(const QVariantMap &entry, const QString &path);

/**
 * The crumbs for @p route (a map with `path`, `name`, `query`, `params`, `meta`) over the store's
 * @p routesList. Each crumb: `title`, `icon`, `target` (where a click goes: `redirect`, else `path`)
 * and `last`; the last one shows the page's tag title instead of its own.
 */
QVariantList breadcrumbs(const QVariantList &routesList, const QVariantMap &route);

/// A column-strip title: four characters at most for "columns-vertical", three for "columns-horizontal".
QString columnTitle(const QString &title, const QString &columnsAsideLayout);

} // namespace MenuRules
