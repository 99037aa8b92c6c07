#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The change-password screen's texts, kept together.
namespace PasswordTexts {
inline const QString Title = QStringLiteral("修 改 密 码");
inline const QString NewPlaceholder = QStringLiteral("请输入新密码");
inline const QString ConfirmPlaceholder = QStringLiteral("请输入确认密码");
inline const QString NewRequired = QStringLiteral("请输入新密码");
inline const QString ConfirmRequired = QStringLiteral("请输入确认密码");
inline const QString ConfirmMismatch = QStringLiteral("确认密码输入有误");
/// A password any care-home service can be expected to take: at least this many characters.
inline constexpr int MinLength = 6;
inline const QString TooShort = QStringLiteral("新密码至少需要 6 个字符");
inline const QString Changed = QStringLiteral("修改成功，请重新登录");
inline const QString TooLong = QStringLiteral("新密码过长，无法加密发送，请缩短后重试");
/// The failure code with which the service refuses the change for an unknown or expired account.
inline const QString SignInAgainCode = QStringLiteral("90000");
} // namespace PasswordTexts

/// @brief The change-password screen's texts for its view (QML singleton `PasswordTexts`): those
/// above that it shows as they stand, and the words only the view uses.
class PasswordTextTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PasswordTexts)
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString newPlaceholder READ newPlaceholder CONSTANT)
    Q_PROPERTY(QString confirmPlaceholder READ confirmPlaceholder CONSTANT)
    /// Accessible names of the two fields.
    Q_PROPERTY(QString newPassword READ newPassword CONSTANT)
    Q_PROPERTY(QString confirmPassword READ confirmPassword CONSTANT)
  public:
    using QObject::QObject;

    static QString title() { return PasswordTexts::Title; }
    static QString newPlaceholder() { return PasswordTexts::NewPlaceholder; }
    static QString confirmPlaceholder() { return PasswordTexts::ConfirmPlaceholder; }
    static QString newPassword() { return QStringLiteral("新密码"); }
    static QString confirmPassword() { return QStringLiteral("确认密码"); }
};
