#include "columnstripcontroller.h"

#include "menurules.h"
#include "router.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "swapinput.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

namespace {
const QString GroupEvent = QStringLiteral("setSendColumnsChildren");
const QString RestoreEvent = QStringLiteral("restoreDefault");
const QString Item = QStringLiteral("item");
} // namespace

ColumnStripController::ColumnStripController(QObject *parent) : ColumnStripController(Inputs{}, parent) {}

ColumnStripController::ColumnStripController(const Inputs &inputs, QObject *parent) : QObject(parent)
{
    m_leaveCheck.setSingleShot(true);
    m_leaveCheck.setInterval(LeaveCheckMs);
    connect(&m_leaveCheck, &QTimer::timeout, this, &ColumnStripController::checkLeave);
    setRouter(inputs.router);
    setStores(inputs.stores);
    setBus(inputs.bus);
}

Router *ColumnStripController::router() const
{
    return m_router;
}

void ColumnStripController::setRouter(Router *router)
{
    if (!swapInput(m_router, router, this))
        return;
    if (m_router)
        connect(m_router, &Router::navigated, this, &ColumnStripController::followNavigation);
    emit inputsChanged();
}

StoreContainer *ColumnStripController::stores() const
{
    return m_stores;
}

void ColumnStripController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    if (m_stores)
        disconnect(m_stores->routesList(), nullptr, this, nullptr);
    m_stores = stores;
    if (m_stores) {
        RoutesListStore *routes = m_stores->routesList();
        connect(routes, &RoutesListStore::routesListChanged, this, &ColumnStripController::updateEntries);
        connect(routes, &RoutesListStore::hoverChanged, this, &ColumnStripController::hoverStateChanged);
    }
    emit inputsChanged();
    updateEntries();
}

WorkspaceBus *ColumnStripController::bus() const
{
    return m_bus;
}

void ColumnStripController::setBus(WorkspaceBus *bus)
{
    if (bus == m_bus)
        return;
    if (m_bus)
        m_bus->unsubscribeAll(this);
    m_bus = bus;
    // Whoever asks for the default (the aside as the pointer leaves it, or the strip's own leave
    // check) ends the remembered column: the next hover flag shows the current page's column again.
    if (m_bus) {
        m_bus->subscribe(
            RestoreEvent,
            [this](const QVariant &) {
                m_rememberedRow = -1;
                m_rememberedPath.clear();
            },
            this);
    }
    emit inputsChanged();
}

void ColumnStripController::componentComplete()
{
    // Told once the frame around the strip, the aside with its subscription included, has been
    // built; the group is that of the page shown by then, so a navigation meanwhile is not
    // followed by the column of the page left.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QVariantMap group = groupOf(currentPath());
            setActiveRow(group.contains(Item) ? group.value(Item).toMap().value(QStringLiteral("k")).toInt()
                                              : -1);
            publishGroup(group);
        },
        Qt::QueuedConnection);
}

void ColumnStripController::rowHovered(int row)
{
    if (row < 0 || row >= m_entries.size() || !m_stores ||
        !m_stores->themeConfig()->isColumnsMenuHoverPreload())
        return;
    const QString path = m_entries.at(row).toMap().value(QStringLiteral("path")).toString();
    setHoverRow(row);
    m_rememberedRow = row;
    m_rememberedPath = path;
    publishGroup(path);
    // The pointer is on the strip now, not in the aside; each flag is told on its own, and the
    // aside follows each of them.
    RoutesListStore *flags = m_stores->routesList();
    flags->setColumnsMenuHover(false);
    flags->setColumnsNavHover(true);
}

void ColumnStripController::open(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    const QVariantMap entry = m_entries.at(row).toMap();
    if (MenuRules::opensLink(entry)) {
        emit linkChosen(entry);
        return;
    }
    // Marked before the router has decided, so the marker moves with the click; the navigation's
    // own row follows it.
    setActiveRow(row);
    if (m_router)
        m_router->navigate(MenuRules::clickTarget(entry));
}

void ColumnStripController::stripLeft()
{
    if (m_stores)
        m_stores->routesList()->setColumnsNavHover(false);
    m_leaveCheck.start();
}

void ColumnStripController::checkLeave()
{
    if (!hoverFlagUp() && m_bus)
        m_bus->publish(RestoreEvent);
}

void ColumnStripController::followNavigation()
{
    const QString path = currentPath();
    // The aside is told at once; the mark follows after the current event, against the rows the
    // strip has by then (the menu tree may still be changing with the navigation).
    QMetaObject::invokeMethod(
        this, [this, path] { setActiveRow(MenuRules::columnRow(path, m_entries)); }, Qt::QueuedConnection);
    publishGroup(path);
}

void ColumnStripController::hoverStateChanged()
{
    if (!hoverFlagUp()) {
        setHoverRow(-1);
        publishGroup(currentPath());
        return;
    }
    setHoverRow(m_rememberedRow);
    if (!m_rememberedPath.isEmpty())
        publishGroup(m_rememberedPath);
}

bool ColumnStripController::hoverFlagUp() const
{
    if (!m_stores)
        return false;
    const RoutesListStore *flags = m_stores->routesList();
    return flags->isColumnsMenuHover() || flags->isColumnsNavHover();
}

QVariantList ColumnStripController::visibleTop() const
{
    return m_stores ? MenuRules::visibleTree(m_stores->routesList()->routesList()) : QVariantList();
}

QVariantMap ColumnStripController::groupOf(const QString &path) const
{
    return MenuRules::menuGroup(path, visibleTop());
}

QString ColumnStripController::currentPath() const
{
    return m_router ? m_router->path() : QString();
}

void ColumnStripController::publishGroup(const QString &path)
{
    publishGroup(groupOf(path));
}

void ColumnStripController::publishGroup(const QVariantMap &group)
{
    if (m_bus)
        m_bus->publish(GroupEvent, group);
}

void ColumnStripController::updateEntries()
{
    const QVariantList entries = MenuRules::topLevelOnly(visibleTop());
    if (entries == m_entries)
        return;
    m_entries = entries;
    emit entriesChanged();
}

void ColumnStripController::setActiveRow(int row)
{
    if (row == m_activeRow)
        return;
    m_activeRow = row;
    emit activeRowChanged();
}

void ColumnStripController::setHoverRow(int row)
{
    if (row == m_hoverRow)
        return;
    m_hoverRow = row;
    emit hoverRowChanged();
}
