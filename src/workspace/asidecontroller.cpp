/*
 * Derives the side menu's geometry, mask and entries from the arrangement, the window width, the
 * stores and messages on the bus. Changes to the geometry pass through shapeMayHaveChanged(),
 * which also moves the mask, and changes to the entries through rebuildMenu(). The source of the
 * current entries is remembered, so a signal or message can tell whether it concerns them. Until
 * the component is complete, the bus is not subscribed to and the mask does not move.
 */
#include "asidecontroller.h"

#include "framerules.h"
#include "menurules.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

namespace {
const QString Columns = QStringLiteral("columns");

QVariantList childrenOf(const QVariant &group)
{
    // A group without children, or a payload that is no map, gives an empty list, which empties
    // the menu.
    return group.toMap().value(QStringLiteral("children")).toList();
}
} // namespace

AsideController::AsideController(QObject *parent) : QObject(parent) {}

AsideController::AsideController(const Inputs &inputs, QObject *parent) : QObject(parent)
{
    setStores(inputs.stores);
    setBus(inputs.bus);
    // The QML engine makes this call only for objects it creates itself. Without it here, an
    // object built in C++ would not subscribe to the bus.
    componentComplete();
}

StoreContainer *AsideController::stores() const
{
    return m_stores;
}

WorkspaceBus *AsideController::bus() const
{
    return m_bus;
}

void AsideController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    if (m_stores) {
        disconnect(m_stores->themeConfig(), nullptr, this, nullptr);
        disconnect(m_stores->routesList(), nullptr, this, nullptr);
    }
    m_stores = stores;
    if (m_stores) {
        connect(m_stores->themeConfig(), &ThemeConfigStore::themeConfigChanged, this,
                &AsideController::appearanceChanged);
        // The routes feed the menu only while the tree is its source; the other two sources are
        // filled from the bus.
        connect(m_stores->routesList(), &RoutesListStore::routesListChanged, this, [this] {
            if (m_source == Source::Tree)
                rebuildMenu(true);
        });
    }
    emit inputsChanged();
    shapeMayHaveChanged();
    // The menu's source too: the record's split may differ from the last one's.
    rebuildMenu(false);
}

void AsideController::setBus(WorkspaceBus *bus)
{
    if (bus == m_bus)
        return;
    // Done while the old bus is still at hand; its messages would otherwise keep reaching this
    // object.
    if (m_bus)
        m_bus->unsubscribeAll(this);
    m_bus = bus;
    // Before completion the bus is just remembered, and componentComplete() subscribes.
    if (m_complete)
        subscribe();
    emit inputsChanged();
}

void AsideController::setArrangement(const QString &arrangement)
{
    if (arrangement == m_arrangement)
        return;
    m_arrangement = arrangement;
    // Emitted here because the arrangement property itself uses this signal. shapeMayHaveChanged()
    // emits only when a derived value moved, which a new arrangement need not cause;
    // setClientWidth() does the same for the width.
    emit shapeChanged();
    shapeMayHaveChanged();
    // Whatever the source, a new arrangement takes the menu anew.
    rebuildMenu(true);
}

void AsideController::setClientWidth(int width)
{
    if (width == m_clientWidth)
        return;
    m_clientWidth = width;
    emit shapeChanged();
    shapeMayHaveChanged();
}

bool AsideController::overlay() const
{
    return FrameRules::asideIsOverlay(m_clientWidth);
}

int AsideController::asideWidth() const
{
    return FrameRules::asideWidth(m_arrangement, collapsed(), m_clientWidth);
}

bool AsideController::folded() const
{
    return FrameRules::menuFolded(collapsed(), m_clientWidth);
}

bool AsideController::collapsed() const
{
    return m_stores && m_stores->themeConfig()->isCollapse();
}

bool AsideController::classicSplit() const
{
    return m_stores && FrameRules::classicSplit(m_arrangement, m_stores->themeConfig()->isClassicSplitMenu());
}

AsideController::Source AsideController::source() const
{
    // Tested first, so the columns arrangement takes its entries from the strip whatever the split
    // setting says.
    if (m_arrangement == Columns)
        return Source::Columns;
    return classicSplit() ? Source::Classic : Source::Tree;
}

