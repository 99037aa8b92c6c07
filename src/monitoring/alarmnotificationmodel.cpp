#include "alarmnotificationmodel.h"

#include <QDateTime>

#include <algorithm>

AlarmNotificationModel::AlarmNotificationModel(QObject *parent)
    : QAbstractListModel(parent), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AlarmNotificationModel::expire);
}

int AlarmNotificationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant AlarmNotificationModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Item &item = m_items.at(index.row());
    switch (role) {
    case IdRole:
        return item.id;
    case Qt::DisplayRole:
    case TitleRole:
        return item.title;
    case BodyRole:
        return item.body;
    case HoveredRole:
        return item.deadline < 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> AlarmNotificationModel::roleNames() const
{
    return {{IdRole, "notificationId"}, {TitleRole, "title"}, {BodyRole, "body"}, {HoveredRole, "hovered"}};
}

void AlarmNotificationModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
    schedule();
}

int AlarmNotificationModel::show(const QString &title, const QString &body)
{
    const int id = m_nextId++;
    beginInsertRows({}, count(), count());
    m_items.append({id, title, body, m_clock() + LifetimeMs});
    endInsertRows();
    emit countChanged();
    schedule();
    return id;
}

int AlarmNotificationModel::rowOf(int id) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).id == id)
            return i;
    return -1;
}

void AlarmNotificationModel::close(int id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
    emit countChanged();
    schedule();
}

void AlarmNotificationModel::pointerEntered(int id)
{
    const int row = rowOf(id);
    if (row < 0 || m_items.at(row).deadline < 0)
        return;
    m_items[row].deadline = -1;
    emit dataChanged(index(row), index(row), {HoveredRole});
    schedule();
}

void AlarmNotificationModel::pointerLeft(int id)
{
    const int row = rowOf(id);
    if (row < 0 || m_items.at(row).deadline >= 0)
        return;
    m_items[row].deadline = m_clock() + LifetimeMs;
    emit dataChanged(index(row), index(row), {HoveredRole});
    schedule();
}

void AlarmNotificationModel::activate(int id)
{
    const int row = rowOf(id);
    if (row >= 0)
        emit activated(m_items.at(row).body);
}

void AlarmNotificationModel::expire()
{
    const qint64 now = m_clock();
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        const qint64 deadline = m_items.at(row).deadline;
        if (deadline >= 0 && deadline <= now) {
            beginRemoveRows({}, row, row);
            m_items.removeAt(row);
            endRemoveRows();
            emit countChanged();
        }
    }
    schedule();
}

qint64 AlarmNotificationModel::nextDeadlineIn() const
{
    qint64 next = -1;
    for (const Item &item : m_items)
        if (item.deadline >= 0 && (next < 0 || item.deadline < next))
            next = item.deadline;
    return next < 0 ? -1 : std::max<qint64>(0, next - m_clock());
}

void AlarmNotificationModel::schedule()
{
    const qint64 wait = nextDeadlineIn();
    if (wait < 0)
        m_timer.stop();
    else
        m_timer.start(int(std::min<qint64>(wait, 24 * 3600 * 1000)));
}
