#pragma once

#include <QJsonObject>

/// @brief A pair of limits of a resident's record (`max`, `min`); which threshold each holds
/// depends on the field that carries it.
struct Bounds
{
    int max = 0;
    int min = 0;

    static Bounds fromJson(const QJsonValue &value)
    {
        const QJsonObject o = value.toObject();
        return {o.value(QLatin1String("max")).toInt(), o.value(QLatin1String("min")).toInt()};
    }
    QJsonObject toJson() const { return {{QLatin1String("max"), max}, {QLatin1String("min"), min}}; }
    bool operator==(const Bounds &) const = default;
};
