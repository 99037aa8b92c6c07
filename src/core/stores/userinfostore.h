#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The signed-in user (`userInfo`): id, display name, photo, load time, roles, permissions.
 *
 * Before the record is loaded it holds empty texts, time 0, no permissions and no roles.
 */
class UserInfoStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the store container")
    Q_PROPERTY(QVariantMap userInfo READ userInfo WRITE setUserInfo NOTIFY userInfoChanged)
  public:
    static constexpr auto StoreId = "userInfo";

    explicit UserInfoStore(QObject *parent = nullptr);

    QVariantMap userInfo() const { return m_userInfo; }
    void setUserInfo(const QVariantMap &info);

    QStringList roles() const { return m_userInfo.value(QStringLiteral("roles")).toStringList(); }
    bool hasRoles() const { return m_userInfo.contains(QStringLiteral("roles")); }

    static QVariantMap initialRecord();

  signals:
    void userInfoChanged();

  private:
    QVariantMap m_userInfo;
};
