#pragma once

#include "residentcard.h"
#include "statusmessage.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The cards of the board's current page, in the service's order. Each row carries the
 * record and what its card shows; live status messages are merged into the rows in place.
 */
class ResidentCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the board controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        IdRole,
        NameRole,
        SexTextRole,
        MotionTextRole,
        PlaceTextRole,
        InBedRole,
        HeartTextRole,
        BreathTextRole,
        BandColorRole,
        NetworkTextRole,
        StateTextRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    /// Replaces every card (a page reply); what the channel wrote before is gone with them.
    void setRecords(const QJsonArray &records);
    /// The record of @p row as it stands now, channel updates included.
    Q_INVOKABLE QVariantMap record(int row) const;
    const Customer &customer(int row) const { return m_rows.at(row).customer; }
    const ResidentCard &card(int row) const { return m_rows.at(row).card; }

    /// Merges @p message into every card of its resident; returns how many cards matched.
    int applyStatus(const StatusMessage &message);

signals:
    void countChanged();

private:
    struct Row
    {
        Customer customer;
        ResidentCard card;
        Customer::IdKey id; ///< kept apart: every live message compares it
    };
    QList<Row> m_rows;
};
