/*
 * Simulates the bed devices of the residents in a store and emits their readings as JSON messages.
 * A timer, or a direct call to tick(), picks residents from m_order; read() then advances the
 * resident's track, feeds the outcome to its alarm decider and pushes one message, or one per
 * alarm. m_tracks and m_order must hold the same ids, which sync() ensures, so it has to run after
 * inserts and deletes in the store. Starting states come from a hash of seed and id, later changes
 * from the shared generator m_rng, so their course depends on the order of calls.
 */
#include "livefeed.h"

#include "stablehash.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

/// Readings are taken in batches every 5 to 50 ms: short ticks keep big bursts small, long ones keep an
/// idle demo server from waking up hundreds of times a second.
constexpr int MinTickMs = 5;
constexpr int MaxTickMs = 50;
/// Readings per tick aimed at when choosing the tick length.
constexpr double ReadingsPerTick = 200;
/// Most readings taken in one timer tick; a deficit beyond it is dropped rather than caught up.
constexpr int MaxBatch = 2000;

constexpr double HourS = 3600;

// The value depends on nothing but its arguments, so a resident starts the same way whatever the
// order of creation. The purpose must stay below 256 to keep clear of the id bits.
double draw(quint32 seed, ResidentId id, quint64 purpose)
{
    return unitInterval(mix64((quint64(seed) << 32) ^ (quint64(id) << 8) ^ purpose));
}

} // namespace

LiveFeed::LiveFeed(const ResidentStore &store, const Config &config, Clock clock, QObject *parent)
    : QObject(parent), m_store(store), m_config(config),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_rng(config.seed ^ 0x5eed1ee5u)
{
    connect(&m_timer, &QTimer::timeout, this, &LiveFeed::onTimer);
    sync();
}

QDateTime LiveFeed::now() const
{
    // Local times cost a time-zone lookup on every conversion; the same moment with a fixed offset
    // does not, and still reads as the local wall clock.
    const QDateTime t = m_clock();
    return t.timeSpec() == Qt::LocalTime ? t.toOffsetFromUtc(t.offsetFromUtc()) : t;
}

void LiveFeed::start()
{
    if (m_config.rate <= 0 && m_config.intervalMs <= 0)
        return;
    // 100 residents at 2000 ms make 50 readings per second; 200 per tick would then need 4000 ms,
    // which is clamped to 50. The floor of 1.0 avoids a division by zero when there are no
    // residents.
    const double perSecond =
        m_config.rate > 0 ? m_config.rate : 1000.0 * double(m_order.size()) / double(m_config.intervalMs);
    const int tick =
        std::clamp(int(1000.0 * ReadingsPerTick / std::max(perSecond, 1.0)), MinTickMs, MaxTickMs);
    m_timer.setTimerType(tick < 20 ? Qt::PreciseTimer : Qt::CoarseTimer);
    m_elapsed.start();
    m_timer.start(tick);
}

LiveFeed::Track LiveFeed::newTrack(ResidentId id, const QJsonObject &record, const QDateTime &now) const
{
    const quint32 seed = m_config.seed;
    Track t;
    t.decider.setSettings(AlarmSettings::fromCustomer(record));
    t.online = draw(seed, id, 1) >= 0.12;
    t.inBed = draw(seed, id, 2) >= 0.22;
    // Both calls return the same number, so the shares are about 50 % for 0, 35 % for 1 and 15 %
    // for 3.
    t.motion = draw(seed, id, 3) < 0.5 ? 0 : draw(seed, id, 3) < 0.85 ? 1 : 3;
    t.heartBase = 58 + draw(seed, id, 4) * 30;
    t.breathBase = 13 + draw(seed, id, 5) * 7;
    t.heart = t.heartBase;
    t.breath = t.breathBase;
    t.lastAt = now;
    if (!t.online)
        t.offlineUntil = now.addSecs(qint64(300 + draw(seed, id, 6) * 3000));
    if (!t.inBed) {
        t.decider.setOutOfBedSince(now.addSecs(-qint64(draw(seed, id, 7) * 50 * 60)), now);
        t.returnAt = now.addSecs(qint64(60 + draw(seed, id, 8) * 30 * 60));
    }
    if (t.online && t.inBed) {
        t.reportedHeart = int(std::lround(t.heart));
        t.reportedBreath = int(std::lround(t.breath));
        t.reportedMotion = t.motion;
    }
    return t;
}

void LiveFeed::sync()
{
    const QDateTime now = this->now();
    const QList<ResidentId> ids = m_store.ids();
    QHash<ResidentId, Track> tracks;
    tracks.reserve(ids.size());
    for (const ResidentId id : ids) {
        // Known residents keep their track, with running episodes and silence; tracks of deleted
        // ids are dropped with the old map.
        auto it = m_tracks.find(id);
        if (it != m_tracks.end())
            tracks.insert(id, std::move(*it));
        else
            tracks.insert(id, newTrack(id, *m_store.find(id), now));
    }
    m_tracks = std::move(tracks);
    m_order = ids;
    if (m_next >= m_order.size())
        m_next = 0;
}

