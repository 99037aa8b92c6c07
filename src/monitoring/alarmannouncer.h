#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class SpeechQueue;
class AlarmNotificationModel;

/**
 * @brief Announces one pushed alarm: the feed is reloaded, the sentence naming room, bed and
 * resident is queued for speech and shown as a notification. Nothing is de-duplicated.
 */
class AlarmAnnouncer : public QObject
{
    Q_OBJECT
  public:
    AlarmAnnouncer(SpeechQueue *speech, AlarmNotificationModel *notifications, QObject *parent = nullptr);

    /// "{room}房 {bed}床 {name} {message}"; a missing part reads as empty text.
    static QString sentence(const QJsonObject &customer, const QString &message);

    /// @p alarms: the unacknowledged alarms the notification stands for.
    void announceAlarm(const QJsonObject &customer, const QString &message, const QList<int> &alarms = {});
    /// Many alarms at once, heard and shown as one @p sentence under @p title; a click on it shows
    /// @p list (one alarm a line). The feed is reloaded first, as for one alarm.
    void announceSummary(const QString &title, const QString &sentence, const QString &list,
                         const QList<int> &alarms = {});

  signals:
    /// Emitted first, so the feed's request goes out before anything else of the announcement.
    void feedReloadRequested();

  private:
    SpeechQueue *m_speech;
    AlarmNotificationModel *m_notifications;
};
