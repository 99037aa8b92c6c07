#pragma once

#include "accounts.h"
#include "formdata.h"
#include "reply.h"
#include "service.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrlQuery>
#include <optional>
#include <variant>

// What the service's request handlers share: the built-in accounts and how a request's parts are read.
namespace sim {

inline constexpr AccountId AdminId = 1;
inline constexpr AccountId OperatorId = 2;
inline constexpr auto TokenHeader = "lh-token";

/// The JSON object of a request body, or the failure reply saying why there is none.
std::variant<QJsonObject, Reply> jsonObjectBody(const QByteArray &body);
/// The fields of a form body (multipart or URL-encoded), or the failure reply saying why there are none.
std::variant<FormFields, Reply> formBody(const HttpRequest &request);
/// Absent, null or an empty text.
bool isBlank(const QJsonValue &value);
bool isValidUtf8(const QByteArray &bytes);
/// A time as the service writes it ("yyyy-MM-dd HH:mm:ss"); no value for anything else.
std::optional<QDateTime> serviceTimeOf(const QString &text);
/// The fully decoded value of @p key; empty when absent.
QString queryValue(const QUrlQuery &query, const QString &key);

} // namespace sim
