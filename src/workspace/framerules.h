#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

/// @brief The workspace frame's rules of arrangement, narrow window, sizes, page cache and links.
namespace FrameRules {

/// Below this client width the frame is narrow: "defaults" with the aside as an overlay.
constexpr int NarrowBelow = 1000;

/// @p name when it is one of the four arrangements, else "defaults".
QString normalizeLayout(const QString &name);

/// @brief What the frame root does for one client width (when it opens and on every resize).
struct Resize
{
    /// Non-empty: "oldLayout" was empty and is now stored with this value.
    QString storeOldLayout;
    /// `isCollapse` is to be set false (entering or staying in narrow mode).
    bool collapseOff = false;
    /// The "layoutMobileResize" payload.
    QString layout;
    int clientWidth = 0;
};
Resize resize(int clientWidth, const QString &oldLayout, const QString &currentLayout);

/// The aside is an overlay (narrow), at client widths of 1000 px or less as the aside sees them.
bool asideIsOverlay(int asideClientWidth);
/// The aside's width: 220 as an overlay; else 1 or 220 in "columns", 64 or 220 elsewhere.
int asideWidth(const QString &layout, bool isCollapse, int asideClientWidth);
/// The vertical menu is folded to icons only in a window wider than 1000 px.
bool menuFolded(bool isCollapse, int asideClientWidth);
/// The four spellings of white that give the aside a right border.
bool isWhite(const QString &colour);
/// The full logo (not the compact emblem) is shown.
bool fullLogo(bool isCollapse, const QString &layout, int clientWidth);
/// The breadcrumb with its toggle is shown.
bool breadcrumbShown(const QString &layout, bool isBreadcrumb);
/// The horizontal menu is shown.
bool horizontalMenuShown(const QString &layout, bool isClassicSplitMenu);
/// Classic split mode: the top bar lists the sections, the aside the pages of the current one.
bool classicSplit(const QString &layout, bool isClassicSplitMenu);

/// The height the header and tags bar take from the frame: 0 in tag full-screen, 105 with the tags
/// bar outside "classic", else 80.
int contentOffset(bool tagFullScreen, bool isTagsview, const QString &layout);

/// Whether a route whose matches have the paths @p matchedPaths is a page of the frame: the frame's
/// own route "/" first, a page below it.
bool hostsPage(const QStringList &matchedPaths);
/// The page host's key for a full path: percent-escapes decoded, so a path and its encoded spelling
/// are one page; a path with a malformed escape is its own key.
QString pageKey(const QString &fullPath);

/// The names of the page instances kept: the tags bar's when it is shown, else the keep-alive names.
QStringList cacheListInForce(bool isTagsview, const QStringList &cachedViews,
                             const QStringList &keepAliveNameList);
/// The names of the saved tags whose page is kept alive; anything but a list counts as none.
QStringList keepAliveNamesOfTags(const QVariant &tagsViewList);

/// @brief How a menu entry's `meta.link` is opened.
enum class LinkKind
{
    None,     ///< empty: an ordinary page
    Outside,  ///< http or https: the system's handler opens it
    Internal, ///< a location of this program ("/home"...): navigation shows it
    Refused,  ///< any other scheme: not opened
};
LinkKind linkKind(const QString &link);

} // namespace FrameRules
