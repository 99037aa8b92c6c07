#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcNav)

/// Locations the guard and the page title treat on their own.
namespace RouterPaths {
inline const QString Login = QStringLiteral("/login");
inline const QString UpdatePwd = QStringLiteral("/updatePwd");
/// Where a signed-in operator who asks for the login screen is taken.
inline const QString Board = QStringLiteral("/bus/customer");
} // namespace RouterPaths
