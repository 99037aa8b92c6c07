/*
 * Turns a request body into a flat map of text fields, choosing the parser by content type.
 * parseForm() compares only the lowercased part before the first semicolon, but hands multipart
 * bodies on with the full header, because the boundary is read from it. A malformed multipart or
 * JSON body yields a message in place of the fields. When a name occurs twice, the later value
 * replaces the earlier one.
 */
#include "formdata.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace sim {

namespace {

/// The value of parameter @p name in a header value such as `form-data; name="uid"`.
QByteArray headerParameter(const QByteArray &header, const QByteArray &name)
{
    for (const QByteArray &rawPart : header.split(';')) {
        const QByteArray part = rawPart.trimmed();
        const qsizetype eq = part.indexOf('=');
        // The whole key must match, so filename= is not taken for name=. Keys are lowercased here,
        // so name must be passed in lowercase; the value keeps its case, which a boundary needs.
        if (eq < 0 || part.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

std::variant<FormFields, QString> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty())
        return QStringLiteral("multipart 请求缺少 boundary");
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return QStringLiteral("multipart 请求体格式错误");

    FormFields fields;
    for (;;) {
        // Each round begins with pos at the start of a delimiter. After it, "--" closes the body
        // and a line break opens another part.
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return fields;
        if (body.mid(pos, 2) != "\r\n")
            return QStringLiteral("multipart 请求体格式错误");
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0)
            return QStringLiteral("multipart 请求体格式错误");
        const qsizetype contentStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, not to the value, so an
        // empty value matches right at contentStart.
        const qsizetype next = body.indexOf("\r\n" + delimiter, contentStart);
        if (next < 0)
            return QStringLiteral("multipart 请求体不完整");

        QByteArray name;
        for (const QByteArray &line : body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:"))
                name = headerParameter(trimmed.mid(trimmed.indexOf(':') + 1), "name");
        }
        if (name.isEmpty())
            return QStringLiteral("multipart 字段缺少名称");
        fields.insert(QString::fromUtf8(name),
                      QString::fromUtf8(body.mid(contentStart, next - contentStart)));
        // Skipping that line break puts pos back on the delimiter for the next round.
        pos = next + 2;
    }
}

} // namespace

std::variant<FormFields, QString> parseForm(const QByteArray &contentType, const QByteArray &body)
{
    const QByteArray type = contentType.split(';').constFirst().trimmed().toLower();
    if (type == "multipart/form-data")
        return parseMultipart(contentType, body);

    FormFields fields;
    if (type == "application/x-www-form-urlencoded") {
        // Plus signs must become spaces before percent-decoding: a+b%2Bc gives "a b+c", while the
        // other order would lose the real plus.
        QByteArray plusless = body;
        plusless.replace('+', ' ');
        const QUrlQuery query(QString::fromUtf8(plusless));
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
            fields.insert(key, value);
        return fields;
    }
    if (type == "application/json" || (type.isEmpty() && body.trimmed().startsWith('{'))) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (!doc.isObject())
            return QStringLiteral("请求体不是有效的 JSON 对象");
        const QJsonObject object = doc.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Booleans, nulls, arrays and nested objects are left out without an error. Seventeen
            // digits keep a double exact, and 42 still becomes "42".
            if (it->isString())
                fields.insert(it.key(), it->toString());
            else if (it->isDouble())
                fields.insert(it.key(), QString::number(it->toDouble(), 'g', 17));
        }
        return fields;
    }
    return QStringLiteral("不支持的请求体类型 \"%1\"，请使用 multipart/form-data")
        .arg(QString::fromLatin1(type));
}

} // namespace sim
