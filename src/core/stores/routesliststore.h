/*
 * Holds the route list and two hover flags for QML bindings. The setters store the value and emit
 * at once, without comparing it with the old one. The list has a signal of its own, so hover
 * changes do not make bindings on the list run again.
 */
#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// @brief The workspace routes the user's roles allow, as a tree for the menus, plus hover flags.
class RoutesListStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the store container")
    Q_PROPERTY(QVariantList routesList READ routesList NOTIFY routesListChanged)
    Q_PROPERTY(bool isColumnsMenuHover READ isColumnsMenuHover WRITE setColumnsMenuHover NOTIFY hoverChanged)
    Q_PROPERTY(bool isColumnsNavHover READ isColumnsNavHover WRITE setColumnsNavHover NOTIFY hoverChanged)
  public:
    static constexpr auto StoreId = "routesList";
    using QObject::QObject;

    QVariantList routesList() const { return m_routesList; }
    // Replaces the whole list; routesList returns a copy, so editing that copy changes nothing
    // here.
    Q_INVOKABLE void setRoutesList(const QVariantList &list)
    {
        m_routesList = list;
        emit routesListChanged();
    }
    bool isColumnsMenuHover() const { return m_menuHover; }
    bool isColumnsNavHover() const { return m_navHover; }
    Q_INVOKABLE void setColumnsMenuHover(bool flag)
    {
        m_menuHover = flag;
        emit hoverChanged();
    }
    Q_INVOKABLE void setColumnsNavHover(bool flag)
    {
        m_navHover = flag;
        emit hoverChanged();
    }

  signals:
    void routesListChanged();
    // Shared by both flags, so setting one re-evaluates bindings on the other too.
    void hoverChanged();

  private:
    QVariantList m_routesList;
    bool m_menuHover = false;
    bool m_navHover = false;
};
