#include "residentcardmodel.h"

#include "statusmerge.h"

int ResidentCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ResidentCardModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const ResidentCard &c = row.card;
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return c.name;
    case RecordRole:
        return row.customer.json().toVariantMap();
    case IdRole:
        return Customer::idText(row.customer.id());
    case SexTextRole:
        return c.sexText;
    case MotionTextRole:
        return c.motionText;
    case PlaceTextRole:
        return c.placeText;
    case InBedRole:
        return c.inBed;
    case HeartTextRole:
        return c.heartText;
    case BreathTextRole:
        return c.breathText;
    case BandColorRole:
        return c.bandColor;
    case NetworkTextRole:
        return c.networkText;
    case StateTextRole:
        return c.stateText;
    default:
        return {};
    }
}

QHash<int, QByteArray> ResidentCardModel::roleNames() const
{
    return {{RecordRole, "record"},         {IdRole, "recordId"},           {NameRole, "name"},
            {SexTextRole, "sexText"},       {MotionTextRole, "motionText"}, {PlaceTextRole, "placeText"},
            {InBedRole, "inBed"},           {HeartTextRole, "heartText"},   {BreathTextRole, "breathText"},
            {BandColorRole, "bandColor"},   {NetworkTextRole, "networkText"}, {StateTextRole, "stateText"}};
}

void ResidentCardModel::setRecords(const QJsonArray &records)
{
    const int before = count();
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(records.size());
    for (const QJsonValue &v : records) {
        Customer customer(v.toObject());
        ResidentCard card = ResidentCard::from(customer);
        Customer::IdKey id = Customer::idKey(customer.id());
        m_rows.append({std::move(customer), std::move(card), std::move(id)});
    }
    endResetModel();
    if (before != count())
        emit countChanged();
}

QVariantMap ResidentCardModel::record(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_rows.at(row).customer.json().toVariantMap();
}

int ResidentCardModel::applyStatus(const StatusMessage &message)
{
    const Customer::IdKey id = Customer::idKey(message.customer.value(QLatin1String("id")));
    int matched = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (!(row.id == id))
            continue;
        StatusMerge::apply(row.customer.json(), message);
        row.card = ResidentCard::from(row.customer);
        const QModelIndex at = index(i);
        emit dataChanged(at, at);
        ++matched;
    }
    return matched;
}
