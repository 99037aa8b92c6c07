#include "alarmfeedmodel.h"

int AlarmFeedModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AlarmFeedModel::data(const QModelIndex &index, int role) const
{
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

void AlarmFeedModel::setRecords(const QJsonArray &records)
{
    const int before = count();
    beginResetModel();
    m_rows.clear();
    for (const QJsonValue &v : records)
        m_rows.append(CustomerAlarm::fromJson(v.toObject()));
    endResetModel();
    if (before != count())
        emit countChanged();
}
