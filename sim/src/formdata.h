#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <variant>

namespace sim {

using FormFields = QHash<QString, QString>;

/**
 * @brief The text fields of a form body: "multipart/form-data" (what the client sends),
 * "application/x-www-form-urlencoded" or a flat JSON object (handy with curl).
 * Returns the fields, or a message saying what is wrong with the body.
 */
std::variant<FormFields, QString> parseForm(const QByteArray &contentType, const QByteArray &body);

} // namespace sim
