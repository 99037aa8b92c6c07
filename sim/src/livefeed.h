#pragma once

#include "alarmdecider.h"
#include "residentstore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <functional>

namespace sim {

/**
 * @brief The residents' bed devices: their readings, states and alarms, pushed as live status messages.
 *
 * Each reading moves a resident's heart and breathing rate by a random walk, now and then changes the
 * motion state, the presence in bed or the connection, and sometimes reports zeros; the resident's
 * AlarmDecider turns it into alarms. Readings are spread evenly over time: every resident once per
 * interval, or a fixed total rate; with neither, only tick() and raiseAlarm() push.
 */
class LiveFeed : public QObject
{
    Q_OBJECT
  public:
    using Clock = std::function<QDateTime()>;

    struct Config
    {
        int intervalMs = 2000; ///< one reading per resident per interval; 0: none by itself
        int rate = 0;          ///< readings per second in total; overrides intervalMs when > 0
        bool garbage = false;  ///< follow about 1 in 25 messages with a malformed one
        quint32 seed = 1;
    };

    LiveFeed(const ResidentStore &store, const Config &config, Clock clock = {}, QObject *parent = nullptr);

    /// Starts the automatic readings (if the configuration asks for any).
    void start();

    /// Brings the tracked residents in line with the store (after inserts and deletes).
    void sync();
    /// Takes a changed record's thresholds and rest periods.
    void residentChanged(ResidentId id);

    /// bedAlarmStatus, networkStatus and monitor of a resident, as its record shows them.
    QJsonObject liveFields(ResidentId id) const;

    /// Takes @p rounds readings of every resident now.
    void tick(int rounds = 1);
    /// Records and pushes an alarm with @p message for the resident now; false for an unknown id.
    bool raiseAlarm(ResidentId id, const QString &message);
    /// Holds the resident's alarms back until @p until.
    bool silence(ResidentId id, const QDateTime &until);

    quint64 pushed() const { return m_pushed; }

  signals:
    /// One live status message (JSON text; with garbage on, sometimes not).
    void message(const QString &text);
    /// An alarm was decided (or raised by hand) for a resident.
    void alarm(ResidentId id, const QString &message, const QDateTime &at);

  private:
    struct Track
    {
        AlarmDecider decider;
        bool online = true;
        bool inBed = true;
        int motion = 0;
        double heart = 70;
        double breath = 16;
        double heartBase = 70;
        double breathBase = 16;
        QDateTime lastAt;
        QDateTime offlineUntil;
        QDateTime returnAt;
        QDateTime excursionUntil;
        double heartShift = 0;
        double breathShift = 0;
        int reportedHeart = 0;
        int reportedBreath = 0;
        int reportedMotion = 0;
    };

    QDateTime now() const;
    Track newTrack(ResidentId id, const QJsonObject &record, const QDateTime &now) const;
    void onTimer();
    void read(ResidentId id, Track &track, const QDateTime &now);
    void push(ResidentId id, const Track &track, const QString &networkStatus, bool isAlarm,
              const QString &alarmText);
    void pushGarbage();
    bool happens(double meanS, double dtS);
    double gaussian();

    const ResidentStore &m_store;
    Config m_config;
    Clock m_clock;
    QRandomGenerator m_rng;
    QHash<ResidentId, Track> m_tracks;
    QList<ResidentId> m_order;
    qsizetype m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    double m_credit = 0;
    quint64 m_pushed = 0;
};

} // namespace sim
