#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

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

/// @brief The lock screen's texts for its view (QML singleton `LockTexts`): those above that it
/// shows as they stand, and the words only the view uses.
class LockTextTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LockTexts)
    QML_SINGLETON
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder CONSTANT)
    Q_PROPERTY(QString userNamePlaceholder READ userNamePlaceholder CONSTANT)
    Q_PROPERTY(QString slideToUnlock READ slideToUnlock CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    /// Accessible names of the unlock form's fields and button.
    Q_PROPERTY(QString userName READ userName CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString unlock READ unlock CONSTANT)
  public:
    using QObject::QObject;

    static QString passwordPlaceholder() { return LockTexts::passwordPlaceholder(); }
    static QString userNamePlaceholder() { return LockTexts::userNamePlaceholder(); }
    static QString slideToUnlock() { return LockTexts::slideToUnlock(); }
    static QString displayName() { return LockTexts::displayName(); }
    static QString userName() { return QStringLiteral("用户名"); }
    static QString password() { return QStringLiteral("密码"); }
    static QString unlock() { return QStringLiteral("解锁"); }
};
