#include "statusmessage.h"

#include "customer.h"

#include <QJsonDocument>
#include <QJsonParseError>

std::optional<StatusMessage> StatusMessage::parse(QByteArrayView utf8)
{
    QJsonParseError error;
    // Read in place: the text is only borrowed for the parse, so no copy of it is made per message.
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(utf8.data(), utf8.size()), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return fromJson(doc.object());
}

std::optional<StatusMessage> StatusMessage::fromJson(const QJsonObject &o)
{
    const QJsonValue customer = o.value(QLatin1String("customer"));
    if (!customer.isObject())
        return std::nullopt;
    StatusMessage m;
    m.customer = customer.toObject();
    m.networkStatus = o.value(QLatin1String("networkStatus"));
    m.heartRate = o.value(QLatin1String("heartRate"));
    m.breathRate = o.value(QLatin1String("breathRate"));
    m.motionStatus = o.value(QLatin1String("motionStatus"));
    // A flag sent as 1 or "true" still marks an alarm: announcing one too many is better than missing one.
    const QJsonValue alarm = o.value(QLatin1String("isAlarm"));
    m.isAlarm = alarm.isBool()     ? alarm.toBool()
                : alarm.isDouble() ? alarm.toDouble() != 0
                                   : alarm.isString() && alarm.toString().compare(QLatin1String("true"),
                                                                                  Qt::CaseInsensitive) == 0;
    m.message = Customer::displayText(o.value(QLatin1String("message")));
    return m;
}
