/*
 * Turns a time-ordered stream of bed readings into alarms for one resident. Settings are parsed
 * leniently from the resident's JSON record, so a bad limit or rest period switches its check off
 * instead of failing. feed() sends an in-bed reading through the same rate tracker for heart and
 * breath, then runs the bed tracker; all append to one list and share the silence check. Durations
 * are differences between reading timestamps, so readings must arrive in time order.
 */
#include "alarmdecider.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Only real JSON numbers count: the string "80" gives nothing, while 79.5 rounds to 80. The 1e9
// cap keeps the result inside int.
std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::abs(d) > 1e9)
        return std::nullopt;
    return int(std::lround(d));
}

std::optional<Bounds> boundsOf(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const auto min = wholeNumber(object.value(QLatin1String("min")));
    const auto max = wholeNumber(object.value(QLatin1String("max")));
    if (!min || !max)
        return std::nullopt;
    return Bounds{*min, *max};
}

std::optional<QTime> timeOf(const QJsonValue &value)
{
    const QString text = value.toString();
    for (const auto *format : {"HH:mm", "H:mm", "HH:mm:ss"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

std::optional<RestPeriod> periodOf(const QJsonObject &customer, QLatin1String beginKey, QLatin1String endKey)
{
    const auto begin = timeOf(customer.value(beginKey));
    const auto end = timeOf(customer.value(endKey));
    // Equal times must be refused here: occurrenceStart() would take them as a period crossing
    // midnight and match the whole day.
    if (!begin || !end || *begin == *end)
        return std::nullopt;
    return RestPeriod{*begin, *end};
}

// An alarm not raised yet is due at once; a repeat of 0 never makes it due again. The product is
// 64-bit because minutes may be as large as 1e9.
bool due(const QDateTime &last, int repeatMinutes, const QDateTime &at)
{
    return !last.isValid() || (repeatMinutes > 0 && last.secsTo(at) >= qint64(repeatMinutes) * 60);
}

} // namespace

std::optional<QDateTime> RestPeriod::occurrenceStart(const QDateTime &at) const
{
    // Built in the reading's own time representation: a fixed offset stays cheap to compare.
    auto on = [&at](const QDate &date, const QTime &time) {
        return QDateTime(date, time, at.timeSpec(),
                         at.timeSpec() == Qt::OffsetFromUTC ? at.offsetFromUtc() : 0);
    };
    const QDate date = at.date();
    const QTime t = at.time();
    if (begin < end) {
        if (t >= begin && t < end)
            return on(date, begin);
        return std::nullopt;
    }
    // The period crosses midnight. For 22:00 to 06:00, a reading at 23:00 belongs to today's
    // 22:00, one at 02:00 to yesterday's, and one at 06:00 to none, as the end is exclusive.
    if (t >= begin)
        return on(date, begin);
    if (t < end)
        return on(date.addDays(-1), begin);
    return std::nullopt;
}

AlarmSettings AlarmSettings::fromCustomer(const QJsonObject &customer)
{
    AlarmSettings s;
    s.heartRate = boundsOf(customer.value(QLatin1String("heartRateLimit")));
    s.breathRate = boundsOf(customer.value(QLatin1String("breathLimit")));
    // A missing or negative delay becomes 0, which allows the alarm on the first reading beyond
    // the limit.
    s.heartDelayS = std::max(0, wholeNumber(customer.value(QLatin1String("heartInterval"))).value_or(0));
    s.breathDelayS = std::max(0, wholeNumber(customer.value(QLatin1String("breathInterval"))).value_or(0));
    s.leaveBedDelay = boundsOf(customer.value(QLatin1String("leaveBedLimit")));
    s.leaveBedRepeat = boundsOf(customer.value(QLatin1String("leaveBedInterval")));
    s.noon = periodOf(customer, QLatin1String("noonSleepBeginTime"), QLatin1String("noonSleepEndTime"));
    s.night = periodOf(customer, QLatin1String("nightSleepBeginTime"), QLatin1String("nightSleepEndTime"));
    return s;
}

QString alarmMessage(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::HeartHigh:
        return QStringLiteral("心率过高");
    case AlarmKind::HeartLow:
        return QStringLiteral("心率过低");
    case AlarmKind::BreathHigh:
        return QStringLiteral("呼吸过快");
    case AlarmKind::BreathLow:
        return QStringLiteral("呼吸过慢");
    case AlarmKind::OutOfBedTimeout:
        return QStringLiteral("离床超时");
    case AlarmKind::OutOfBedTooLong:
        return QStringLiteral("离床过久");
    }
    return {};
}

QList<AlarmKind> AlarmDecider::feed(const Reading &reading)
{
    QList<AlarmKind> raised;
    if (!reading.online)
        return raised;
    if (reading.inBed) {
        trackVital(m_heart, reading.heartRate, m_settings.heartRate, m_settings.heartDelayS,
                   AlarmKind::HeartHigh, AlarmKind::HeartLow, reading.at, raised);
        trackVital(m_breath, reading.breathRate, m_settings.breathRate, m_settings.breathDelayS,
                   AlarmKind::BreathHigh, AlarmKind::BreathLow, reading.at, raised);
    } else {
        m_heart = {};
        m_breath = {};
    }
    trackBed(reading, raised);
    return raised;
}

void AlarmDecider::trackVital(Episode &episode, int value, const std::optional<Bounds> &limits, int delayS,
                              AlarmKind high, AlarmKind low, const QDateTime &at, QList<AlarmKind> &raised)
{
    if (value <= 0 || !limits)
        return;
    // A rate equal to a limit is still within range. Any change of direction, even straight from
    // too high to too low, restarts the delay. With max 100 and a delay of 10 s, 104 first seen at
    // 12:00:00 can be raised from 12:00:10 on.
    const int direction = value > limits->max ? 1 : value < limits->min ? -1 : 0;
    if (direction != episode.direction)
        episode = Episode{direction, at, false};
    // Returning while silenced leaves raised unset, so an episode that outlasts the silence still
    // gets its alarm.
    if (direction == 0 || episode.raised || episode.since.secsTo(at) < delayS || silenced(at))
        return;
    episode.raised = true;
    raised.append(direction > 0 ? high : low);
}

std::optional<QDateTime> AlarmDecider::restPeriodStart(const QDateTime &at) const
{
    // Where noon and night overlap, the earlier start wins, so the count does not begin afresh
    // when the second period starts.
    std::optional<QDateTime> start;
    for (const auto &period : {m_settings.noon, m_settings.night}) {
        if (!period)
            continue;
        const auto s = period->occurrenceStart(at);
        if (s && (!start || *s < *start))
            start = s;
    }
    return start;
}

void AlarmDecider::trackBed(const Reading &reading, QList<AlarmKind> &raised)
{
    const QDateTime &at = reading.at;
    if (reading.inBed) {
        m_outSince = {};
        m_period = {};
        m_lastTimeout = {};
        m_lastTooLong = {};
        m_bedStatus = 0;
        return;
    }
    if (!m_outSince.isValid())
        m_outSince = at;
    // Done before the rest-period check, so the status can also reach 2 outside rest periods.
    updateBedStatus(at);

    const auto &delay = m_settings.leaveBedDelay;
    const auto periodStart = restPeriodStart(at);
    if (!delay || !periodStart) {
        m_period = {};
        m_lastTimeout = {};
        m_lastTooLong = {};
        return;
    }
    if (*periodStart != m_period) {
        m_period = *periodStart;
        m_lastTimeout = {};
        m_lastTooLong = {};
    }
    // Only time inside the period counts: out since 21:30 with a night from 22:00 gives 20 minutes
    // at 22:20. With delays of 10 and 30 minutes that is a timeout; from 22:30 on the too-long
    // branch takes over and timeouts stop.
    const qint64 outS = std::max(m_outSince, m_period).secsTo(at);
    const Bounds repeat = m_settings.leaveBedRepeat.value_or(Bounds{});
    if (outS >= qint64(delay->max) * 60) {
        if (due(m_lastTooLong, repeat.max, at) && !silenced(at)) {
            m_lastTooLong = at;
            raised.append(AlarmKind::OutOfBedTooLong);
        }
    } else if (outS >= qint64(delay->min) * 60) {
        if (due(m_lastTimeout, repeat.min, at) && !silenced(at)) {
            m_lastTimeout = at;
            raised.append(AlarmKind::OutOfBedTimeout);
        }
    }
}

void AlarmDecider::updateBedStatus(const QDateTime &at)
{
    const auto &delay = m_settings.leaveBedDelay;
    const bool tooLong = delay && m_outSince.secsTo(at) >= qint64(delay->max) * 60;
    m_bedStatus = tooLong ? 2 : 1;
}

// Raises nothing itself. The status is computed at once so that it can be read before the first
// reading, and trackBed() keeps this start because m_outSince is already valid.
void AlarmDecider::setOutOfBedSince(const QDateTime &since, const QDateTime &now)
{
    m_outSince = since;
    updateBedStatus(now);
}

std::optional<QDateTime> AlarmDecider::outOfBedSince() const
{
    if (!m_outSince.isValid())
        return std::nullopt;
    return m_outSince;
}

} // namespace sim
