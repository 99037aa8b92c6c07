#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>

namespace sim {

/**
 * @brief Makes the demo residents: plausible Chinese names, rooms, beds, devices and thresholds.
 *
 * The same count and seed always give the same records (ids 1..count), apart from the times, which are
 * relative to @p now: each record's createTime, the start of its device's history, lies 3 to 60 days back.
 */
QList<QJsonObject> seedResidents(int count, quint32 seed, const QDateTime &now);

} // namespace sim
