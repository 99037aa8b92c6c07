/*
 * Holds the fixed Chinese wording of the user area in one place for both QML and C++. QML reads
 * the texts as properties of a singleton, while C++ calls the same static functions without an
 * instance. The properties are constant and have no change signal, so a binding would not notice a
 * text that changed at run time. Texts handed out from C++, such as validation errors, have a
 * function but no property.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// @brief The user area's words, its menu search's and its profile editor's (QML singleton
/// `UserAreaTexts`).
class UserAreaTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Hints of the top bar's cells.
    Q_PROPERTY(QString componentSize READ componentSize CONSTANT)
    Q_PROPERTY(QString menuSearch READ menuSearch CONSTANT)
    Q_PROPERTY(QString layoutSettings READ layoutSettings CONSTANT)
    Q_PROPERTY(QString enterFullScreen READ enterFullScreen CONSTANT)
    Q_PROPERTY(QString leaveFullScreen READ leaveFullScreen CONSTANT)
    /// The control sizes the size menu offers.
    Q_PROPERTY(QString sizeLarge READ sizeLarge CONSTANT)
    Q_PROPERTY(QString sizeDefault READ sizeDefault CONSTANT)
    Q_PROPERTY(QString sizeSmall READ sizeSmall CONSTANT)
    /// The account menu's entry and the profile editor's title.
    Q_PROPERTY(QString editProfile READ editProfile CONSTANT)
    Q_PROPERTY(QString logout READ logout CONSTANT)
    Q_PROPERTY(QString fullScreenUnsupported READ fullScreenUnsupported CONSTANT)
    Q_PROPERTY(QString menuSearchPlaceholder READ menuSearchPlaceholder CONSTANT)

    /// The profile editor's field labels (accessible names too) and placeholders.
    Q_PROPERTY(QString username READ username CONSTANT)
    Q_PROPERTY(QString usernamePlaceholder READ usernamePlaceholder CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder CONSTANT)
    Q_PROPERTY(QString nickname READ nickname CONSTANT)
    Q_PROPERTY(QString nicknamePlaceholder READ nicknamePlaceholder CONSTANT)
    Q_PROPERTY(QString realname READ realname CONSTANT)
    Q_PROPERTY(QString realnamePlaceholder READ realnamePlaceholder CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QString phonePlaceholder READ phonePlaceholder CONSTANT)
    Q_PROPERTY(QString sex READ sex CONSTANT)
    Q_PROPERTY(QString sexPlaceholder READ sexPlaceholder CONSTANT)
    Q_PROPERTY(QString male READ male CONSTANT)
    Q_PROPERTY(QString female READ female CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString emailPlaceholder READ emailPlaceholder CONSTANT)
    Q_PROPERTY(QString birthday READ birthday CONSTANT)
    Q_PROPERTY(QString birthdayPlaceholder READ birthdayPlaceholder CONSTANT)
    Q_PROPERTY(QString remark READ remark CONSTANT)
    Q_PROPERTY(QString remarkPlaceholder READ remarkPlaceholder CONSTANT)
    /// The editor's buttons, spaced as the dialog shows them.
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    Q_PROPERTY(QString save READ save CONSTANT)
  public:
    using QObject::QObject;

    static QString componentSize() { return QStringLiteral("组件大小"); }
    static QString menuSearch() { return QStringLiteral("菜单搜索"); }
    static QString layoutSettings() { return QStringLiteral("布局配置"); }
    // This text and the next are two constants, not one that changes, so the view has to choose
    // between them by the current window state.
    static QString enterFullScreen() { return QStringLiteral("开全屏"); }
    static QString leaveFullScreen() { return QStringLiteral("关全屏"); }
    // The size words are labels only. The stored setting is a separate key, such as the "large"
    // that UserAreaController starts with, so rewording a label does not affect saved records.
    static QString sizeLarge() { return QStringLiteral("大型"); }
    static QString sizeDefault() { return QStringLiteral("默认"); }
    static QString sizeSmall() { return QStringLiteral("小型"); }
    static QString editProfile() { return QStringLiteral("修改信息"); }
    static QString logout() { return QStringLiteral("退出登录"); }
    static QString fullScreenUnsupported() { return QStringLiteral("暂不不支持全屏"); }
    // The hint says that Chinese text and route paths can be searched, so it has to change
    // together with what the search accepts.
    static QString menuSearchPlaceholder() { return QStringLiteral("菜单搜索：支持中文、路由路径"); }
    // Has no Q_PROPERTY, so QML cannot read it from the singleton; it is for C++ callers.
    static QString linkUnopenable() { return QStringLiteral("无法打开此链接"); }

    static QString username() { return QStringLiteral("用户名"); }
    // Also returned by usernameRequired(): changing this wording changes the validation error
    // along with the placeholder.
    static QString usernamePlaceholder() { return QStringLiteral("请输入用户名"); }
    static QString password() { return QStringLiteral("登录密码"); }
    // Tells the operator that a blank password is not updated. ProfileEditor does not act on this
    // itself: it sends the password field with the rest of the record, blank or not.
    static QString passwordPlaceholder() { return QStringLiteral("登录密码，不输入则不更新"); }
    // ProfileEditor::validate() checks neither the nickname nor the real name, which is why no
    // error texts exist for them.
    static QString nickname() { return QStringLiteral("用户昵称"); }
    static QString nicknamePlaceholder() { return QStringLiteral("请输入用户昵称"); }
    static QString realname() { return QStringLiteral("真实姓名"); }
    static QString realnamePlaceholder() { return QStringLiteral("请输入真实姓名"); }
    static QString phone() { return QStringLiteral("手机号"); }
    static QString phonePlaceholder() { return QStringLiteral("请输入手机号"); }
    static QString sex() { return QStringLiteral("性别"); }
    static QString sexPlaceholder() { return QStringLiteral("请选择性别"); }
    // Words for display. ProfileEditor stores whatever value the view passes to setField() for
    // "sex" and does not compare it with these.
    static QString male() { return QStringLiteral("男"); }
    static QString female() { return QStringLiteral("女"); }
    static QString email() { return QStringLiteral("邮箱"); }
    static QString emailPlaceholder() { return QStringLiteral("请输入邮箱地址"); }
    static QString birthday() { return QStringLiteral("出生日期"); }
    static QString birthdayPlaceholder() { return QStringLiteral("请选择出生日期"); }
    static QString remark() { return QStringLiteral("用户描述"); }
    // Names no length, though ProfileEditor::setField() cuts the text at RemarkLimit, 150 units.
    static QString remarkPlaceholder() { return QStringLiteral("请输入用户描述"); }
    // The blank between the characters is part of the text, so code or tests that find the button
    // by its label must include it.
    static QString cancel() { return QStringLiteral("取 消"); }
    static QString save() { return QStringLiteral("保 存"); }

    /// The editor's refusals and its word of success.
    static QString usernameRequired() { return usernamePlaceholder(); }
    // Shown when isPhone() refuses the text, for example "12". An empty number is accepted and
    // does not lead here.
    static QString phoneInvalid() { return QStringLiteral("请输入正确的手机号"); }
    // Shown when isEmail() refuses the text, for example "a@b", which has no dot in its host. An
    // empty address is accepted.
    static QString emailInvalid() { return QStringLiteral("请输入正确的邮箱地址"); }
    // Passed to the notifier once a save has succeeded, even if the editor has been destroyed by
    // then.
    static QString saved() { return QStringLiteral("保存成功"); }
};
