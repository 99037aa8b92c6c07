#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <utility>

/// Ordered fields of a query or a multipart form. A value may itself be a FieldList (nested
/// object), a QVariantMap, a QVariantList, a QDateTime, a null QVariant (key with empty value) or an
/// invalid QVariant (left out).
using FieldList = QList<std::pair<QString, QVariant>>;
Q_DECLARE_METATYPE(FieldList)

/// Numbers as JavaScript prints them: integral values without a fraction, others shortest round-trip.
QString fieldNumberText(double value);

/// True for a value the service reads as "no value": a null QVariant or std::nullptr_t.
bool isNullFieldValue(const QVariant &value);

/// Text of a scalar value for a query pair or a multipart part: booleans as true/false, numbers as
/// fieldNumberText, dates in ISO form (date-times in UTC with milliseconds), bytes as UTF-8.
QString fieldScalarText(const QVariant &value);
