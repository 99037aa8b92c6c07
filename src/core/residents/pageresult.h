#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

/// @brief The reply of a paged list: the records of the requested page and the total over all pages.
struct PageResult
{
    QJsonArray records;
    int total = 0;

    /// Reads `data` of a list reply; a missing part counts as empty.
    static PageResult fromData(const QJsonValue &data)
    {
        const QJsonObject o = data.toObject();
        const QJsonValue t = o.value(QLatin1String("total"));
        // Read wide and held within int: a total past the largest int still means "very many".
        const double wide = t.isString() ? t.toString().trimmed().toDouble() : t.toDouble();
        const int total =
            std::isfinite(wide) ? int(std::clamp(wide, 0.0, double(std::numeric_limits<int>::max()))) : 0;
        return {o.value(QLatin1String("records")).toArray(), total};
    }
};
