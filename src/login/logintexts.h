#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The login screen's texts, kept together.
namespace LoginTexts {
inline QString usernameRequired()
{
    return QStringLiteral("请输入用户名");
}
inline QString passwordRequired()
{
    return QStringLiteral("请输入密码");
}
/// An empty field asks for what it wants in the words its required-field message uses.
inline QString usernamePlaceholder()
{
    return usernameRequired();
}
inline QString passwordPlaceholder()
{
    return passwordRequired();
}
inline QString serverAddressMissing()
{
    return QStringLiteral("请设置服务器地址");
}
/// Follows the greeting of the hour and the full-width comma.
inline QString welcomeBack()
{
    return QStringLiteral("欢迎回来！");
}
inline QString greetingSeparator()
{
    return QStringLiteral("，");
}
} // namespace LoginTexts

/// @brief The texts above that the login screen shows as they stand, as the QML singleton
/// `LoginTexts`, so that the view does not repeat them.
class LoginTextTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoginTexts)
    QML_SINGLETON
    Q_PROPERTY(QString usernamePlaceholder READ usernamePlaceholder CONSTANT)
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder CONSTANT)
  public:
    using QObject::QObject;

    static QString usernamePlaceholder() { return LoginTexts::usernamePlaceholder(); }
    static QString passwordPlaceholder() { return LoginTexts::passwordPlaceholder(); }
};
