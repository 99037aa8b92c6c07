/*
 * Makes up a bed device's nights and its heart and breath curves without keeping any state: each
 * random figure is a hash of device code, seed, a purpose number and a key, scaled into a range.
 * sessions() steps back over recent mornings with the day as key, series() steps along a 10-minute
 * grid with the epoch second as key. Both take the current time as an argument and stay between
 * the history start and that time.
 */
#include "sleepdata.h"

#include "residentstore.h"
#include "stablehash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim::SleepData {

namespace {

// One more than the seven nights returned at most, so a single skipped or unfinished night need
// not shorten the list.
constexpr int NightsLooked = 8;
constexpr qint64 StepS = 600;

/// A reproducible number in [0, 1) for one device, one purpose and one moment or night.
double draw(const QByteArray &device, quint32 seed, quint64 purpose, qint64 key)
{
    // The key occupies the low bits, with seed and purpose mixed in above it. Two figures for the
    // same key need different purposes, or they would be the same draw.
    return unitInterval(stableHash(device, (quint64(seed) << 32) ^ (purpose << 56) ^ quint64(key)));
}

// Both ends can occur: u stays below 1, so u = 0.99 over 0 to 3 gives int(3.96) = 3, not 4.
int between(double u, int low, int high)
{
    return low + int(u * double(high - low + 1));
}

} // namespace

QJsonArray sessions(const QString &deviceCode, quint32 seed, const QDateTime &historyStart,
                    const QDateTime &now)
{
    QJsonArray list;
    const QByteArray device = deviceCode.toUtf8();
    // Key 0 ties this draw to the device instead of a night, so about 15% of devices have no
    // nights whatever the date.
    if (device.isEmpty() || draw(device, seed, 1, 0) < 0.15)
        return list;

    for (int back = 0; back < NightsLooked && list.size() < 7; ++back) {
        const QDate morning = now.date().addDays(-back);
        const qint64 key = morning.toJulianDay();
        auto u = [&](quint64 purpose) { return draw(device, seed, purpose, key); };
        if (u(2) < 0.1)
            continue; // no analysis that night
        const QDateTime start = QDateTime(morning.addDays(-1), QTime(21, 0))
                                    .addSecs(between(u(3), 0, 150) * 60 + between(u(4), 0, 59));
        const QDateTime end =
            QDateTime(morning, QTime(5, 30)).addSecs(between(u(5), 0, 120) * 60 + between(u(6), 0, 59));
        // A night must lie wholly inside the history, so the latest one appears only once its end
        // has passed.
        if (start < historyStart || end > now)
            continue;

        // For example, 22:00 to 06:30 is 510 minutes; with 30 awake and 10 up, 470 are asleep. At
        // 20% deep and 40% medium that gives 94 and 188, and light takes the remaining 188, so the
        // three add up despite integer division.
        const int total = int(start.secsTo(end) / 60);
        const int awake = between(u(7), 8, 60);
        const int up = between(u(8), 0, 35);
        const int asleep = std::max(0, total - awake - up);
        const int deep = asleep * between(u(9), 12, 28) / 100;
        const int medium = asleep * between(u(10), 28, 45) / 100;
        const int light = asleep - deep - medium;
        // The same night scores 40 + 20 * 2 - 10 - 5 = 65, plus a draw of 0 to 25.
        const int score = std::clamp(
            40 + deep * 100 / std::max(1, asleep) * 2 - awake / 3 - up / 2 + between(u(11), 0, 25), 0, 100);
        // The id joins the day number with three digits hashed from the device, so it differs
        // between a device's nights and repeats on later calls.
        list.append(QJsonObject{
            {QStringLiteral("id"), double(key * 1000 + qint64(stableHash(device, seed) % 1000))},
            {QStringLiteral("deviceCode"), deviceCode},
            {QStringLiteral("startTime"), serviceTime(start)},
            {QStringLiteral("endTime"), serviceTime(end)},
            {QStringLiteral("score"), score},
            {QStringLiteral("smzsc"), asleep},
            {QStringLiteral("tdcs"), between(u(12), 8, 90)},
            {QStringLiteral("qysc"), up},
            {QStringLiteral("qycs"), up == 0 ? 0 : between(u(13), 1, 3)},
            {QStringLiteral("zcqxsc"), awake},
            {QStringLiteral("qdsmsc"), light},
            {QStringLiteral("zdsmsc"), medium},
            {QStringLiteral("sdsmsc"), deep},
        });
    }
    return list;
}

QJsonObject emptySeries()
{
    return QJsonObject{{QStringLiteral("time"), QJsonArray()},
                       {QStringLiteral("xl"), QJsonArray()},
                       {QStringLiteral("hx"), QJsonArray()}};
}

QJsonObject series(const QString &deviceCode, quint32 seed, const QDateTime &historyStart,
                   const QDateTime &now, const QDateTime &begin, const QDateTime &end)
{
    const QByteArray device = deviceCode.toUtf8();
    const QDateTime from = std::max(begin, historyStart);
    const QDateTime to = std::min(end, now);
    if (device.isEmpty() || from > to)
        return emptySeries();

    // Points sit on whole 10-minute marks of the local clock.
    const qint64 fromS = from.toSecsSinceEpoch();
    const qint64 offset = from.offsetFromUtc();
    // Rounds up to the next mark in local time: 1205 local seconds become 1800. The offset matters
    // for zones such as +05:45, which is no whole number of 10-minute steps.
    qint64 t = ((fromS + offset + StepS - 1) / StepS) * StepS - offset;
    const qint64 toS = to.toSecsSinceEpoch();

    const double heartBase = 62 + draw(device, seed, 20, 0) * 18;
    const double breathBase = 14 + draw(device, seed, 21, 0) * 5;
    QJsonArray times, heart, breath;
    for (; t <= toS; t += StepS) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(t);
        const double hour = at.time().hour() + at.time().minute() / 60.0;
        // Peaks at 15:00 and bottoms out at 03:00.
        const double daily = std::sin((hour - 9.0) / 24.0 * 2.0 * std::numbers::pi); // low at night
        int xl = 0;
        int hx = 0;
        if (draw(device, seed, 22, t) >= 0.04) { // now and then nobody is in bed
            xl = int(std::lround(heartBase + 7 * daily + (draw(device, seed, 23, t) - 0.5) * 10));
            hx = int(std::lround(breathBase + 2 * daily + (draw(device, seed, 24, t) - 0.5) * 4));
        }
        // An empty bed still adds a point, with zeros, so the three lists keep equal length and
        // matching indexes.
        times.append(at.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        heart.append(xl);
        breath.append(hx);
    }
    return QJsonObject{
        {QStringLiteral("time"), times}, {QStringLiteral("xl"), heart}, {QStringLiteral("hx"), breath}};
}

} // namespace sim::SleepData
