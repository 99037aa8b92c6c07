#pragma once

#include "menucontroller.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Router;
class StoreContainer;
class WorkspaceBus;

Q_MOC_INCLUDE("workspacebus.h")

/**
 * @brief The horizontal menu's rules: which entry is active, what a chosen entry does, and in the
 * classic split the menu group the aside is told after every navigation ("setSendClassicChildren").
 *
 * In "classic" only the first segment of the route counts for the active entry: the menu holds the
 * top-level entries only, and their pages are in the aside. The aside's group is taken from the
 * stores' menu tree.
 */
class HorizontalMenuController : public MenuController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(QString arrangement READ arrangement WRITE setArrangement NOTIFY arrangementChanged)
    /// The classic split: the menu shows the top level and the aside the current column's pages.
    Q_PROPERTY(bool split READ split WRITE setSplit NOTIFY splitChanged)
  public:
    struct Inputs
    {
        Router *router = nullptr;
        StoreContainer *stores = nullptr;
        WorkspaceBus *bus = nullptr;
    };

    explicit HorizontalMenuController(QObject *parent = nullptr);
    explicit HorizontalMenuController(const Inputs &inputs, QObject *parent = nullptr);

    WorkspaceBus *bus() const;
    void setBus(WorkspaceBus *bus);
    QString arrangement() const { return m_arrangement; }
    void setArrangement(const QString &arrangement);
    bool split() const { return m_split; }
    void setSplit(bool split);

  signals:
    void arrangementChanged();
    void splitChanged();

  protected:
    QString activeEntryFor(const QVariantMap &route) const override;
    /// Links shown inside the frame are navigated to (MenuRules::opensLink).
    bool handsLinkOn(const QVariantMap &entry) const override;
    void followNavigation() override;

  private:
    QPointer<WorkspaceBus> m_bus;
    QString m_arrangement = QStringLiteral("transverse");
    bool m_split = false;
};
