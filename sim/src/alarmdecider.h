#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace sim {

/// @brief A pair of whole numbers as the resident record carries them ({"max", "min"}).
struct Bounds
{
    int min = 0;
    int max = 0;
};

/// @brief A daily rest period; it runs past midnight when it ends before it begins.
struct RestPeriod
{
    QTime begin;
    QTime end;

    /// Start of the occurrence of this period that contains @p at, if any.
    std::optional<QDateTime> occurrenceStart(const QDateTime &at) const;
};

/// @brief The thresholds and delays of one resident that alarms are decided by.
struct AlarmSettings
{
    std::optional<Bounds> heartRate;      ///< beats per minute
    std::optional<Bounds> breathRate;     ///< breaths per minute
    int heartDelayS = 0;                  ///< heart rate must stay beyond a limit this long
    int breathDelayS = 0;                 ///< breathing rate must stay beyond a limit this long
    std::optional<Bounds> leaveBedDelay;  ///< minutes out of bed: min = "timeout", max = "too long"
    std::optional<Bounds> leaveBedRepeat; ///< minutes between repeated out-of-bed alarms (0: once)
    std::optional<RestPeriod> noon;
    std::optional<RestPeriod> night;

    /// Reads heartRateLimit, breathLimit, heartInterval, breathInterval, leaveBedLimit, leaveBedInterval
    /// and the four rest times; whatever is missing or malformed is left out (no alarm of that kind).
    static AlarmSettings fromCustomer(const QJsonObject &customer);
};

/// @brief One reading of a bed device.
struct Reading
{
    QDateTime at;
    bool online = true;
    bool inBed = true;
    int heartRate = 0; ///< 0: no reading
    int breathRate = 0;
};

enum class AlarmKind
{
    HeartHigh,
    HeartLow,
    BreathHigh,
    BreathLow,
    OutOfBedTimeout,
    OutOfBedTooLong
};

/// The alarm's wording as the operator reads and hears it ("心率过高").
QString alarmMessage(AlarmKind kind);

/**
 * @brief Decides one resident's alarms from a stream of readings; time comes only from the readings.
 *
 * Heart and breathing rate: a rate beyond a limit for at least the resident's delay raises one alarm per
 * episode; a reading of 0 neither starts nor ends an episode; leaving the bed or going offline ends it.
 * Out of bed during a rest period: after leaveBedDelay.min minutes "离床超时", after leaveBedDelay.max
 * "离床过久", each repeated every leaveBedRepeat.min / .max minutes while it lasts; only the time inside
 * the current rest period counts. Offline readings change nothing. Alarms are held back while silenced.
 */
class AlarmDecider
{
  public:
    explicit AlarmDecider(const AlarmSettings &settings = {}) : m_settings(settings) {}

    void setSettings(const AlarmSettings &settings) { m_settings = settings; }

    /// Takes one reading; returns the alarms it raises, in the order heart, breath, bed.
    QList<AlarmKind> feed(const Reading &reading);

    /// 0 in bed; out of bed 1, or 2 once out longer than leaveBedDelay.max minutes.
    int bedAlarmStatus() const { return m_bedStatus; }

    /// Marks the resident as out of bed since @p since, as seen at @p now (a state that began before the
    /// first reading).
    void setOutOfBedSince(const QDateTime &since, const QDateTime &now);
    std::optional<QDateTime> outOfBedSince() const;

    /// No alarm is raised before @p until; conditions still pending then are raised afterwards.
    void silenceUntil(const QDateTime &until) { m_silentUntil = until; }

  private:
    struct Episode
    {
        int direction = 0; ///< +1 above the upper limit, -1 below the lower one, 0 within
        QDateTime since;
        bool raised = false;
    };

    bool silenced(const QDateTime &at) const { return m_silentUntil.isValid() && at < m_silentUntil; }
    void trackVital(Episode &episode, int value, const std::optional<Bounds> &limits, int delayS,
                    AlarmKind high, AlarmKind low, const QDateTime &at, QList<AlarmKind> &raised);
    void trackBed(const Reading &reading, QList<AlarmKind> &raised);
    std::optional<QDateTime> restPeriodStart(const QDateTime &at) const;
    void updateBedStatus(const QDateTime &at);

    AlarmSettings m_settings;
    Episode m_heart;
    Episode m_breath;
    QDateTime m_outSince; ///< invalid while in bed
    QDateTime m_period;   ///< start of the rest period the out-of-bed alarms below belong to
    QDateTime m_lastTimeout;
    QDateTime m_lastTooLong;
    QDateTime m_silentUntil;
    int m_bedStatus = 0;
};

} // namespace sim
