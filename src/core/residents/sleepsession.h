#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

/// @brief One analysed sleep session of a device; lengths in minutes, times shown as sent.
struct SleepSession
{
    QJsonValue id;
    QString startTime;
    QString endTime;
    int score = 0;
    int smzsc = 0;  ///< total sleep
    int tdcs = 0;   ///< body movements
    int qysc = 0;   ///< up at night
    int zcqxsc = 0; ///< awake
    int qdsmsc = 0; ///< light sleep
    int zdsmsc = 0; ///< medium sleep
    int sdsmsc = 0; ///< deep sleep

    static SleepSession fromJson(const QJsonObject &o)
    {
        const auto n = [&o](const char *k) { return o.value(QLatin1String(k)).toInt(); };
        return {o.value(QLatin1String("id")),
                o.value(QLatin1String("startTime")).toString(),
                o.value(QLatin1String("endTime")).toString(),
                n("score"),
                n("smzsc"),
                n("tdcs"),
                n("qysc"),
                n("zcqxsc"),
                n("qdsmsc"),
                n("zdsmsc"),
                n("sdsmsc")};
    }
};
