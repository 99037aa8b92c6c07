#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/// @brief Heart (`xl`) and breathing (`hx`) rates of a device at the time points `time`.
struct VitalSeries
{
    QStringList time;
    QList<double> xl;
    QList<double> hx;

    static VitalSeries fromJson(const QJsonObject &o)
    {
        VitalSeries s;
        for (const QJsonValue &v : o.value(QLatin1String("time")).toArray())
            s.time.append(v.toString());
        for (const QJsonValue &v : o.value(QLatin1String("xl")).toArray())
            s.xl.append(v.toDouble());
        for (const QJsonValue &v : o.value(QLatin1String("hx")).toArray())
            s.hx.append(v.toDouble());
        return s;
    }
};
