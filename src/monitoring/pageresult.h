#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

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
        int total = t.isString() ? t.toString().toInt() : t.toInt();
        return {o.value(QLatin1String("records")).toArray(), total < 0 ? 0 : total};
    }
};
