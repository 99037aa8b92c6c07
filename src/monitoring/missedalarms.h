#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/**
 * @brief Tells which recorded alarms the board has not announced, once its live channel is back.
 *
 * While the channel is down the service goes on recording alarms that nobody hears. The board keeps
 * a baseline: the newest page of the alarm feed it saw while connected (the feed's first page), and
 * the alarms it announced live since that page was asked for. Each alarm announced live has its one
 * record newer than the baseline, so each cancels one of them out. After a reconnection the feed's newest
 * records are compared with it by identity and time (never by count, which deletions and paging change):
 * whatever is newer than the baseline, is not part of it and was not announced live is new. Whatever is
 * handed out as new counts as announced from then on, so nothing is announced twice.
 *
 * The feed is read newest first, as the service returns it. A record that the service gives an
 * "id" is known by it; otherwise by its room, bed, name, content and time.
 */
class MissedAlarms
{
  public:
    /// Live announcements remembered at most; a board whose feed stays off its first page for days
    /// forgets the oldest, whose records are long older than anything a catch-up reads.
    static constexpr qsizetype MaxLive = 5000;
    /// How many live announcements have been noted so far; a feed request remembers it when it goes
    /// out, so that its reply settles only what was announced before.
    quint64 liveMark() const { return m_liveCount; }
    /// An alarm announced live (room, bed, resident's name and message text).
    void noteLive(const QString &room, const QString &bed, const QString &name, const QString &content);
    /// The same for a pushed alarm: its `customer` and its `message`.
    void noteLive(const QJsonObject &customer, const QString &message);

    bool hasBaseline() const { return m_hasBaseline; }
    /// The feed's newest records as they stood when a request that went out at @p liveMark was
    /// answered: they, and the alarms announced before that request, are known from now on.
    void setBaseline(const QJsonArray &newestFirst, quint64 liveMark);

    /// The records of @p newestFirst (asked for at @p liveMark) that are new since the baseline and
    /// were not announced live, oldest first; from now on they are known. Without a baseline nothing
    /// can be told new: the records become the baseline and the result is empty.
    QList<QJsonObject> takeNew(const QJsonArray &newestFirst, quint64 liveMark);

    /// Whether a pushed alarm (its `customer` and `message`) is one a catch-up has just announced as
    /// missed: the feed's reply and the push travel apart, so the push of an alarm recorded while
    /// the feed was read may come after the reply. True once per such record, and only within
    /// CaughtUpWindowMs of the catch-up; the push is then not announced a second time.
    bool caughtUpAlready(const QJsonObject &customer, const QString &message);
    static constexpr int CaughtUpWindowMs = 10000;

    /// Whether every record of @p newestFirst would be new: the next older page may hold more.
    bool allNew(const QJsonArray &newestFirst) const;

    /// A record's identity.
    static QString keyOf(const QJsonObject &record);
    /// A record's time; invalid when the service's text cannot be read as one.
    static QDateTime timeOf(const QJsonObject &record);

  private:
    struct Live
    {
        QString key; ///< room, bed, name and content, without time: a push carries none
        quint64 index;
    };
    static QString liveKey(const QString &room, const QString &bed, const QString &name,
                           const QString &content);
    static QString liveKeyOf(const QJsonObject &record);
    /// Which of @p newestFirst are new, by position.
    QList<bool> classify(const QJsonArray &newestFirst) const;
    void know(const QJsonArray &newestFirst);

    bool m_hasBaseline = false;
    QHash<QString, int> m_known; ///< identity -> how many records with it are known
    QDateTime m_newest;          ///< the newest time among the known records
    QList<Live> m_live;
    struct CaughtUp
    {
        QString key; ///< as Live's
        QDeadlineTimer until;
    };
    QList<CaughtUp> m_caughtUp;
    quint64 m_liveCount = 0;
};
