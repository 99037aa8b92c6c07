#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

/// The JSON text of any value, scalars included ("\"x\"", "1", "true", "null").
QString jsonText(const QJsonValue &value);
/// Parses the JSON text of any value; no value when the text is not JSON.
std::optional<QJsonValue> parseJsonText(const QString &text);
