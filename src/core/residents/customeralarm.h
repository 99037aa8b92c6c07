#pragma once

#include <QJsonObject>
#include <QString>

/// @brief One recorded alarm of the feed; `createTime` is shown exactly as the service formats it.
struct CustomerAlarm
{
    QString roomCode;
    QString bedCode;
    QString customerName;
    QString content;
    QString createTime;

    static CustomerAlarm fromJson(const QJsonObject &o);
};
