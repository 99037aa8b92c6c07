/*
 * Builds the replies of the service, nearly all as a JSON envelope of code, message and data. ok
 * and failure fill the envelope, and injected uses failure to imitate several ways a session or
 * the server can fail.
 */
#include "reply.h"

#include <QJsonDocument>

namespace sim {

namespace {

// The code is a QJsonValue because clients may meet it as a text or as a number, and the type
// reaches the JSON unchanged.
QByteArray envelope(const QJsonValue &code, const QString &message, const QJsonValue &data)
{
    const QJsonObject object{
        {QStringLiteral("code"), code}, {QStringLiteral("message"), message}, {QStringLiteral("data"), data}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

Reply Reply::ok(const QJsonValue &data, const QString &message)
{
    Reply reply;
    reply.body =
        envelope(QStringLiteral("ok"), message.isEmpty() ? QStringLiteral("操作成功") : message, data);
    return reply;
}

Reply Reply::failure(const QJsonValue &code, const QString &message, int httpStatus)
{
    // Unless the caller passes a status, a failure still travels with HTTP 200 and only the
    // envelope tells it apart.
    Reply reply;
    reply.httpStatus = httpStatus;
    reply.body = envelope(code, message, QJsonValue::Null);
    return reply;
}

Reply Reply::sessionInvalid()
{
    return failure(Code::SessionInvalid, QStringLiteral("登录状态已过期，请重新登录"));
}

Reply Reply::injected(FailMode mode)
{
    const QString signedOut = QStringLiteral("您已被登出，请重新登录！");
    switch (mode) {
    case FailMode::Envelope401:
        return failure(Code::SignedOut, signedOut);
    // Same as Envelope401, but the code is the text "401" instead of the number 401.
    case FailMode::Envelope401Text:
        return failure(QString::number(Code::SignedOut), signedOut);
    case FailMode::Http401:
        return failure(Code::SignedOut, QStringLiteral("账号已在别处登录，您已被登出"), 401);
    // Skips the envelope: the body stays empty and the content type is plain text, so a client has
    // only the status to go by.
    case FailMode::Http401Bare: {
        Reply reply;
        reply.httpStatus = 401;
        reply.contentType = "text/plain;charset=UTF-8";
        return reply;
    }
    case FailMode::Code10000:
        return sessionInvalid();
    case FailMode::Code10000Text:
        return failure(QString::number(Code::SessionInvalid), QStringLiteral("登录状态已过期，请重新登录"));
    case FailMode::Envelope500:
        return failure(QStringLiteral("500"), QStringLiteral("服务内部错误（模拟）"));
    case FailMode::Http500:
        return failure(QStringLiteral("500"), QStringLiteral("服务内部错误（模拟）"), 500);
    }
    // Reached only by a value outside the listed modes.
    return sessionInvalid();
}

} // namespace sim
