/*
 * Keeps a flat list model of entries, newest at row 0, that views read through roles. Adding puts
 * an entry at the front and returns its id; acknowledging removes entries by id and reports which
 * ids went. Each change sits between the model's begin and end calls, and the list's own signals
 * follow only once rows and data agree again.
 */
#include "unacknowledgedalarms.h"

UnacknowledgedAlarms::UnacknowledgedAlarms(QObject *parent)
    : QAbstractListModel(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
}

int UnacknowledgedAlarms::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant UnacknowledgedAlarms::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = m_entries.at(index.row());
    switch (role) {
    case IdRole:
        return e.id;
    case SentenceRole:
    case Qt::DisplayRole:
        return e.sentence;
    case TimeRole:
        return e.at.toString(QStringLiteral("HH:mm:ss"));
    default:
        return {};
    }
}

QHash<int, QByteArray> UnacknowledgedAlarms::roleNames() const
{
    return {{IdRole, "alarmId"}, {SentenceRole, "sentence"}, {TimeRole, "time"}};
}

int UnacknowledgedAlarms::add(const QString &sentence)
{
    // Ids start at 1 and are not reused after a removal, so an id kept elsewhere cannot match a
    // later alarm.
    const int id = m_nextId++;
    beginInsertRows({}, 0, 0);
    m_entries.prepend(Entry{id, sentence, m_clock()});
    endInsertRows();
    emit countChanged();
    return id;
}

void UnacknowledgedAlarms::acknowledge(int id)
{
    acknowledge(QList<int>{id});
}

void UnacknowledgedAlarms::acknowledge(const QList<int> &ids)
{
    QList<int> gone;
    // Runs from the last row upwards so a removal does not shift the rows still to be checked.
    // With ids 3, 2, 1 in rows 0 to 2 and 1 and 3 acknowledged, row 2 goes first, then row 0. Ids
    // that are no longer listed are ignored.
    for (qsizetype row = m_entries.size() - 1; row >= 0; --row) {
        if (!ids.contains(m_entries.at(row).id))
            continue;
        gone << m_entries.at(row).id;
        beginRemoveRows({}, int(row), int(row));
        m_entries.removeAt(row);
        endRemoveRows();
    }
    if (!gone.isEmpty()) {
        emit countChanged();
        emit acknowledged(gone);
    }
}

void UnacknowledgedAlarms::acknowledgeAll()
{
    if (m_entries.isEmpty())
        return;
    // The ids are copied before the list is cleared, because the signal at the end still has to
    // name them.
    QList<int> gone;
    for (const Entry &e : std::as_const(m_entries))
        gone << e.id;
    beginResetModel();
    m_entries.clear();
    endResetModel();
    emit countChanged();
    emit acknowledged(gone);
}

QList<int> UnacknowledgedAlarms::idsOf(const QString &sentence) const
{
    QList<int> ids;
    for (const Entry &e : m_entries)
        if (e.sentence == sentence)
            ids << e.id;
    return ids;
}

std::optional<UnacknowledgedAlarms::Entry> UnacknowledgedAlarms::oldest() const
{
    if (m_entries.isEmpty())
        return std::nullopt;
    return m_entries.last();
}
