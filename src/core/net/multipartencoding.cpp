#include "multipartencoding.h"

#include "jsontext.h"

#include <QHttpMultiPart>
#include <QJsonValue>
#include <QNetworkRequest>
#include <optional>

namespace {

/// Text of one multipart field; no value for fields that are left out.
std::optional<QString> partText(const QVariant &value)
{
    if (!value.isValid() || isNullFieldValue(value))
        return std::nullopt;
    const int type = value.typeId();
    if (type == QMetaType::QJsonValue) {
        const QJsonValue json = value.toJsonValue();
        if (json.isNull() || json.isUndefined())
            return std::nullopt;
        if (json.isString())
            return json.toString();
        return jsonText(json);
    }
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantList || type == QMetaType::QStringList ||
        type == QMetaType::QJsonObject || type == QMetaType::QJsonArray)
        return jsonText(QJsonValue::fromVariant(value));
    return fieldScalarText(value);
}

} // namespace

QList<MultipartField> multipartFields(const FieldList &fields)
{
    QList<MultipartField> parts;
    for (const auto &[name, value] : fields) {
        if (const auto text = partText(value))
            parts.append({name, text->toUtf8()});
    }
    return parts;
}

QString multipartDisposition(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("%22"));
    return QStringLiteral("form-data; name=\"%1\"").arg(escaped);
}

FieldList fieldsFromJsonObject(const QJsonObject &object)
{
    FieldList fields;
    // The iterator's value is a reference type; a QVariant of it would not be read as a QJsonValue, and
    // every field would go out as an empty text.
    for (auto it = object.begin(); it != object.end(); ++it)
        fields.append({it.key(), QVariant::fromValue(QJsonValue(it.value()))});
    return fields;
}

QHttpMultiPart *buildMultipartForm(const FieldList &fields)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const MultipartField &field : multipartFields(fields)) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, multipartDisposition(field.name));
        part.setBody(field.body);
        form->append(part);
    }
    return form;
}
