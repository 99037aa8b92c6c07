/*
 * Gives single values the text that both query pairs and multipart parts carry, so a value reads
 * the same in either.
 */
#include "formfields.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

QString fieldNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The bound keeps the cast inside qint64 and exact: 5.0 becomes "5", while 2.5 and 1e15 take
    // the shortest form below.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool isNullFieldValue(const QVariant &value)
{
    // An invalid QVariant is null here too, so callers that treat the two differently must test
    // isValid() first.
    return value.typeId() == QMetaType::Nullptr || value.isNull();
}

QString fieldScalarText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return fieldNumberText(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Converted first, so 08:00 at UTC+8 ends as 00:00:00.000Z.
        return dt.toUTC().toString(Qt::ISODateWithMs);
    }
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}
