/*
 * Turns the editor's mode into a lower-case word; a value outside the enumerators gives an empty
 * string.
 */
#include "operatetype.h"

QString OperateType::text(Value value)
{
    switch (value) {
    case INSERT:
        return QStringLiteral("insert");
    case UPDATE:
        return QStringLiteral("update");
    case DELETE:
        return QStringLiteral("delete");
    }
    return {};
}