void AsideController::closeOverlay()
{
    setMaskOpen(false);
    // Under an overlay a set isCollapse means slid in, so clearing it slides the aside out. On a
    // wide window the same flag folds the menu, and at 1200 px, say, it is left alone.
    if (m_clientWidth < 1000 && m_stores)
        m_stores->themeConfig()->setIsCollapse(false);
}

void AsideController::menuHovered(bool hovered)
{
    if (m_arrangement != Columns || !m_stores)
        return;
    RoutesListStore *flags = m_stores->routesList();
    if (hovered) {
        flags->setColumnsMenuHover(true);
        return;
    }
    if (m_bus)
        m_bus->publish(QStringLiteral("restoreDefault"));
    flags->setColumnsMenuHover(false);
}

void AsideController::componentComplete()
{
    m_complete = true;
    m_slidIn = slidIn();
    subscribe();
}

void AsideController::shapeMayHaveChanged()
{
    // The appearance record tells every change at once: the shape is told when any part of it moved.
    const auto shape = std::make_tuple(overlay(), asideWidth(), folded());
    if (m_complete) {
        const bool slid = slidIn();
        // The mask follows changes of the slide-in state, not the state itself. An unrelated
        // appearance change therefore does not reopen a mask that was closed.
        if (slid != m_slidIn) {
            m_slidIn = slid;
            setMaskOpen(slid);
        }
    }
    if (shape != m_shape) {
        m_shape = shape;
        emit shapeChanged();
    }
}

void AsideController::appearanceChanged()
{
    shapeMayHaveChanged();
    // The appearance signal covers many settings; the menu is rebuilt only when the change moved
    // it to another source, as switching the classic split does.
    if (source() != m_source)
        rebuildMenu(true);
}

void AsideController::rebuildMenu(bool always)
{
    // Recorded even if the list turns out equal and nothing is emitted, since the signal and bus
    // handlers compare against it.
    m_source = source();
    QVariantList list;
    switch (m_source) {
    case Source::Columns:
        list = m_columnsChildren;
        break;
    case Source::Classic:
        list = m_classicChildren;
        break;
    case Source::Tree:
        list = m_stores ? MenuRules::visibleTree(m_stores->routesList()->routesList()) : QVariantList();
        break;
    }
    if (!always && list == m_menuList)
        return;
    m_menuList = list;
    emit menuListChanged();
}

void AsideController::setMaskOpen(bool open)
{
    if (open == m_maskOpen)
        return;
    m_maskOpen = open;
    emit maskOpenChanged();
}

void AsideController::subscribe()
{
    if (!m_bus)
        return;
    // Makes a repeated call harmless: the handlers are replaced, not registered twice.
    m_bus->unsubscribeAll(this);
    m_bus->subscribe(
        QStringLiteral("layoutMobileResize"),
        [this](const QVariant &payload) {
            // The width must be set before closeOverlay(), which tests it. Going from 1200 to 800
            // with isCollapse set, the aside becomes a slid-in overlay and the mask opens;
            // closeOverlay() then shuts the mask and clears the flag, so the narrow window starts
            // with the aside out of view.
            setClientWidth(payload.toMap().value(QStringLiteral("clientWidth")).toInt());
            closeOverlay();
        },
        this);
    m_bus->subscribe(
        QStringLiteral("getBreadcrumbIndexSetFilterRoutes"),
        [this](const QVariant &) {
            if (m_arrangement != Columns)
                rebuildMenu(true);
        },
        this);
    m_bus->subscribe(
        QStringLiteral("setSendClassicChildren"),
        [this](const QVariant &group) {
            // Groups that arrive while the split is off are dropped, so m_classicChildren holds
            // the last group sent while it was on.
            if (!classicSplit())
                return;
            m_classicChildren = childrenOf(group);
            if (m_source == Source::Classic)
                rebuildMenu(true);
        },
        this);
    m_bus->subscribe(
        QStringLiteral("setSendColumnsChildren"),
        [this](const QVariant &group) {
            // Unlike the classic group, this one is kept in any arrangement, so a later switch to
            // columns can show it at once.
            m_columnsChildren = childrenOf(group);
            if (m_source == Source::Columns)
                rebuildMenu(true);
        },
        this);
}
