#pragma once

#include <QString>

/// The workspace's own texts.
namespace WorkspaceTexts {
inline const QString NotFoundCode = QStringLiteral("404");
inline const QString NotFoundMessage = QStringLiteral("地址输入错误，请重新输入地址");
inline const QString NotFoundButton = QStringLiteral("返回首页");
inline const QString NoPowerCode = QStringLiteral("401");
inline const QString NoPowerMessage = QStringLiteral("您未被授权，没有操作权限~");
inline const QString NoPowerButton = QStringLiteral("重新授权");
inline const QString LinkRefused = QStringLiteral("只能打开 http 或 https 开头的外部链接");
inline const QString LinkFailed = QStringLiteral("无法打开外部链接");
inline const QString WelcomeHeading = QStringLiteral("欢迎登录澜禾用户管理系统");
inline const QString WelcomeSubheading = QStringLiteral("Welcome to LH customer manage system");
inline const QString Footer = QStringLiteral("Copyright © 澜禾科技 版权所有");
inline const QString CloseFullScreen = QStringLiteral("关闭全屏");
inline const QString BackToTop = QStringLiteral("回到顶部");
inline const QString ToggleMenu = QStringLiteral("展开或收起菜单");
inline const QString CloseMenuMask = QStringLiteral("关闭菜单");
} // namespace WorkspaceTexts
