/*
 * Builds an alarm's display texts from JSON; a numeric roomCode 12 becomes "12".
 */
#include "customeralarm.h"

#include "customer.h"

CustomerAlarm CustomerAlarm::fromJson(const QJsonObject &o)
{
    const auto t = [&o](const char *key) { return Customer::displayText(o.value(QLatin1String(key))); };
    return {t("roomCode"), t("bedCode"), t("customerName"), t("content"), t("createTime")};
}
