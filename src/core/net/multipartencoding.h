#pragma once

#include "formfields.h"

#include <QByteArray>
#include <QJsonObject>

class QHttpMultiPart;

/// @brief One part of a multipart form: the field's name and the bytes of its body.
struct MultipartField
{
    QString name;
    QByteArray body;

    bool operator==(const MultipartField &other) const = default;
};

/// The parts of @p fields in field order. Fields without a value (invalid, null, JSON null) are left
/// out; objects and lists are sent as compact JSON text, a JSON string as its text, other values as
/// fieldScalarText gives them; every body is UTF-8.
QList<MultipartField> multipartFields(const FieldList &fields);

/// The Content-Disposition of a part named @p name; a quote in the name is percent-encoded so that it
/// cannot end the quoted name.
QString multipartDisposition(const QString &name);

/// The fields of a flat JSON object, in the object's order, for sending it as a multipart form.
FieldList fieldsFromJsonObject(const QJsonObject &object);

/// A form/data multipart holding the parts of @p fields; the caller owns it.
QHttpMultiPart *buildMultipartForm(const FieldList &fields);
