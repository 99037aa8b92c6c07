#include "statusmerge.h"

namespace {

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

} // namespace

void StatusMerge::apply(QJsonObject &card, const StatusMessage &message)
{
    const QLatin1String bedKey("bedAlarmStatus");
    const auto bed = message.customer.constFind(bedKey);
    if (bed != message.customer.constEnd())
        card.insert(bedKey, *bed);
    else
        card.remove(bedKey);

    if (message.networkStatus.isString() && !message.networkStatus.toString().isEmpty())
        card.insert(QLatin1String("networkStatus"), message.networkStatus);

    const bool heart = presentAndNonZero(message.heartRate);
    const bool breath = presentAndNonZero(message.breathRate);
    const bool motion = presentAndNonZero(message.motionStatus);
    if (!heart && !breath && !motion)
        return;
    const QLatin1String monitorKey("monitor");
    QJsonObject monitor = card.value(monitorKey).toObject();
    if (heart)
        monitor.insert(QLatin1String("heartRate"), message.heartRate);
    if (breath)
        monitor.insert(QLatin1String("breathRate"), message.breathRate);
    if (motion)
        monitor.insert(QLatin1String("motionStatus"), message.motionStatus);
    card.insert(monitorKey, monitor);
}
