/*
 * Merges a message in three steps: bed state, connection, then the readings in the nested monitor
 * object. Each write goes through put(), whose results add up to Outcome::changed, so the caller
 * knows whether to rebuild the card.
 */
#include "statusmerge.h"

namespace {

// The text "0.0" counts as zero, while text that is no number, such as "--", counts as present.
// Null, booleans, arrays and objects do not.
bool presentAndNonZero(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString()) {
        const QString t = v.toString();
        if (t.isEmpty())
            return false;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return !ok || d != 0;
    }
    return false;
}

/// Writes @p value under @p key unless it is already there; says whether it wrote.
bool put(QJsonObject &o, QLatin1String key, const QJsonValue &value)
{
    const auto at = o.constFind(key);
    // The comparison includes the type: 72 and "72" differ, so the new form is written.
    if (at != o.constEnd() && *at == value)
        return false;
    o.insert(key, value);
    return true;
}

} // namespace

StatusMerge::Outcome StatusMerge::apply(QJsonObject &card, const StatusMessage &message)
{
    Outcome out;
    const QLatin1String bedKey("bedAlarmStatus");
    const auto bed = message.customer.constFind(bedKey);
    if (bed != message.customer.constEnd()) {
        out.changed |= put(card, bedKey, *bed);
    } else if (card.contains(bedKey)) {
        // A message without a bed state removes the one held.
        card.remove(bedKey);
        out.changed = true;
    }

    if (message.networkStatus.isString() && !message.networkStatus.toString().isEmpty())
        out.changed |= put(card, QLatin1String("networkStatus"), message.networkStatus);

    const bool heart = presentAndNonZero(message.heartRate);
    const bool breath = presentAndNonZero(message.breathRate);
    const bool motion = presentAndNonZero(message.motionStatus);
    out.figures = heart || breath;
    if (!heart && !breath && !motion)
        return out;
    const QLatin1String monitorKey("monitor");
    const QJsonValue held = card.value(monitorKey);
    // This is a copy, so changes reach the card only through the insert below.
    QJsonObject monitor = held.toObject();
    bool monitorChanged = !held.isObject();
    if (heart)
        monitorChanged |= put(monitor, QLatin1String("heartRate"), message.heartRate);
    if (breath)
        monitorChanged |= put(monitor, QLatin1String("breathRate"), message.breathRate);
    if (motion)
        monitorChanged |= put(monitor, QLatin1String("motionStatus"), message.motionStatus);
    if (monitorChanged) {
        card.insert(monitorKey, monitor);
        out.changed = true;
    }
    return out;
}
