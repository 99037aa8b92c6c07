/*
 * Holds the user record as one map, replaced whole and announced only when the content differs.
 */
#include "userinfostore.h"

UserInfoStore::UserInfoStore(QObject *parent) : QObject(parent), m_userInfo(initialRecord()) {}

QVariantMap UserInfoStore::initialRecord()
{
    // There is no "roles" key, so hasRoles is false until a record brings one.
    return {{QStringLiteral("userId"), QString()},
            {QStringLiteral("username"), QString()},
            {QStringLiteral("photo"), QString()},
            {QStringLiteral("time"), 0},
            {QStringLiteral("permissions"), QVariantList()}};
}

void UserInfoStore::setUserInfo(const QVariantMap &info)
{
    if (info == m_userInfo)
        return;
    m_userInfo = info;
    emit userInfoChanged();
}
