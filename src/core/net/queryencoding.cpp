/*
 * Flattens nested fields into "key=value" pairs and joins them with "&". The helpers call each
 * other down through objects and lists, lengthening a plain key on the way; key and value are
 * encoded once, where a pair is written, so the dots and brackets of the path are never encoded
 * twice.
 */
#include "queryencoding.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSequentialIterable>
#include <QStringList>
#include <QUrl>

namespace {

// Percent-encoding yields plain ASCII, so the Latin-1 conversion loses nothing.
QString encode(const QString &text)
{
    // Leaves exactly the RFC 3986 unreserved characters (ALPHA DIGIT - . _ ~) as they are.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void appendPairs(QStringList &out, const QString &key, const QVariant &value);

// With no prefix the name stands alone: "c" stays "c" at the top and becomes "b.c" under "b".
void appendFields(QStringList &out, const QString &prefix, const FieldList &fields)
{
    for (const auto &[name, value] : fields)
        appendPairs(out, prefix.isEmpty() ? name : prefix + QLatin1Char('.') + name, value);
}

void appendJson(QStringList &out, const QString &key, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
        return;
    case QJsonValue::Null:
        out << encode(key) + QLatin1Char('=');
        return;
    case QJsonValue::Object: {
        // An empty object adds no pair at all, not even its key; the same holds for an empty
        // array.
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            appendJson(out, key + QLatin1Char('.') + it.key(), it.value());
        return;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            appendJson(out, key + QStringLiteral("[%1]").arg(i), array.at(i));
        return;
    }
    case QJsonValue::Double:
        out << encode(key) + QLatin1Char('=') + encode(fieldNumberText(value.toDouble()));
        return;
    default:
        // Booleans and strings are left here. As plain variants they run through to the last line
        // of appendPairs() and do not come back.
        appendPairs(out, key, value.toVariant());
        return;
    }
}

void appendPairs(QStringList &out, const QString &key, const QVariant &value)
{
    // This has to precede the null test, which is also true for an invalid value and would write
    // "key=".
    if (!value.isValid())
        return; // a field without a value is left out
    const int type = value.typeId();
    if (type == qMetaTypeId<FieldList>()) {
        appendFields(out, key, value.value<FieldList>());
        return;
    }
    if (type == QMetaType::QJsonValue) {
        appendJson(out, key, value.toJsonValue());
        return;
    }
    if (type == QMetaType::QJsonObject || type == QMetaType::QJsonArray || type == QMetaType::QJsonDocument) {
        appendJson(out, key, QJsonValue::fromVariant(value));
        return;
    }
    if (isNullFieldValue(value)) {
        out << encode(key) + QLatin1Char('=');
        return;
    }
    if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) {
        // A hash has no dependable order; going through a map gives equal hashes the same query
        // text.
        const QVariantMap map = value.toMap(); // sorted by key
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            appendPairs(out, key + QLatin1Char('.') + it.key(), it.value());
        return;
    }
    if (type == QMetaType::QDateTime && !value.toDateTime().isValid())
        return; // no ISO form exists for an invalid date
    // Text is kept out of the list branch so that it goes out whole, not split into indexed
    // elements.
    const bool textLike = type == QMetaType::QString || type == QMetaType::QByteArray;
    if (!textLike && value.canConvert<QSequentialIterable>()) {
        const QSequentialIterable list = value.value<QSequentialIterable>();
        int index = 0;
        // The index advances even for an item that is left out: 1, an invalid value and 3 under
        // "d" give d[0] and d[2].
        for (const QVariant &item : list)
            appendPairs(out, key + QStringLiteral("[%1]").arg(index++), item);
        return;
    }
    out << encode(key) + QLatin1Char('=') + encode(fieldScalarText(value));
}

} // namespace

// No fields, or only ones left out, give an empty text, for which ServiceClient::request() adds no
// "?".
QString encodeQuery(const FieldList &fields)
{
    QStringList pairs;
    appendFields(pairs, QString(), fields);
    return pairs.join(QLatin1Char('&'));
}
