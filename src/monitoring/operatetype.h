#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// winnt.h defines DELETE as a macro; the service's enumerations use the word as a name.
#ifdef DELETE
#undef DELETE
#endif

/// @brief The resident editor's mode.
namespace OperateType {
Q_NAMESPACE
QML_ELEMENT

enum Value
{
    INSERT,
    UPDATE,
    DELETE
};
Q_ENUM_NS(Value)

/// "insert", "update" or "delete".
QString text(Value value);

} // namespace OperateType