void LiveFeed::residentChanged(ResidentId id)
{
    const auto it = m_tracks.find(id);
    const QJsonObject *record = m_store.find(id);
    // Only the settings are replaced: episodes, out-of-bed start and silence go on, and the new
    // limits apply from the next reading.
    if (it != m_tracks.end() && record)
        it->decider.setSettings(AlarmSettings::fromCustomer(*record));
}

QJsonObject LiveFeed::liveFields(ResidentId id) const
{
    const auto it = m_tracks.constFind(id);
    if (it == m_tracks.constEnd())
        return {};
    return QJsonObject{
        {QStringLiteral("bedAlarmStatus"), it->decider.bedAlarmStatus()},
        {QStringLiteral("networkStatus"), it->online ? QStringLiteral("online") : QStringLiteral("offline")},
        {QStringLiteral("monitor"), QJsonObject{{QStringLiteral("heartRate"), it->reportedHeart},
                                                {QStringLiteral("breathRate"), it->reportedBreath},
                                                {QStringLiteral("motionStatus"), it->reportedMotion}}},
    };
}

void LiveFeed::onTimer()
{
    const double elapsedMs = double(m_elapsed.nsecsElapsed()) / 1e6;
    m_elapsed.restart();
    const double perMs =
        m_config.rate > 0 ? m_config.rate / 1000.0 : double(m_order.size()) / double(m_config.intervalMs);
    // The fraction left over is carried on: at 0.05 readings per ms a 50 ms tick earns 2.5, takes
    // 2 and leaves 0.5, so the next such tick takes 3.
    m_credit += elapsedMs * perMs;
    int n = int(m_credit);
    if (n > MaxBatch) {
        n = MaxBatch;
        m_credit = 0;
    } else {
        m_credit -= n;
    }
    if (m_order.isEmpty())
        return;
    // A batch shares one moment. If it wraps round to the same resident again, dt is 0 and
    // happens() cannot return true.
    const QDateTime now = this->now();
    for (int i = 0; i < n; ++i) {
        const ResidentId id = m_order.at(m_next);
        m_next = (m_next + 1) % m_order.size();
        read(id, m_tracks[id], now);
    }
}

void LiveFeed::tick(int rounds)
{
    for (int r = 0; r < rounds; ++r) {
        const QDateTime now = this->now();
        for (const ResidentId id : std::as_const(m_order))
            read(id, m_tracks[id], now);
    }
}

// Chance that an event with mean spacing meanS falls into a step of dtS, which keeps event rates
// independent of the reading interval: a mean of 40 s and a step of 2 s give 1 - exp(-0.05), about
// 4.9 %.
bool LiveFeed::happens(double meanS, double dtS)
{
    return m_rng.generateDouble() < 1.0 - std::exp(-dtS / meanS);
}

