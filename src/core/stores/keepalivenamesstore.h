#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// @brief Names of keep-alive workspace pages and of the pages the tags bar keeps.
class KeepAliveNamesStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the store container")
    Q_PROPERTY(QStringList keepAliveNames READ keepAliveNames NOTIFY changed)
    Q_PROPERTY(QStringList cachedViews READ cachedViews NOTIFY changed)
  public:
    static constexpr auto StoreId = "keepALiveNames";
    using QObject::QObject;

    QStringList keepAliveNames() const { return m_keepAliveNames; }
    QStringList cachedViews() const { return m_cachedViews; }

    Q_INVOKABLE void setCacheKeepAlive(const QStringList &names);
    /// @p route is a route record as a map with "name" and "meta".
    Q_INVOKABLE void addCachedView(const QVariantMap &route);
    Q_INVOKABLE void delCachedView(const QVariantMap &route);
    Q_INVOKABLE void delOthersCachedViews(const QVariantMap &route);
    Q_INVOKABLE void delAllCachedViews();

  signals:
    void changed();

  private:
    QStringList m_keepAliveNames;
    QStringList m_cachedViews;
};
