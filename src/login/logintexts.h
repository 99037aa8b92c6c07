#pragma once

#include <QString>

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
