#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Router;
class StoreContainer;
class WorkspaceBus;

Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("storecontainer.h")
Q_MOC_INCLUDE("workspacebus.h")

/**
 * @brief The top bar's menu: the visible tree for the horizontal menu, or with the classic split its
 * top level only, the current column's pages then going to the aside ("setSendClassicChildren").
 *
 * Built when the bar opens, when the split is switched, when the menu tree changes and when the
 * settings drawer asks for it ("getBreadcrumbIndexSetFilterRoutes"). The aside's group is told after
 * the current event, once the whole arrangement is up and the aside listens.
 */
class TopBarController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(QString arrangement READ arrangement WRITE setArrangement NOTIFY arrangementChanged)
    Q_PROPERTY(bool split READ split NOTIFY splitChanged)
    Q_PROPERTY(QVariantList menuList READ menuList NOTIFY menuListChanged)
  public:
    struct Inputs
    {
        Router *router = nullptr;
        StoreContainer *stores = nullptr;
        WorkspaceBus *bus = nullptr;
    };

    explicit TopBarController(QObject *parent = nullptr);
    /// Made from C++ it is complete at once: the menu is built and the bus heard.
    explicit TopBarController(const Inputs &inputs, const QString &arrangement, QObject *parent = nullptr);

    Router *router() const;
    void setRouter(Router *router);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    WorkspaceBus *bus() const;
    void setBus(WorkspaceBus *bus);
    QString arrangement() const { return m_arrangement; }
    void setArrangement(const QString &arrangement);
    bool split() const { return m_split; }
    QVariantList menuList() const { return m_menuList; }

    void classBegin() override {}
    void componentComplete() override;

  signals:
    void inputsChanged();
    void arrangementChanged();
    void splitChanged();
    void menuListChanged();

  private:
    void updateSplit();
    void build();
    void subscribe();

    QPointer<Router> m_router;
    QPointer<StoreContainer> m_stores;
    QPointer<WorkspaceBus> m_bus;
    bool m_complete = false;
    QString m_arrangement = QStringLiteral("defaults");
    bool m_split = false;
    QVariantList m_menuList;
};
