#pragma once

#include "menucontroller.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Router;
class StoreContainer;

/**
 * @brief The vertical menu's state: the entry marked active (following the router), the open
 * submenus, what a chosen entry does, and the overlay menu closing after a navigation in a narrow
 * window.
 *
 * The submenus above the active entry open by themselves whenever the active entry changes or the
 * menu is handed over, as if the operator had opened them to choose it; nothing closes on its own
 * then. With the unique-opened setting, opening a submenu closes its open siblings.
 *
 * Of the stores it reads the appearance record: the unique-opened setting and the collapse flag.
 *
 * The view gives it the menu's entries and the window width, asks it which submenus are open and
 * passes on the rows' clicks; it only lays out and animates.
 */
class VerticalMenuController : public MenuController
{
    Q_OBJECT
    QML_ELEMENT
    /// The menu's entries, a tree of route maps, as the aside hands them over.
    Q_PROPERTY(QVariantList menuList READ menuList WRITE setMenuList NOTIFY menuListChanged)
    /// The window width as the aside last heard it.
    Q_PROPERTY(int clientWidth READ clientWidth WRITE setClientWidth NOTIFY clientWidthChanged)
    /// The paths of the open submenus, in the order they were opened.
    Q_PROPERTY(QStringList openPaths READ openPaths NOTIFY openPathsChanged)
  public:
    /// Below this window width the aside is an overlay that a navigation closes.
    static constexpr int OverlayClosesBelow = 1000;

    /// The parts of the interface load the menu talks to.
    struct Inputs
    {
        Router *router = nullptr;
        StoreContainer *stores = nullptr;
    };

    explicit VerticalMenuController(QObject *parent = nullptr);
    explicit VerticalMenuController(const Inputs &inputs, QObject *parent = nullptr);

    QVariantList menuList() const { return m_menuList; }
    void setMenuList(const QVariantList &menuList);
    int clientWidth() const { return m_clientWidth; }
    void setClientWidth(int clientWidth);

    QStringList openPaths() const { return m_openPaths; }

    /// Whether the submenu at @p path is open.
    Q_INVOKABLE bool isOpen(const QString &path) const;
    /// A click on the submenu at @p path, whose row lists the paths @p siblings (its own included):
    /// an open one closes; a closed one opens, with the unique-opened setting closing its siblings.
    Q_INVOKABLE void toggle(const QString &path, const QStringList &siblings);

  signals:
    void menuListChanged();
    void clientWidthChanged();
    void openPathsChanged();

  protected:
    QString activeEntryFor(const QVariantMap &route) const override;
    /// Every entry with a link hands it on, one shown inside the frame included.
    bool handsLinkOn(const QVariantMap &entry) const override;
    /// The submenus above the new active entry open.
    void activeMoved() override;
    /// In a narrow window the overlay menu closes.
    void followNavigation() override;

  private:
    void openActive();
    void setOpenPaths(const QStringList &paths);

    QVariantList m_menuList;
    int m_clientWidth = 1280;
    QStringList m_openPaths;
};
