#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <tuple>

class StoreContainer;
class WorkspaceBus;

Q_MOC_INCLUDE("storecontainer.h")
Q_MOC_INCLUDE("workspacebus.h")

/**
 * @brief The aside's state: its width in the arrangement's flow or as an overlay, the menu it shows,
 * and the mask under the overlay.
 *
 * The width follows the window as the frame publishes it ("layoutMobileResize"); at 1000 px or less
 * the aside is an overlay that `isCollapse` slides in over the mask. The menu is the visible tree,
 * or in "columns" the column the strip sends ("setSendColumnsChildren"), or with the classic split
 * the group the horizontal menu sends ("setSendClassicChildren"); the settings drawer asks for the
 * tree to be built again ("getBreadcrumbIndexSetFilterRoutes").
 *
 * The view lays out and animates what it is told and passes on the pointer over the menu.
 */
class AsideController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The appearance record and the menu tree with the columns' hover flags.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// Carries the window width, the menu groups and the rebuild requests.
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY inputsChanged REQUIRED)
    /// The arrangement the aside is part of ("defaults", "classic", "columns").
    Q_PROPERTY(QString arrangement READ arrangement WRITE setArrangement NOTIFY shapeChanged)
    /// The window width as the aside last heard it (the window's when it opens, then the frame's).
    Q_PROPERTY(int clientWidth READ clientWidth WRITE setClientWidth NOTIFY shapeChanged)
    Q_PROPERTY(bool overlay READ overlay NOTIFY shapeChanged)
    Q_PROPERTY(int asideWidth READ asideWidth NOTIFY shapeChanged)
    /// The width the aside takes from the arrangement's flow: none as an overlay.
    Q_PROPERTY(int flowWidth READ flowWidth NOTIFY shapeChanged)
    /// The menu shows icons only.
    Q_PROPERTY(bool folded READ folded NOTIFY shapeChanged)
    Q_PROPERTY(QVariantList menuList READ menuList NOTIFY menuListChanged)
    Q_PROPERTY(bool maskOpen READ maskOpen NOTIFY maskOpenChanged)
  public:
    struct Inputs
    {
        StoreContainer *stores = nullptr;
        WorkspaceBus *bus = nullptr;
    };

    explicit AsideController(QObject *parent = nullptr);
    explicit AsideController(const Inputs &inputs, QObject *parent = nullptr);

    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    WorkspaceBus *bus() const;
    void setBus(WorkspaceBus *bus);
    QString arrangement() const { return m_arrangement; }
    void setArrangement(const QString &arrangement);
    int clientWidth() const { return m_clientWidth; }
    void setClientWidth(int width);

    bool overlay() const;
    int asideWidth() const;
    int flowWidth() const { return overlay() ? 0 : asideWidth(); }
    bool folded() const;
    QVariantList menuList() const { return m_menuList; }
    bool maskOpen() const { return m_maskOpen; }

    /// A click on the mask, or a new window width: the mask goes, and a narrow window's aside
    /// slides out.
    Q_INVOKABLE void closeOverlay();
    /// The pointer entered or left the menu: in "columns" the strip keeps showing the column whose
    /// pages the menu holds while the pointer is on them.
    Q_INVOKABLE void menuHovered(bool hovered);

    void classBegin() override {}
    /// Subscribes to the bus and takes the slide-in state as it is: the mask opens on a change only.
    void componentComplete() override;

  signals:
    void inputsChanged();
    void shapeChanged();
    void menuListChanged();
    void maskOpenChanged();

  private:
    enum class Source
    {
        Tree,
        Classic,
        Columns
    };
    Source source() const;
    bool classicSplit() const;
    bool collapsed() const;
    bool slidIn() const { return overlay() && collapsed(); }
    /// The menu again from its source; told when it differs or when @p always.
    void rebuildMenu(bool always);
    /// What changed the shape may have changed the slide-in state.
    void shapeMayHaveChanged();
    /// The appearance record changed: the shape, and with the split switched the menu's source.
    void appearanceChanged();
    void subscribe();
    void setMaskOpen(bool open);

    QPointer<StoreContainer> m_stores;
    QPointer<WorkspaceBus> m_bus;
    bool m_complete = false;
    QString m_arrangement = QStringLiteral("defaults");
    int m_clientWidth = 800;
    QVariantList m_classicChildren;
    QVariantList m_columnsChildren;
    QVariantList m_menuList;
    Source m_source = Source::Tree;
    /// Overlay, width and folding as last told.
    std::tuple<bool, int, bool> m_shape{false, 0, false};
    bool m_slidIn = false;
    bool m_maskOpen = false;
};
