#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Router;
class StoreContainer;
class WorkspaceBus;

Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("storecontainer.h")
Q_MOC_INCLUDE("workspacebus.h")

/**
 * @brief The horizontal menu's rules: which entry is active, what a chosen entry does, and in the
 * classic split the menu group the aside is told after every navigation ("setSendClassicChildren").
 *
 * In "classic" only the first segment of the route counts for the active entry: the menu holds the
 * top-level entries only, and their pages are in the aside.
 */
class HorizontalMenuController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    /// The menu tree the aside's group is taken from.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(QString arrangement READ arrangement WRITE setArrangement NOTIFY arrangementChanged)
    /// The classic split: the menu shows the top level and the aside the current column's pages.
    Q_PROPERTY(bool split READ split WRITE setSplit NOTIFY splitChanged)
    /// The path of the entry that holds the current page.
    Q_PROPERTY(QString active READ active NOTIFY activeChanged)
  public:
    struct Inputs
    {
        Router *router = nullptr;
        StoreContainer *stores = nullptr;
        WorkspaceBus *bus = nullptr;
    };

    explicit HorizontalMenuController(QObject *parent = nullptr);
    explicit HorizontalMenuController(const Inputs &inputs, QObject *parent = nullptr);

    Router *router() const;
    void setRouter(Router *router);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    WorkspaceBus *bus() const;
    void setBus(WorkspaceBus *bus);
    QString arrangement() const { return m_arrangement; }
    void setArrangement(const QString &arrangement);
    bool split() const { return m_split; }
    void setSplit(bool split);
    QString active() const { return m_active; }

    /// A chosen entry: its outside link is handed on (linkChosen), else the router goes to its path.
    Q_INVOKABLE void choose(const QVariantMap &entry);

  signals:
    void inputsChanged();
    void arrangementChanged();
    void splitChanged();
    void activeChanged();
    /// An entry whose outside link opens outside the frame was chosen.
    void linkChosen(const QVariantMap &entry);

  private:
    void updateActive();
    void followNavigation();

    QPointer<Router> m_router;
    QPointer<StoreContainer> m_stores;
    QPointer<WorkspaceBus> m_bus;
    QString m_arrangement = QStringLiteral("transverse");
    bool m_split = false;
    QString m_active;
};
