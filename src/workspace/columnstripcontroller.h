#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Router;
class StoreContainer;
class WorkspaceBus;

Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("storecontainer.h")
Q_MOC_INCLUDE("workspacebus.h")

/**
 * @brief The column strip's state in the "columns" arrangement: which row is marked (following the
 * router), which row shows as hovered, the column remembered while the pointer moves from the strip
 * to the aside, and the menu group the aside is told to show ("setSendColumnsChildren").
 *
 * The strip and the aside share two hover flags in the routes store: the strip's own ("nav") and the
 * aside's ("menu"). While either is up the aside shows the remembered column's pages; when both are
 * down it shows the current page's column. A pointer that leaves the strip has 100 ms to reach the
 * aside before the remembered column is forgotten ("restoreDefault").
 *
 * The view forwards its pointer events (a row hovered, a row clicked, the strip left) and only lays
 * out and animates what it is told.
 */
class ColumnStripController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Whose navigations move the mark, and where a click on a row goes.
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    /// The menu tree and the hover flags (routes store), and the hover-preload setting.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// Carries the menu group to the aside and the aside's "restoreDefault".
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY inputsChanged REQUIRED)
    /// One entry per row: the visible top-level menu entries without their children.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    /// The row under the marker; -1 for none.
    Q_PROPERTY(int activeRow READ activeRow NOTIFY activeRowChanged)
    /// The row drawn as hovered besides the one under the pointer; -1 for none.
    Q_PROPERTY(int hoverRow READ hoverRow NOTIFY hoverRowChanged)
  public:
    /// How long a pointer that left the strip has to reach the aside.
    static constexpr int LeaveCheckMs = 100;

    /// The parts of the interface load the strip talks to.
    struct Inputs
    {
        Router *router = nullptr;
        StoreContainer *stores = nullptr;
        WorkspaceBus *bus = nullptr;
    };

    explicit ColumnStripController(QObject *parent = nullptr);
    explicit ColumnStripController(const Inputs &inputs, QObject *parent = nullptr);

    Router *router() const;
    void setRouter(Router *router);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    WorkspaceBus *bus() const;
    void setBus(WorkspaceBus *bus);

    QVariantList entries() const { return m_entries; }
    int activeRow() const { return m_activeRow; }
    int hoverRow() const { return m_hoverRow; }
    /// The pointer has left the strip and the check whether it reached the aside has not run yet.
    bool leaveCheckPending() const { return m_leaveCheck.isActive(); }

    /// The pointer entered @p row: with hover preload on, the aside shows that column's pages and
    /// the column is remembered for the way to the aside.
    Q_INVOKABLE void rowHovered(int row);
    /// A click on @p row: its outside link is handed on (linkChosen), else the row is marked at once
    /// and the router goes to the entry's target.
    Q_INVOKABLE void open(int row);
    /// The pointer left the strip.
    Q_INVOKABLE void stripLeft();

    void classBegin() override {}
    /// The strip is built: after the current event it marks the current page's column and tells the
    /// aside its pages.
    void componentComplete() override;

  signals:
    void inputsChanged();
    void entriesChanged();
    void activeRowChanged();
    void hoverRowChanged();
    /// A row whose entry opens an outside link was clicked (WorkspaceRules.handleOpenLink opens it).
    void linkChosen(const QVariantMap &entry);

  private:
    QVariantList visibleTop() const;
    QVariantMap groupOf(const QString &path) const;
    void publishGroup(const QString &path);
    void publishGroup(const QVariantMap &group);
    QString currentPath() const;
    void followNavigation();
    void hoverStateChanged();
    void checkLeave();
    void updateEntries();
    void setActiveRow(int row);
    void setHoverRow(int row);
    bool hoverFlagUp() const;

    QPointer<Router> m_router;
    QPointer<StoreContainer> m_stores;
    QPointer<WorkspaceBus> m_bus;
    QVariantList m_entries;
    int m_activeRow = -1;
    int m_hoverRow = -1;
    /// The column hovered last, kept while the pointer moves on to the aside.
    int m_rememberedRow = -1;
    QString m_rememberedPath;
    QTimer m_leaveCheck;
};
