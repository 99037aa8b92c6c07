/*
 * Keeps the page's records and cards side by side, merges live messages into them and passes the
 * differences to the views in batches. applyStatus() compares the old card with a rebuilt one and
 * hands the differing roles to markChanged(), which collects them as bits on the row and starts
 * one of two single-shot timers. When a timer fires, announce() turns the bits back into a role
 * list for dataChanged. Ageing figures take the same path: checkStale() marks rows, then sets a
 * third timer for the next row due. setRecords() drops all pending work, because waiting row
 * numbers mean nothing on a new page.
 */
#include "residentcardmodel.h"

#include "monitoringtexts.h"
#include "statusmerge.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcCards, "mattress.board.cards")

namespace {

/// The roles whose value differs between two cards, as role bits.
quint32 changedRoles(const ResidentCard &a, const ResidentCard &b)
{
    using R = ResidentCardModel;
    // Numbered as in roleBit(): RecordRole is bit 0, NameRole bit 2, InBedRole bit 6,
    // UpdatedTextRole bit 13. The roles must stay consecutive and within 32 for this to fit a
    // quint32.
    const auto bit = [](R::Role role) { return 1u << (role - R::RecordRole); };
    quint32 roles = 0;
    if (a.name != b.name)
        roles |= bit(R::NameRole);
    if (a.sexText != b.sexText)
        roles |= bit(R::SexTextRole);
    if (a.motionText != b.motionText)
        roles |= bit(R::MotionTextRole);
    if (a.placeText != b.placeText)
        roles |= bit(R::PlaceTextRole);
    if (a.inBed != b.inBed)
        roles |= bit(R::InBedRole);
    if (a.heartText != b.heartText)
        roles |= bit(R::HeartTextRole);
    if (a.breathText != b.breathText)
        roles |= bit(R::BreathTextRole);
    if (a.bandColor != b.bandColor)
        roles |= bit(R::BandColorRole);
    if (a.networkText != b.networkText)
        roles |= bit(R::NetworkTextRole);
    if (a.stateText != b.stateText)
        roles |= bit(R::StateTextRole);
    // The record and the two stale roles do not come from the card, so the caller adds their bits
    // itself.
    return roles;
}

} // namespace

ResidentCardModel::ResidentCardModel(QObject *parent)
    : QAbstractListModel(parent), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // Single-shot timers run only after something was marked, so an idle board is not woken. The
    // stale timer gets its interval in scheduleStaleCheck().
    m_frame.setSingleShot(true);
    m_frame.setInterval(FrameMs);
    connect(&m_frame, &QTimer::timeout, this, &ResidentCardModel::flushStateChanges);
    m_readings.setSingleShot(true);
    m_readings.setInterval(ReadingsMs);
    connect(&m_readings, &QTimer::timeout, this, &ResidentCardModel::flush);
    m_staleTimer.setSingleShot(true);
    connect(&m_staleTimer, &QTimer::timeout, this, &ResidentCardModel::checkStale);
}

int ResidentCardModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a card, and cards have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ResidentCardModel::data(const QModelIndex &index, int role) const
{
    // Turns away indexes of other models and rows out of range, so the at() below cannot go past
    // the end.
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
    case StaleRole:
        return row.stale;
    case UpdatedTextRole:
        return row.stale
                   ? MonitoringTexts::UpdatedAt.arg(
                         QDateTime::fromMSecsSinceEpoch(row.figuresAt).toString(QStringLiteral("HH:mm:ss")))
                   : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ResidentCardModel::roleNames() const
{
    return {{RecordRole, "record"},
            {IdRole, "recordId"},
            {NameRole, "name"},
            {SexTextRole, "sexText"},
            {MotionTextRole, "motionText"},
            {PlaceTextRole, "placeText"},
            {InBedRole, "inBed"},
            {HeartTextRole, "heartText"},
            {BreathTextRole, "breathText"},
            {BandColorRole, "bandColor"},
            {NetworkTextRole, "networkText"},
            {StateTextRole, "stateText"},
            {StaleRole, "stale"},
            {UpdatedTextRole, "updatedText"}};
}

void ResidentCardModel::setRecords(const QJsonArray &records, int maxRows)
{
    // Taken before the rows are replaced, so countChanged goes out only when the number of cards
    // really differs.
    const int before = count();
    qsizetype shown = records.size();
    if (maxRows > 0 && shown > maxRows) {
        // A page larger than asked for would build a card per record, however many the service sends.
        qCWarning(lcCards) << "page reply holds" << shown << "records for a page of" << maxRows
                           << "; showing the first" << maxRows;
        shown = maxRows;
    }
    const qint64 now = m_clock();
    beginResetModel();
    m_rows.clear();
    // These row numbers and the two running timers belong to the old cards. The reset makes views
    // read everything again, so nothing pending is lost.
    m_dirtyRows.clear();
    m_frame.stop();
    m_readings.stop();
    m_rows.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i) {
        // An entry that is not an object becomes an empty record but still takes a row, so row
        // numbers keep matching the reply's order.
        Customer customer(records.at(i).toObject());
        ResidentCard card = ResidentCard::from(customer);
        Customer::IdKey id = Customer::idKey(customer.id());
        // The load time counts as the moment the rates were written: a new card starts fresh, with
        // no roles pending.
        m_rows.append({std::move(customer), std::move(card), std::move(id), now});
    }
    endResetModel();
    if (before != count())
        emit countChanged();
    // Also stops the stale timer left over from the previous page, which was not stopped above.
    scheduleStaleCheck(now);
}

QVariantMap ResidentCardModel::record(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_rows.at(row).customer.json().toVariantMap();
}

int ResidentCardModel::applyStatus(const StatusMessage &message)
{
    // Built by the same idKey() as the keys stored in setRecords(), so the two can be compared
    // directly.
    const Customer::IdKey id = Customer::idKey(message.customer.value(QLatin1String("id")));
    int matched = 0;
    qint64 now = 0;
    bool reschedule = false;
    // No early exit: the same resident may hold more than one card, and each of them is updated
    // and counted.
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (!(row.id == id))
            continue;
        ++matched;
        if (matched == 1)
            now = m_clock();
        // Works on the row's own record, so data() and record() see the new values before any view
        // is told.
        const StatusMerge::Outcome outcome = StatusMerge::apply(row.customer.json(), message);
        quint32 roles = 0;
        if (outcome.changed) {
            ResidentCard card = ResidentCard::from(row.customer);
            // RecordRole is added even when the card looks the same, since a field may have
            // changed that the card does not show.
            roles = changedRoles(row.card, card) | roleBit(RecordRole);
            row.card = std::move(card);
        }
        // Independent of outcome.changed: a repeated rate of 72 leaves the record alone but still
        // restarts its age.
        if (outcome.figures)
            row.figuresAt = now;
        // Must follow the new card and the new time, as it reads both. A stale card that receives
        // a rate becomes fresh here, and a resident returning to bed with old figures turns stale
        // at once.
        const bool stale = staleNow(row, now);
        if (stale != row.stale) {
            row.stale = stale;
            roles |= roleBit(StaleRole) | roleBit(UpdatedTextRole);
        }
        // A resident back in bed may carry figures that turn stale before anything the timer waits for.
        if (roles & roleBit(InBedRole))
            reschedule = true;
        if (roles)
            markChanged(i, roles);
    }
    // A running timer is otherwise left alone. If fresh figures made it too early, checkStale()
    // finds nothing to mark and sets it again, which saves a scan of all rows per message.
    if (matched && m_staleAfterSeconds > 0 && (reschedule || !m_staleTimer.isActive()))
        scheduleStaleCheck(now);
    return matched;
}

void ResidentCardModel::markChanged(int row, quint32 roles)
{
    Row &r = m_rows[row];
    // Listed on the first pending bit only; later merges just add bits, so several readings end in
    // one signal.
    if (r.pendingRoles == 0)
        m_dirtyRows.append(row);
    r.pendingRoles |= roles;
    if (roles & StateRoles) {
        if (!m_frame.isActive())
            m_frame.start();
    } else if (!m_readings.isActive()) {
        // Started by the first reading and not pushed back by later ones: figures wait 100 ms at most.
        m_readings.start();
    }
}

