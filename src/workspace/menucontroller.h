#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Router;
class StoreContainer;

Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("storecontainer.h")

/**
 * @brief What the workspace's menus share: the entry marked active for the router's current route,
 * what a chosen entry does, and following each navigation.
 *
 * The menus differ in how the active entry follows the route, in which entries hand their link on
 * instead of navigating, and in what a navigation sets off; they say so through the hooks below.
 *
 * Anonymous in QML: the views make the menus themselves, and the properties declared here reach
 * them (and qmllint) through this registration.
 */
class MenuController : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    /// Whose current route decides the active entry, whose navigations the menu follows, and where
    /// a chosen entry goes.
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    /// The menu tree and the appearance record.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// The path of the entry that holds the current page.
    Q_PROPERTY(QString active READ active NOTIFY activeChanged)
  public:
    Router *router() const;
    void setRouter(Router *router);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    QString active() const { return m_active; }

    /// A chosen entry: one whose link the menu hands on goes out through linkChosen, any other is
    /// navigated to by its path.
    Q_INVOKABLE void choose(const QVariantMap &entry);

  signals:
    void inputsChanged();
    void activeChanged();
    /// An entry whose link the menu hands on was chosen (WorkspaceRules.handleOpenLink opens it).
    void linkChosen(const QVariantMap &entry);

  protected:
    /// Made by the menus only; they hand their inputs in themselves, as the hooks answer only once
    /// the menu is whole.
    explicit MenuController(QObject *parent = nullptr);

    /// The active entry worked out again, for a change the router does not announce.
    void updateActive();

    /// The path of the entry to mark for @p route (the router's current route).
    virtual QString activeEntryFor(const QVariantMap &route) const = 0;
    /// Whether choosing @p entry hands its link on instead of navigating.
    virtual bool handsLinkOn(const QVariantMap &entry) const = 0;
    /// The active entry has moved; called after activeChanged is told.
    virtual void activeMoved() {}
    /// The router has completed a navigation.
    virtual void followNavigation() = 0;

  private:
    QPointer<Router> m_router;
    QPointer<StoreContainer> m_stores;
    QString m_active;
};
