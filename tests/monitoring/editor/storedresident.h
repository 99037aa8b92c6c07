#pragma once

// The resident the editor's tests open: a record as the service stores it.

#include "editorcontroller.h"

#include <QJsonObject>

/// A stored resident as the service sends it, with fields the editor does not know.
inline QJsonObject storedResident()
{
    QJsonObject r = EditorController::defaultRecord();
    r.insert(QStringLiteral("id"), 41);
    r.insert(QStringLiteral("name"), QStringLiteral("王秀英"));
    r.insert(QStringLiteral("deviceCode"), QStringLiteral("DEV-41"));
    r.insert(QStringLiteral("roomCode"), QStringLiteral("301"));
    r.insert(QStringLiteral("bedCode"), QStringLiteral("2"));
    r.insert(QStringLiteral("sex"), 1);
    r.insert(QStringLiteral("status"), QStringLiteral("ts"));
    r.insert(QStringLiteral("birthday"), QStringLiteral("1940-05-01"));
    r.insert(QStringLiteral("age"), 84);
    r.insert(QStringLiteral("heartRateLimit"),
             QJsonObject{{QStringLiteral("max"), 110}, {QStringLiteral("min"), 45}});
    r.insert(QStringLiteral("bedAlarmStatus"), 2);
    r.insert(QStringLiteral("networkStatus"), QStringLiteral("online"));
    r.insert(QStringLiteral("monitor"), QJsonObject{{QStringLiteral("heartRate"), 71},
                                                    {QStringLiteral("breathRate"), 16},
                                                    {QStringLiteral("motionStatus"), 1}});
    r.insert(QStringLiteral("nurseNote"), QStringLiteral("夜间需翻身"));
    return r;
}
