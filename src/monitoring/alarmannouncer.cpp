#include "alarmannouncer.h"

#include "alarmnotificationmodel.h"
#include "customer.h"
#include "monitoringtexts.h"
#include "speechqueue.h"

AlarmAnnouncer::AlarmAnnouncer(SpeechQueue *speech, AlarmNotificationModel *notifications, QObject *parent)
    : QObject(parent), m_speech(speech), m_notifications(notifications)
{
}

QString AlarmAnnouncer::sentence(const QJsonObject &customer, const QString &message)
{
    const auto part = [&customer](const char *key) { return Customer::displayText(customer.value(QLatin1String(key))); };
    return part("roomCode") + MonitoringTexts::RoomSuffix + QLatin1Char(' ') + part("bedCode")
           + MonitoringTexts::BedSuffix + QLatin1Char(' ') + part("name") + QLatin1Char(' ') + message;
}

void AlarmAnnouncer::announceAlarm(const QJsonObject &customer, const QString &message)
{
    emit feedReloadRequested();
    const QString text = sentence(customer, message);
    if (m_speech)
        m_speech->enqueue(text);
    if (m_notifications)
        m_notifications->show(message, text);
}
