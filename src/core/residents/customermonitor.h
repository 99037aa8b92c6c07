#pragma once

#include <QJsonObject>
#include <QJsonValue>

/// @brief The device's latest readings inside a resident record, kept as the JSON it came as so that
/// fields the client does not know survive a save.
class CustomerMonitor
{
  public:
    CustomerMonitor() = default;
    explicit CustomerMonitor(QJsonObject json) : m_json(std::move(json)) {}

    QJsonValue heartRate() const { return m_json.value(QLatin1String("heartRate")); }
    QJsonValue breathRate() const { return m_json.value(QLatin1String("breathRate")); }
    QJsonValue motionStatus() const { return m_json.value(QLatin1String("motionStatus")); }

    const QJsonObject &json() const { return m_json; }

  private:
    QJsonObject m_json;
};
