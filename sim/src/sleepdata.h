#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace sim {

/**
 * @brief The analysed sleep and the vital-sign history of a bed device, made up on demand.
 *
 * Everything is a pure function of the device code, the seed and the times, so the same question gets
 * the same answer. A device's history runs from @p historyStart (its resident's creation) to @p now.
 */
namespace SleepData {

/// The device's analysed nights (at most 7, newest first); some devices never have any.
QJsonArray sessions(const QString &deviceCode, quint32 seed, const QDateTime &historyStart,
                    const QDateTime &now);

/// One point per 10 minutes of [begin, end] inside the history: {"time": [...], "xl": [...], "hx": [...]}.
QJsonObject series(const QString &deviceCode, quint32 seed, const QDateTime &historyStart,
                   const QDateTime &now, const QDateTime &begin, const QDateTime &end);

/// The same lists, empty.
QJsonObject emptySeries();

} // namespace SleepData

} // namespace sim