void ResidentCardModel::announce(int row)
{
    // A view told of an earlier card may have replaced the page meanwhile.
    if (row >= m_rows.size())
        return;
    // Cleared before the signal, so a change merged by a view while it reacts counts as new and is
    // listed again.
    const quint32 bits = std::exchange(m_rows[row].pendingRoles, 0);
    if (!bits)
        return;
    QList<int> roles;
    // Walks the enum from first to last. A role added after UpdatedTextRole would never be
    // announced unless this bound moves with it.
    for (int role = RecordRole; role <= UpdatedTextRole; ++role) {
        if (bits & roleBit(Role(role)))
            roles.append(role);
    }
    const QModelIndex at = index(row);
    emit dataChanged(at, at, roles);
}

void ResidentCardModel::flushStateChanges()
{
    // Taken first: a view reacting to one card must not see the list change under it.
    const QList<int> dirty = std::exchange(m_dirtyRows, {});
    QList<int> urgent;
    for (int row : dirty) {
        if (row >= m_rows.size())
            continue;
        if (m_rows.at(row).pendingRoles & StateRoles)
            urgent.append(row);
        else
            m_dirtyRows.append(row);
    }
    // Rows put back need a running timer. This is settled before the first signal, so view code
    // finds the list and the timers consistent.
    if (!m_dirtyRows.isEmpty() && !m_readings.isActive())
        m_readings.start();
    for (int row : std::as_const(urgent))
        announce(row);
}

void ResidentCardModel::flush()
{
    // Everything pending goes out now, state changes included, so neither timer has work left.
    m_frame.stop();
    m_readings.stop();
    // Taken first: a view reacting to one card must not see the list change under it.
    const QList<int> dirty = std::exchange(m_dirtyRows, {});
    for (int row : dirty)
        announce(row);
}

void ResidentCardModel::setClock(Clock clock)
{
    // Times already stored in the rows are not converted; they are compared with the new clock as
    // they stand.
    m_clock = std::move(clock);
}

void ResidentCardModel::setStaleAfterSeconds(int seconds)
{
    seconds = std::max(0, seconds);
    if (seconds == m_staleAfterSeconds)
        return;
    m_staleAfterSeconds = seconds;
    // Applies the new threshold at once. With 0 no row counts as stale, so this also withdraws
    // existing marks.
    checkStale();
}

// The threshold itself counts as stale: with 60 seconds, figures written at 1000 ms turn stale at
// 61000 ms. The product is taken in 64 bits so that a large threshold does not overflow.
bool ResidentCardModel::staleNow(const Row &row, qint64 now) const
{
    // Only figures on screen can mislead: out of bed the card shows none.
    return m_staleAfterSeconds > 0 && row.card.inBed &&
           now - row.figuresAt >= qint64(m_staleAfterSeconds) * 1000;
}

void ResidentCardModel::checkStale()
{
    const qint64 now = m_clock();
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        const bool stale = staleNow(row, now);
        if (stale == row.stale)
            continue;
        row.stale = stale;
        markChanged(i, roleBit(StaleRole) | roleBit(UpdatedTextRole));
    }
    scheduleStaleCheck(now);
}

void ResidentCardModel::scheduleStaleCheck(qint64 now)
{
    m_staleTimer.stop();
    if (m_staleAfterSeconds <= 0)
        return;
    const qint64 after = qint64(m_staleAfterSeconds) * 1000;
    qint64 next = std::numeric_limits<qint64>::max();
    for (const Row &row : std::as_const(m_rows)) {
        // Rows out of bed or already stale have no moment to wait for. With a threshold of 60
        // seconds and figures from 1000 and 5000 ms, next is 61000; at 20000 the timer is set to
        // 41000 ms.
        if (row.card.inBed && !row.stale)
            next = std::min(next, row.figuresAt + after);
    }
    if (next == std::numeric_limits<qint64>::max())
        return;
    // Never a busy loop, even if the clock stands still or runs backwards.
    m_staleTimer.start(int(std::clamp<qint64>(next - now, 1, after)));
}
