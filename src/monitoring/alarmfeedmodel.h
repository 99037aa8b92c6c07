#pragma once

#include "customeralarm.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QtQml/qqmlregistration.h>

/// @brief The recorded alarms of the feed's current page, in the service's order.
class AlarmFeedModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the board controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    enum Role
    {
        RoomCodeRole = Qt::UserRole + 1,
        BedCodeRole,
        CustomerNameRole,
        ContentRole,
        CreateTimeRole,
        HeadingRole
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    /// At most @p limit records are kept (all when negative); service texts are bounded for display.
    void setRecords(const QJsonArray &records, int limit = -1);
    const CustomerAlarm &alarm(int row) const { return m_rows.at(row); }

  signals:
    void countChanged();

  private:
    QList<CustomerAlarm> m_rows;
};
