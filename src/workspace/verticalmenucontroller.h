#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Router;
class StoreContainer;

Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("storecontainer.h")

/**
 * @brief The vertical menu's state: the entry marked active (following the router), the open
 * submenus, what a chosen entry does, and the overlay menu closing after a navigation in a narrow
 * window.
 *
 * The submenus above the active entry open by themselves whenever the active entry changes or the
 * menu is handed over, as if the operator had opened them to choose it; nothing closes on its own
 * then. With the unique-opened setting, opening a submenu closes its open siblings.
 *
 * The view gives it the menu's entries and the window width, asks it which submenus are open and
 * passes on the rows' clicks; it only lays out and animates.
 */
class VerticalMenuController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Whose current route decides the active entry, whose navigations close the overlay menu, and
    /// where a chosen entry goes.
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    /// The appearance record: the unique-opened setting and the collapse flag.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// The menu's entries, a tree of route maps, as the aside hands them over.
    Q_PROPERTY(QVariantList menuList READ menuList WRITE setMenuList NOTIFY menuListChanged)
    /// The window width as the aside last heard it.
    Q_PROPERTY(int clientWidth READ clientWidth WRITE setClientWidth NOTIFY clientWidthChanged)
    /// The path of the entry marked active for the current route.
    Q_PROPERTY(QString active READ active NOTIFY activeChanged)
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

    Router *router() const;
    void setRouter(Router *router);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    QVariantList menuList() const { return m_menuList; }
    void setMenuList(const QVariantList &menuList);
    int clientWidth() const { return m_clientWidth; }
    void setClientWidth(int clientWidth);

    QString active() const { return m_active; }
    QStringList openPaths() const { return m_openPaths; }

    /// Whether the submenu at @p path is open.
    Q_INVOKABLE bool isOpen(const QString &path) const;
    /// A click on the submenu at @p path, whose row lists the paths @p siblings (its own included):
    /// an open one closes; a closed one opens, with the unique-opened setting closing its siblings.
    Q_INVOKABLE void toggle(const QString &path, const QStringList &siblings);
    /// A click on the page entry @p entry: one with a link is handed on (linkChosen), any other is
    /// navigated to by its path.
    Q_INVOKABLE void choose(const QVariantMap &entry);

  signals:
    void inputsChanged();
    void menuListChanged();
    void clientWidthChanged();
    void activeChanged();
    void openPathsChanged();
    /// A page entry with a link was chosen (WorkspaceRules.handleOpenLink opens it).
    void linkChosen(const QVariantMap &entry);

  private:
    void updateActive();
    void openActive();
    void followNavigation();
    void setOpenPaths(const QStringList &paths);

    QPointer<Router> m_router;
    QPointer<StoreContainer> m_stores;
    QVariantList m_menuList;
    int m_clientWidth = 1280;
    QString m_active;
    QStringList m_openPaths;
};
