/*
 * Turns a customer record into the ready-made texts and band colour of one card.
 * ResidentCard::from() reads each value through Customer and CustomerMonitor and adds the fixed
 * wording from MonitoringTexts; the bed status decides the colour, the bed wording and whether a
 * motion text appears.
 */
#include "residentcard.h"

#include "alarmtext.h"
#include "monitoringtexts.h"

using namespace MonitoringTexts;

namespace {

QString motionName(const QJsonValue &motion)
{
    // A motion that is not a number, or not exactly 0, 1, 2 or 3, gives no text.
    if (!motion.isDouble())
        return {};
    const double m = motion.toDouble();
    if (m == 0)
        return MotionWatching;
    if (m == 1)
        return MotionSmall;
    if (m == 2)
        return MotionLearning;
    if (m == 3)
        return MotionLarge;
    return {};
}

} // namespace

ResidentCard ResidentCard::from(const Customer &c)
{
    ResidentCard card;
    const std::optional<int> bed = c.bedAlarmStatus();
    // An empty optional equals no number, so a missing status counts as not in bed and takes the
    // last band colour below.
    card.inBed = bed == 0;
    card.name = AlarmText::field(c.name());
    const QJsonValue sex = c.sex();
    card.sexText = (sex.isDouble() && sex.toDouble() == 0) ? Male : Female;
    if (card.inBed && c.hasMonitor())
        card.motionText = motionName(c.monitor().motionStatus());
    card.placeText =
        AlarmText::field(c.roomCode()) + QLatin1Char('(') + AlarmText::field(c.bedCode()) + QLatin1Char(')');
    const CustomerMonitor monitor = c.monitor();
    card.heartText = HeartPrefix + Customer::displayText(monitor.heartRate()) + PerMinute;
    card.breathText = BreathPrefix + Customer::displayText(monitor.breathRate()) + PerMinute;
    card.bandColor = bed == 2   ? QStringLiteral("#ef6c00")
                     : bed == 1 ? QStringLiteral("#ffab00")
                                : QStringLiteral("#4caf50");
    // The raw JSON value must be a string as well, so the accessor's text alone does not make a
    // device online.
    card.networkText = c.networkStatus() == QLatin1String("online") &&
                               c.json().value(QLatin1String("networkStatus")).isString()
                           ? DeviceOnline
                           : DeviceOffline;
    card.stateText = card.networkText + QLatin1Char(',') + (card.inBed ? InBed : OutOfBed);
    return card;
}
