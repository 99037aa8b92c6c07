#include "verticalmenucontroller.h"

#include "menurules.h"
#include "storecontainer.h"
#include "themeconfigstore.h"

#include <optional>

namespace {

const QString Path = QStringLiteral("path");

/// Whether @p entry stands at @p path: only a path given as text counts, as in the view this came
/// from, where an entry without one was never at any path.
bool standsAt(const QVariantMap &entry, const QString &path)
{
    const QVariant own = entry.value(Path);
    return own.typeId() == QMetaType::QString && own.toString() == path;
}

/// The paths of the submenus that hold the entry at @p path, outermost first: empty for an entry of
/// @p entries itself, nothing when no entry below @p entries stands at @p path. The first such entry
/// in reading order counts.
std::optional<QStringList> ancestorsOf(const QString &path, const QVariantList &entries)
{
    for (const QVariant &value : entries) {
        const QVariantMap entry = value.toMap();
        if (standsAt(entry, path))
            return QStringList{};
        if (std::optional<QStringList> below =
                ancestorsOf(path, entry.value(QStringLiteral("children")).toList())) {
            below->prepend(entry.value(Path).toString());
            return below;
        }
    }
    return std::nullopt;
}

/// Whether choosing @p entry opens its link instead of navigating. Any link that is not empty
/// counts, one shown inside the frame included: this menu has always handed those on, unlike the
/// column strip (MenuRules::opensLink).
bool hasLink(const QVariantMap &entry)
{
    const QVariant link = entry.value(QStringLiteral("meta")).toMap().value(QStringLiteral("link"));
    switch (link.typeId()) {
    case QMetaType::QString:
        return !link.toString().isEmpty();
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return !link.toList().isEmpty();
    default:
        return false;
    }
}

} // namespace

VerticalMenuController::VerticalMenuController(QObject *parent) : VerticalMenuController(Inputs{}, parent) {}

VerticalMenuController::VerticalMenuController(const Inputs &inputs, QObject *parent) : MenuController(parent)
{
    setRouter(inputs.router);
    setStores(inputs.stores);
}

void VerticalMenuController::setMenuList(const QVariantList &menuList)
{
    const bool changed = menuList != m_menuList;
    m_menuList = menuList;
    if (changed)
        emit menuListChanged();
    // Every hand-over counts, an equal tree included: the aside hands its tree anew whenever it
    // rebuilds it, and the submenus above the active entry open again then, even those the operator
    // closed.
    openActive();
}

void VerticalMenuController::setClientWidth(int clientWidth)
{
    if (clientWidth == m_clientWidth)
        return;
    m_clientWidth = clientWidth;
    emit clientWidthChanged();
}

bool VerticalMenuController::isOpen(const QString &path) const
{
    return m_openPaths.contains(path);
}

void VerticalMenuController::toggle(const QString &path, const QStringList &siblings)
{
    QStringList next = m_openPaths;
    const qsizetype at = next.indexOf(path);
    if (at >= 0) {
        next.removeAt(at);
    } else {
        // Only the row's own siblings close: open submenus elsewhere in the tree stay open.
        if (stores() && stores()->themeConfig()->isUniqueOpened())
            next.removeIf([&siblings](const QString &open) { return siblings.contains(open); });
        next.append(path);
    }
    setOpenPaths(next);
}

QString VerticalMenuController::activeEntryFor(const QVariantMap &route) const
{
    return MenuRules::activeEntry(route);
}

bool VerticalMenuController::handsLinkOn(const QVariantMap &entry) const
{
    return hasLink(entry);
}

void VerticalMenuController::activeMoved()
{
    openActive();
}

void VerticalMenuController::openActive()
{
    const std::optional<QStringList> chain = ancestorsOf(active(), m_menuList);
    if (!chain)
        return;
    QStringList next = m_openPaths;
    for (const QString &path : *chain) {
        if (!next.contains(path))
            next.append(path);
    }
    setOpenPaths(next);
}

void VerticalMenuController::followNavigation()
{
    // In a narrow window the menu is an overlay over the page: the page reached comes into view.
    if (m_clientWidth < OverlayClosesBelow && stores())
        stores()->themeConfig()->setIsCollapse(false);
}

void VerticalMenuController::setOpenPaths(const QStringList &paths)
{
    if (paths == m_openPaths)
        return;
    m_openPaths = paths;
    emit openPathsChanged();
}
