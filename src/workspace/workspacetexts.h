/*
 * Keeps the fixed interface strings as shared constants and hands most of them to QML through a
 * singleton of read-only properties. Each getter returns its constant unchanged, so C++ code and
 * views show the same wording. To add a text for the views, define the constant, then a property
 * and its getter; a constant alone stays invisible to QML. The properties are CONSTANT and have no
 * change signal, so a binding would not notice a value that changed at run time.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The workspace's own texts.
namespace WorkspaceTexts {
// Kept as text, not a number, because it is handed out as a string like the messages beside it.
inline const QString NotFoundCode = QStringLiteral("404");
inline const QString NotFoundMessage = QStringLiteral("地址输入错误，请重新输入地址");
inline const QString NotFoundButton = QStringLiteral("返回首页");
inline const QString NoPowerCode = QStringLiteral("401");
inline const QString NoPowerMessage = QStringLiteral("您未被授权，没有操作权限~");
inline const QString NoPowerButton = QStringLiteral("重新授权");
// Says that only http or https links can be opened. It has no property in the table below, so C++
// code can use it but QML cannot read it there.
inline const QString LinkRefused = QStringLiteral("只能打开 http 或 https 开头的外部链接");
// Says that the link could not be opened, a separate case from the refused address above; it too
// has no property below.
inline const QString LinkFailed = QStringLiteral("无法打开外部链接");
inline const QString WelcomeHeading = QStringLiteral("欢迎登录澜禾用户管理系统");
inline const QString WelcomeSubheading = QStringLiteral("Welcome to LH customer manage system");
inline const QString Footer = QStringLiteral("Copyright © 澜禾科技 版权所有");
inline const QString CloseFullScreen = QStringLiteral("关闭全屏");
inline const QString BackToTop = QStringLiteral("回到顶部");
inline const QString ToggleMenu = QStringLiteral("展开或收起菜单");
inline const QString CloseMenuMask = QStringLiteral("关闭菜单");
/// A route whose page is not part of this build.
inline const QString PageUnderConstruction = QStringLiteral("页面建设中");
} // namespace WorkspaceTexts

/// @brief The texts above that the frame and its pages show as they stand, as the QML singleton
/// `WorkspaceTexts`, so that the views do not repeat them.
class WorkspaceTextTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WorkspaceTexts)
    QML_SINGLETON
    Q_PROPERTY(QString notFoundCode READ notFoundCode CONSTANT)
    Q_PROPERTY(QString notFoundMessage READ notFoundMessage CONSTANT)
    Q_PROPERTY(QString notFoundButton READ notFoundButton CONSTANT)
    Q_PROPERTY(QString noPowerCode READ noPowerCode CONSTANT)
    Q_PROPERTY(QString noPowerMessage READ noPowerMessage CONSTANT)
    Q_PROPERTY(QString noPowerButton READ noPowerButton CONSTANT)
    Q_PROPERTY(QString welcomeHeading READ welcomeHeading CONSTANT)
    Q_PROPERTY(QString welcomeSubheading READ welcomeSubheading CONSTANT)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    Q_PROPERTY(QString closeFullScreen READ closeFullScreen CONSTANT)
    Q_PROPERTY(QString backToTop READ backToTop CONSTANT)
    Q_PROPERTY(QString toggleMenu READ toggleMenu CONSTANT)
    Q_PROPERTY(QString closeMenuMask READ closeMenuMask CONSTANT)
    Q_PROPERTY(QString pageUnderConstruction READ pageUnderConstruction CONSTANT)
  public:
    using QObject::QObject;

    // Static, since the getters need no object state; the meta-object system can still call them
    // as property readers. Returning by value is cheap, because QString copies share their data.
    static QString notFoundCode() { return WorkspaceTexts::NotFoundCode; }
    static QString notFoundMessage() { return WorkspaceTexts::NotFoundMessage; }
    static QString notFoundButton() { return WorkspaceTexts::NotFoundButton; }
    static QString noPowerCode() { return WorkspaceTexts::NoPowerCode; }
    static QString noPowerMessage() { return WorkspaceTexts::NoPowerMessage; }
    static QString noPowerButton() { return WorkspaceTexts::NoPowerButton; }
    static QString welcomeHeading() { return WorkspaceTexts::WelcomeHeading; }
    static QString welcomeSubheading() { return WorkspaceTexts::WelcomeSubheading; }
    static QString footer() { return WorkspaceTexts::Footer; }
    static QString closeFullScreen() { return WorkspaceTexts::CloseFullScreen; }
    static QString backToTop() { return WorkspaceTexts::BackToTop; }
    static QString toggleMenu() { return WorkspaceTexts::ToggleMenu; }
    static QString closeMenuMask() { return WorkspaceTexts::CloseMenuMask; }
    static QString pageUnderConstruction() { return WorkspaceTexts::PageUnderConstruction; }
};
