/*
 * Serves one page of alarm records to a view as a flat list. setRecords() replaces all rows at
 * once, and data() reads them back by role.
 */
#include "alarmfeedmodel.h"

#include "alarmtext.h"

int AlarmFeedModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AlarmFeedModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid or nested indexes, so the row lookup below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CustomerAlarm &a = m_rows.at(index.row());
    switch (role) {
    case RoomCodeRole:
        return a.roomCode;
    case BedCodeRole:
        return a.bedCode;
    case CustomerNameRole:
        return a.customerName;
    case ContentRole:
        return a.content;
    case CreateTimeRole:
        return a.createTime;
    case Qt::DisplayRole:
    case HeadingRole:
        return a.roomCode + QStringLiteral(" · ") + a.bedCode + QStringLiteral(" · ") + a.customerName;
    default:
        return {};
    }
}

QHash<int, QByteArray> AlarmFeedModel::roleNames() const
{
    return {{RoomCodeRole, "roomCode"}, {BedCodeRole, "bedCode"},       {CustomerNameRole, "customerName"},
            {ContentRole, "content"},   {CreateTimeRole, "createTime"}, {HeadingRole, "heading"}};
}

void AlarmFeedModel::setRecords(const QJsonArray &records, int limit)
{
    const int before = count();
    // With 8 records, a limit of 5 keeps the first 5, a limit of 0 empties the list and -1 keeps
    // all 8.
    const qsizetype kept = limit < 0 ? records.size() : qMin<qsizetype>(records.size(), limit);
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        CustomerAlarm alarm = CustomerAlarm::fromJson(records.at(i).toObject());
        // Done once on loading, so data() can return the stored texts directly.
        for (QString *text :
             {&alarm.roomCode, &alarm.bedCode, &alarm.customerName, &alarm.content, &alarm.createTime})
            *text = AlarmText::field(*text);
        m_rows.append(std::move(alarm));
    }
    endResetModel();
    // Sent after the reset has ended, so listeners read the new count, and skipped when the size
    // is unchanged.
    if (before != count())
        emit countChanged();
}
