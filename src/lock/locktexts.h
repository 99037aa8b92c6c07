#pragma once

#include <QString>

/// The lock screen's own words.
namespace LockTexts {
inline QString passwordPlaceholder()
{
    return QStringLiteral("请输入密码");
}
inline QString userNamePlaceholder()
{
    return QStringLiteral("请输入用户名");
}
inline QString slideToUnlock()
{
    return QStringLiteral("上滑解锁");
}
inline QString displayName()
{
    return QStringLiteral("Administrator");
}
inline QString passwordMissing()
{
    return QStringLiteral("请输入密码");
}
inline QString userNameMissing()
{
    return QStringLiteral("请输入用户名");
}
inline QString unlockFailed()
{
    return QStringLiteral("解锁失败，请重试");
}
} // namespace LockTexts
