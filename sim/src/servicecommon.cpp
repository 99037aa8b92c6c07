/*
 * Turns the raw parts of a request into values the handlers can use. The two body readers return
 * either the parsed content or a finished failure reply, which the handler passes on as it is.
 */
#include "servicecommon.h"

#include <QJsonDocument>
#include <QStringDecoder>
#include <QUrl>

namespace sim {

std::variant<QJsonObject, Reply> jsonObjectBody(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return Reply::badRequest(QStringLiteral("请求体不是有效的 JSON：%1（位置 %2）")
                                     .arg(error.errorString())
                                     .arg(error.offset));
    // Valid JSON is not enough: an array such as [1,2] parses but is refused here.
    if (!doc.isObject())
        return Reply::badRequest(QStringLiteral("请求体必须是 JSON 对象"));
    return doc.object();
}

std::variant<FormFields, Reply> formBody(const HttpRequest &request)
{
    auto parsed = parseForm(request.header("content-type"), request.body);
    if (auto *error = std::get_if<QString>(&parsed))
        return Reply::badRequest(*error);
    return std::get<FormFields>(std::move(parsed));
}

bool isBlank(const QJsonValue &value)
{
    // Spaces, 0 and false are not blank.
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}

bool isValidUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily, when its result becomes a QString, so this variable is needed
    // before hasError() can tell anything.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

std::optional<QDateTime> serviceTimeOf(const QString &text)
{
    // Impossible dates such as "2023-02-30 10:00:00" come out invalid and give no value.
    const QDateTime at = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        return std::nullopt;
    return at;
}

QString queryValue(const QUrlQuery &query, const QString &key)
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace sim
