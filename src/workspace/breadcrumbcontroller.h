#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Router;
class StoreContainer;

Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("storecontainer.h")

/**
 * @brief The breadcrumb's state: the crumbs of the current page over the menu tree, what a click on a
 * crumb does, and the collapse toggle beside it.
 *
 * The crumbs are worked out when the bar is built and again on every route change and menu-tree
 * change, while the breadcrumb setting is on; switched off, the crumbs shown last stay until it is
 * switched on again.
 *
 * The view lays out and animates the crumbs it is given and passes on the clicks.
 */
class BreadcrumbController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Whose current route the crumbs describe, and where a click on a crumb goes.
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    /// The menu tree (routes store) and the appearance record (breadcrumb setting, collapse flag).
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// One map per crumb, first to last: `title`, `icon`, `target`, `last` (MenuRules::breadcrumbs).
    Q_PROPERTY(QVariantList crumbs READ crumbs NOTIFY crumbsChanged)
  public:
    /// The parts of the interface load the breadcrumb talks to.
    struct Inputs
    {
        Router *router = nullptr;
        StoreContainer *stores = nullptr;
    };

    explicit BreadcrumbController(QObject *parent = nullptr);
    explicit BreadcrumbController(const Inputs &inputs, QObject *parent = nullptr);

    Router *router() const;
    void setRouter(Router *router);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);

    QVariantList crumbs() const { return m_crumbs; }

    /// A click on the crumb at @p index: the router goes to its target. The last crumb, the page
    /// shown, is no link.
    Q_INVOKABLE void open(int index);
    /// A click on the collapse toggle: the menu folds or unfolds (the overlay menu of a narrow window
    /// slides in or out) and the whole appearance record is saved anew at once.
    Q_INVOKABLE void toggleCollapse();

    void classBegin() override {}
    /// The bar is built: the crumbs of the current page.
    void componentComplete() override;

  signals:
    void inputsChanged();
    void crumbsChanged();

  private:
    void recompute();
    void appearanceChanged();

    QPointer<Router> m_router;
    QPointer<StoreContainer> m_stores;
    QVariantList m_crumbs;
    /// The breadcrumb setting as last seen, to notice it being switched on.
    bool m_shown = false;
};
