#pragma once

#include "bounds.h"
#include "customermonitor.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

/**
 * @brief The resident record as the service sends it. The JSON object is the record: typed readers
 * sit on top, so every field the service adds travels back unchanged when a loaded record is saved.
 */
class Customer
{
  public:
    Customer() = default;
    explicit Customer(QJsonObject json) : m_json(std::move(json)) {}

    const QJsonObject &json() const { return m_json; }
    QJsonObject &json() { return m_json; }

    QJsonValue id() const { return m_json.value(QLatin1String("id")); }
    QString name() const { return text(QLatin1String("name")); }
    QJsonValue sex() const { return m_json.value(QLatin1String("sex")); }
    QString status() const { return text(QLatin1String("status")); }
    QString mobile() const { return text(QLatin1String("mobile")); }
    QString deviceCode() const { return text(QLatin1String("deviceCode")); }
    QString roomCode() const { return text(QLatin1String("roomCode")); }
    QString bedCode() const { return text(QLatin1String("bedCode")); }
    QString networkStatus() const { return text(QLatin1String("networkStatus")); }
    /// The bed state when it is a whole number; nothing when it is missing or of another type.
    std::optional<int> bedAlarmStatus() const;
    bool hasMonitor() const { return m_json.value(QLatin1String("monitor")).isObject(); }
    CustomerMonitor monitor() const
    {
        return CustomerMonitor(m_json.value(QLatin1String("monitor")).toObject());
    }

    Bounds heartRateLimit() const { return Bounds::fromJson(m_json.value(QLatin1String("heartRateLimit"))); }
    Bounds breathLimit() const { return Bounds::fromJson(m_json.value(QLatin1String("breathLimit"))); }
    Bounds leaveBedLimit() const { return Bounds::fromJson(m_json.value(QLatin1String("leaveBedLimit"))); }
    Bounds leaveBedInterval() const
    {
        return Bounds::fromJson(m_json.value(QLatin1String("leaveBedInterval")));
    }

    /// An id prepared for many comparisons by value (see sameId), without allocating per comparison.
    struct IdKey
    {
        QString text; ///< the text, or the number as text
        bool isNumber = false;
        bool hasNumeric = false; ///< the id reads as a number (a number, or text such as "7")
        double numeric = 0;
        bool operator==(const IdKey &other) const;
    };
    static IdKey idKey(const QJsonValue &id);

    /// An id as the text it stands for: 7 and "7" both give "7"; anything else gives empty text.
    static QString idText(const QJsonValue &id);
    /// Compares two ids by value, so a numeric id matches the same number written as text.
    static bool sameId(const QJsonValue &a, const QJsonValue &b);
    /// A number or text as it reads on screen (72, 72.5, "72"); anything else is empty text.
    static QString displayText(const QJsonValue &value);

  private:
    QString text(QLatin1String key) const { return displayText(m_json.value(key)); }

    QJsonObject m_json;
};
