#pragma once

#include "simoptions.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace sim {

/// @brief Failure codes of the simulated service (texts, except the session codes, which are numbers).
namespace Code {
inline constexpr int SessionInvalid = 10000;
inline constexpr int SignedOut = 401;
inline constexpr auto BadRequest = "400";
inline constexpr auto Forbidden = "403";
inline constexpr auto NotFound = "404";
inline constexpr auto MethodNotAllowed = "405";
inline constexpr auto PasswordChangeRefused = "90000";
inline constexpr auto StorageFailed = "500";
} // namespace Code

/// @brief One HTTP reply: status, content type and body (normally the JSON envelope).
struct Reply
{
    int httpStatus = 200;
    QByteArray contentType = "application/json;charset=UTF-8";
    QByteArray body;

    /// The envelope {"code": "ok", "message": ..., "data": data}.
    static Reply ok(const QJsonValue &data = QJsonValue::Null, const QString &message = QString());
    /// The envelope {"code": code, "message": message, "data": null}.
    static Reply failure(const QJsonValue &code, const QString &message, int httpStatus = 200);
    static Reply badRequest(const QString &message)
    {
        return failure(QLatin1String(Code::BadRequest), message);
    }
    static Reply notFound(const QString &message) { return failure(QLatin1String(Code::NotFound), message); }
    /// Missing or unknown token.
    static Reply sessionInvalid();
    /// The reply an injected failure gives.
    static Reply injected(FailMode mode);
};

} // namespace sim
