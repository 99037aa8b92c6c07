/*
 * Keeps the open notifications in arrival order and shows the first of them as rows, up to a
 * capacity. m_items holds all of them and m_rows says how many have a row; the rest wait behind
 * without one. Whenever a row is freed or the capacity grows, fillRows() moves waiting items up.
 * One single-shot timer serves all items: schedule() aims it at the nearest deadline and has to
 * run after any change to the deadlines.
 */
#include "alarmnotificationmodel.h"

#include "notificationroom.h"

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
    return parent.isValid() ? 0 : shownCount();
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
        // A negative deadline marks an item under the pointer, whose lifetime is suspended.
        return item.deadline < 0;
    case AcknowledgeableRole:
        return !item.alarms.isEmpty();
    default:
        return {};
    }
}

QHash<int, QByteArray> AlarmNotificationModel::roleNames() const
{
    return {{IdRole, "notificationId"},
            {TitleRole, "title"},
            {BodyRole, "body"},
            {HoveredRole, "hovered"},
            {AcknowledgeableRole, "acknowledgeable"}};
}

void AlarmNotificationModel::setCapacity(int capacity)
{
    capacity = std::max(1, capacity);
    if (capacity == m_capacity)
        return;
    m_capacity = capacity;
    const int before = m_rows;
    // Shrinking takes rows away but keeps their items: going from 5 to 3 with five shown removes
    // rows 3 and 4, and those two wait again.
    if (m_rows > m_capacity) {
        beginRemoveRows({}, m_capacity, m_rows - 1);
        m_rows = m_capacity;
        endRemoveRows();
    }
    fillRows();
    emit capacityChanged();
    if (m_rows != before)
        emit countChanged();
}

void AlarmNotificationModel::fillRows()
{
    // Rows are only added here, at the end; with 5 items, 2 rows and capacity 3, row 2 is
    // inserted.
    const int rows = int(std::min<qsizetype>(m_items.size(), m_capacity));
    if (rows <= m_rows)
        return;
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

void AlarmNotificationModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // Deadlines already set are kept and are now measured against the new clock.
    schedule();
}

int AlarmNotificationModel::show(const QString &title, const QString &body, const QString &fullText,
                                 const QList<int> &alarms)
{
    const int id = m_nextId++;
    // The lifetime starts on arrival, not on display, so an item can expire while still waiting.
    // An empty fullText falls back to the body.
    m_items.append({id, title, body, fullText.isEmpty() ? body : fullText, m_clock() + LifetimeMs, alarms});
    fillRows();
    emit countChanged();
    schedule();
    return id;
}

int AlarmNotificationModel::indexOf(int id) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).id == id)
            return i;
    return -1;
}

void AlarmNotificationModel::removeItem(int at)
{
    // A waiting item has no row, so the view must not be told of its removal.
    if (at >= m_rows) {
        m_items.removeAt(at);
        return;
    }
    beginRemoveRows({}, at, at);
    m_items.removeAt(at);
    // The row count has to drop between the begin and end calls to match what the view is told;
    // fillRows() then announces the item moving up as a separate insertion.
    --m_rows;
    endRemoveRows();
    fillRows();
}

void AlarmNotificationModel::close(int id)
{
    const int at = indexOf(id);
    if (at < 0)
        return;
    removeItem(at);
    emit countChanged();
    schedule();
}

void AlarmNotificationModel::pointerEntered(int id)
{
    const int at = indexOf(id);
    if (at < 0 || at >= m_rows || m_items.at(at).deadline < 0)
        return;
    m_items[at].deadline = -1;
    emit dataChanged(index(at), index(at), {HoveredRole});
    schedule();
}

void AlarmNotificationModel::pointerLeft(int id)
{
    const int at = indexOf(id);
    // A leave without a matching enter must not prolong the lifetime.
    if (at < 0 || m_items.at(at).deadline >= 0)
        return;
    m_items[at].deadline = m_clock() + LifetimeMs;
    // A smaller capacity may have taken the row away while the pointer was over it.
    if (at < m_rows)
        emit dataChanged(index(at), index(at), {HoveredRole});
    schedule();
}

void AlarmNotificationModel::activate(int id)
{
    const int at = indexOf(id);
    if (at < 0)
        return;
    // Set before the signal, so a handler already finds the alarms belonging to the text. The
    // notification itself stays open.
    m_lastActivated = m_items.at(at).alarms;
    emit activated(m_items.at(at).fullText);
}

void AlarmNotificationModel::forgetAlarms(const QList<int> &alarms)
{
    // Ids are collected first because close() changes m_items, which must not happen during the
    // loop. Items that never stood for an alarm are skipped, so they are not mistaken for finished
    // ones.
    QList<int> done;
    for (Item &item : m_items) {
        if (item.alarms.isEmpty())
            continue;
        item.alarms.removeIf([&alarms](int a) { return alarms.contains(a); });
        if (item.alarms.isEmpty())
            done << item.id;
    }
    for (int id : std::as_const(done))
        close(id);
}

void AlarmNotificationModel::acknowledge(int id)
{
    const int at = indexOf(id);
    if (at < 0)
        return;
    // Copied, since close() destroys the item.
    const QList<int> alarms = m_items.at(at).alarms;
    close(id);
    if (!alarms.isEmpty())
        emit acknowledged(alarms);
}

void AlarmNotificationModel::activateHidden()
{
    if (hiddenCount() == 0)
        return;
    QStringList sentences;
    sentences.reserve(hiddenCount());
    m_lastActivated.clear();
    // Items from m_rows on are the waiting ones; their bodies become one line each and their
    // alarms one combined list.
    for (qsizetype i = m_rows; i < m_items.size(); ++i) {
        sentences << m_items.at(i).body;
        m_lastActivated << m_items.at(i).alarms;
    }
    emit activated(sentences.join(QLatin1Char('\n')));
}

void AlarmNotificationModel::expire()
{
    const qint64 now = m_clock();
    const auto due = [now](const Item &item) { return item.deadline >= 0 && item.deadline <= now; };
    const qsizetype before = m_items.size();
    // The waiting ones first, in one sweep: no view has rows for them, and a flood leaves thousands.
    m_items.erase(std::remove_if(m_items.begin() + m_rows, m_items.end(), due), m_items.end());
    // Runs backwards so that a removal does not shift rows still to be checked. Items moving up
    // meanwhile have survived the sweep above, so they are not due.
    for (int at = shownCount() - 1; at >= 0; --at)
        if (due(m_items.at(at)))
            removeItem(at);
    if (m_items.size() != before)
        emit countChanged();
    schedule();
}

qint64 AlarmNotificationModel::nextDeadlineIn() const
{
    qint64 next = -1;
    for (const Item &item : m_items)
        if (item.deadline >= 0 && (next < 0 || item.deadline < next))
            next = item.deadline;
    // -1 means nothing is running out; an overdue item gives 0, so the timer fires at once.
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

QVariantMap AlarmNotificationModel::roomBeside(qreal windowHeight, qreal left, qreal right,
                                               const QVariantList &dialogs)
{
    QList<QRectF> rects;
    rects.reserve(dialogs.size());
    for (const QVariant &d : dialogs)
        rects.append(d.toRectF());
    const NotificationRoom room = NotificationRoom::find(windowHeight, left, right, rects);
    return {{QStringLiteral("top"), room.top}, {QStringLiteral("height"), room.height}};
}
