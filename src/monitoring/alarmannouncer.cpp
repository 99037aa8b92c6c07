/*
 * Turns a pushed alarm into speech and a notification. Both announce methods first ask for a feed
 * reload, then queue the speech, then show the notification; they differ in who words the text and
 * whether it is bounded here.
 */
#include "alarmannouncer.h"

#include "alarmnotificationmodel.h"
#include "alarmtext.h"
#include "customer.h"
#include "monitoringtexts.h"
#include "speechqueue.h"

// Neither object is owned here, so both must outlive the announcer. Either may be null, which
// drops just that channel.
AlarmAnnouncer::AlarmAnnouncer(SpeechQueue *speech, AlarmNotificationModel *notifications, QObject *parent)
    : QObject(parent), m_speech(speech), m_notifications(notifications)
{
}

QString AlarmAnnouncer::sentence(const QJsonObject &customer, const QString &message)
{
    const auto part = [&customer](const char *key) {
        return AlarmText::field(Customer::displayText(customer.value(QLatin1String(key))));
    };
    return part("roomCode") + MonitoringTexts::RoomSuffix + QLatin1Char(' ') + part("bedCode") +
           MonitoringTexts::BedSuffix + QLatin1Char(' ') + part("name") + QLatin1Char(' ') +
           AlarmText::isolated(message);
}

void AlarmAnnouncer::announceAlarm(const QJsonObject &customer, const QString &message,
                                   const QList<int> &alarms)
{
    emit feedReloadRequested();
    const QString text = sentence(customer, message);
    // Heard and shown in a bounded form: a huge message would hold the speech queue for hours and
    // freeze the window while laid out. The modal still gets the whole sentence.
    const QString shown = AlarmText::bounded(text);
    if (m_speech)
        m_speech->enqueue(shown);
    // The bounded message is the title, the bounded sentence the body, and the unbounded one the
    // text passed on by a click.
    if (m_notifications)
        m_notifications->show(AlarmText::bounded(message), shown, text, alarms);
}

void AlarmAnnouncer::announceSummary(const QString &title, const QString &sentence, const QString &list,
                                     const QList<int> &alarms)
{
    emit feedReloadRequested();
    // The texts are used as given, without bounding.
    if (m_speech)
        m_speech->enqueue(sentence);
    if (m_notifications)
        m_notifications->show(title, sentence, list, alarms);
}
