#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

/// @brief One message of the live status channel, read from its JSON text.
struct StatusMessage
{
    QJsonObject customer;
    QJsonValue networkStatus;
    QJsonValue heartRate;
    QJsonValue breathRate;
    QJsonValue motionStatus;
    bool isAlarm = false;
    QString message;

    /// Nothing when the text is not JSON or carries no `customer` object.
    static std::optional<StatusMessage> parse(QByteArrayView utf8);
    static std::optional<StatusMessage> fromJson(const QJsonObject &o);
};
Q_DECLARE_METATYPE(StatusMessage)
