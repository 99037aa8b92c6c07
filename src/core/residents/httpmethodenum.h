#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#ifdef DELETE
#undef DELETE
#endif

/// @brief The methods a caller may pick for a save (resident editor, profile editor).
namespace HttpMethodEnum {
Q_NAMESPACE
QML_ELEMENT

enum HttpMethod
{
    POST,
    PUT,
    DELETE,
    GET
};
Q_ENUM_NS(HttpMethod)

/// "post", "put", "delete" or "get".
QString text(HttpMethod method);
/// The method as it goes on the wire ("POST").
QString verb(HttpMethod method);

} // namespace HttpMethodEnum