// u1 is kept above 0 because its logarithm would be infinite there; the floor limits results to
// about 7.4 either way.
double LiveFeed::gaussian()
{
    // Box-Muller: the same numbers on every platform, unlike std::normal_distribution.
    const double u1 = std::max(m_rng.generateDouble(), 1e-12);
    const double u2 = m_rng.generateDouble();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// t refers into m_tracks, so slots run directly by the signals emitted from here must not call
// sync(), which replaces that map.
void LiveFeed::read(ResidentId id, Track &t, const QDateTime &now)
{
    // A clock set back counts as no time, and a long gap as at most 10 minutes.
    const double dt = std::clamp(double(t.lastAt.msecsTo(now)) / 1000.0, 0.0, 600.0);
    t.lastAt = now;

    if (t.online) {
        if (happens(12 * HourS, dt)) {
            t.online = false;
            t.offlineUntil = now.addSecs(300 + m_rng.bounded(2400));
        }
    } else if (now >= t.offlineUntil) {
        t.online = true;
    }

    if (t.online) {
        if (t.inBed) {
            if (happens(2 * HourS, dt)) {
                t.inBed = false;
                // Squaring u favours short absences: 0.5 gives 795 s, about 13 minutes, while the
                // upper end is near 47 minutes.
                const double u = m_rng.generateDouble();
                t.returnAt = now.addSecs(qint64(120 + u * u * 45 * 60)); // mostly short, sometimes long
            }
        } else if (now >= t.returnAt) {
            t.inBed = true;
            t.motion = 2; // the device settles on the returning sleeper
        }
    }

    // An excursion shifts the target of one rate for 20 to 149 s. A base heart rate of 58 to 88
    // then aims at 123 to 153, or at 26 to 56, before the clamp below.
    if (t.inBed && now >= t.excursionUntil) {
        t.heartShift = 0;
        t.breathShift = 0;
        if (happens(3 * HourS, dt)) {
            t.excursionUntil = now.addSecs(20 + m_rng.bounded(130));
            switch (m_rng.bounded(4)) {
            case 0:
                t.heartShift = 65;
                break;
            case 1:
                t.heartShift = -32;
                break;
            case 2:
                t.breathShift = 28;
                break;
            default:
                t.breathShift = -9;
                break;
            }
        }
    }
    // The rate closes 60 % of its gap to the target for dt = 2; the cap at 1 stops steps longer
    // than about 3.3 s from overshooting. Noise scales with the square root of dt, as in a random
    // walk.
    const double pull = std::min(1.0, 0.3 * dt);
    t.heart += (t.heartBase + t.heartShift - t.heart) * pull + gaussian() * std::sqrt(dt);
    t.breath += (t.breathBase + t.breathShift - t.breath) * pull + gaussian() * 0.4 * std::sqrt(dt);
    t.heart = std::clamp(t.heart, 30.0, 190.0);
    t.breath = std::clamp(t.breath, 5.0, 50.0);
    if (happens(40, dt)) {
        const double u = m_rng.generateDouble();
        t.motion = u < 0.5 ? 0 : u < 0.85 ? 1 : u < 0.97 ? 3 : 2;
    }

    int heart = 0;
    int breath = 0;
    int motion = 0;
    if (t.online && t.inBed && m_rng.bounded(40) != 0) { // now and then a reading of zeros
        heart = int(std::lround(t.heart));
        breath = int(std::lround(t.breath));
        motion = t.motion;
    }
    t.reportedHeart = heart;
    t.reportedBreath = breath;
    t.reportedMotion = motion;

    // The decider sees the reported values, so alarms agree with what is pushed. While in bed, a
    // zero rate leaves its heart and breath episodes as they are.
    const QList<AlarmKind> alarms = t.decider.feed(Reading{now, t.online, t.inBed, heart, breath});
    QString network = t.online ? QStringLiteral("online") : QStringLiteral("offline");
    if (t.online && m_rng.bounded(60) == 0)
        network.clear(); // an empty status, which must not count as offline
    // Two alarms from one reading make two messages with the same values and different texts.
    if (alarms.isEmpty()) {
        push(id, t, network, false, QString());
    } else {
        for (const AlarmKind kind : alarms) {
            const QString text = alarmMessage(kind);
            emit alarm(id, text, now);
            push(id, t, network, true, text);
        }
    }
}

// Bypasses the decider, so it works during a silence and alters no episode; the message carries
// the last reported values.
bool LiveFeed::raiseAlarm(ResidentId id, const QString &message)
{
    const auto it = m_tracks.find(id);
    if (it == m_tracks.end())
        return false;
    emit alarm(id, message, now());
    push(id, *it, it->online ? QStringLiteral("online") : QStringLiteral("offline"), true, message);
    return true;
}

bool LiveFeed::silence(ResidentId id, const QDateTime &until)
{
    const auto it = m_tracks.find(id);
    if (it == m_tracks.end())
        return false;
    // The same moment in a fixed offset, so that comparing it with readings needs no time-zone
    // lookup.
    it->decider.silenceUntil(until.toOffsetFromUtc(until.offsetFromUtc()));
    return true;
}

void LiveFeed::push(ResidentId id, const Track &track, const QString &networkStatus, bool isAlarm,
                    const QString &alarmText)
{
    const QJsonObject *record = m_store.find(id);
    // A resident already deleted from the store but still tracked sends nothing and is not
    // counted.
    if (!record)
        return;
    const QJsonObject customer{
        {QStringLiteral("id"), double(id)},
        {QStringLiteral("name"), record->value(QLatin1String("name"))},
        {QStringLiteral("roomCode"), record->value(QLatin1String("roomCode"))},
        {QStringLiteral("bedCode"), record->value(QLatin1String("bedCode"))},
        {QStringLiteral("deviceCode"), record->value(QLatin1String("deviceCode"))},
        {QStringLiteral("bedAlarmStatus"), track.decider.bedAlarmStatus()},
    };
    const QJsonObject message{
        {QStringLiteral("customer"), customer},
        {QStringLiteral("networkStatus"), networkStatus},
        {QStringLiteral("heartRate"), track.reportedHeart},
        {QStringLiteral("breathRate"), track.reportedBreath},
        {QStringLiteral("motionStatus"), track.reportedMotion},
        {QStringLiteral("isAlarm"), isAlarm},
        {QStringLiteral("message"), alarmText},
    };
    ++m_pushed;
    emit this->message(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    // A number is drawn here only with garbage on, so switching the option changes the later
    // course for the same seed.
    if (m_config.garbage && m_rng.bounded(25) == 0)
        pushGarbage();
}

void LiveFeed::pushGarbage()
{
    // The samples cover cut-off or non-JSON text, JSON that is not an object, and objects with
    // missing or wrongly typed fields.
    static const char *const samples[] = {
        "{\"customer\": {\"id\": 1, \"name\": ",
        "not json at all",
        "[]",
        "null",
        "\"text\"",
        "{\"heartRate\": 80, \"breathRate\": 16, \"isAlarm\": true, \"message\": \"无人报警\"}",
        "{\"customer\": null, \"heartRate\": 80}",
        "{\"customer\": \"1\", \"heartRate\": 80}",
        "{\"customer\": {\"id\": -1}, \"heartRate\": \"fast\", \"breathRate\": [], \"motionStatus\": {}}",
    };
    ++m_pushed;
    emit message(QString::fromUtf8(samples[m_rng.bounded(int(std::size(samples)))]));
}

} // namespace sim
