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

/// @brief The login screen's texts for its view (QML singleton `LoginTexts`): those above that it
/// shows as they stand, and the words only the view uses.
class LoginTextTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoginTexts)
    QML_SINGLETON
    Q_PROPERTY(QString usernamePlaceholder READ usernamePlaceholder CONSTANT)
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder CONSTANT)
    /// Accessible names of the sign-in fields.
    Q_PROPERTY(QString username READ username CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString rememberPassword READ rememberPassword CONSTANT)
    Q_PROPERTY(QString signIn READ signIn CONSTANT)
    /// The server button's accessible name and the server dialog's title.
    Q_PROPERTY(QString serverSettings READ serverSettings CONSTANT)
    Q_PROPERTY(QString serverAddress READ serverAddress CONSTANT)
    Q_PROPERTY(QString ok READ ok CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
  public:
    using QObject::QObject;

    static QString usernamePlaceholder() { return LoginTexts::usernamePlaceholder(); }
    static QString passwordPlaceholder() { return LoginTexts::passwordPlaceholder(); }
    static QString username() { return QStringLiteral("用户名"); }
    static QString password() { return QStringLiteral("密码"); }
    static QString rememberPassword() { return QStringLiteral("记住密码"); }
    static QString signIn() { return QStringLiteral("登 录"); }
    static QString serverSettings() { return QStringLiteral("设置服务器"); }
    static QString serverAddress() { return QStringLiteral("服务器地址"); }
    static QString ok() { return QStringLiteral("确定"); }
    static QString cancel() { return QStringLiteral("取消"); }
};
