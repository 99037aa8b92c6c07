#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class LocalStore;
class SessionStore;
class CredentialStore;
class SystemInfoStore;
class UserInfoStore;
class ThemeConfigStore;
class RoutesListStore;
class TagsViewRoutesStore;
class KeepAliveNamesStore;
class QQmlEngine;
class QJSEngine;

Q_MOC_INCLUDE("localstore.h")
Q_MOC_INCLUDE("sessionstore.h")
Q_MOC_INCLUDE("systeminfostore.h")
Q_MOC_INCLUDE("userinfostore.h")
Q_MOC_INCLUDE("themeconfigstore.h")
Q_MOC_INCLUDE("routesliststore.h")
Q_MOC_INCLUDE("tagsviewroutesstore.h")
Q_MOC_INCLUDE("keepalivenamesstore.h")

/**
 * @brief The named shared state records of one interface load; each store is created on first use
 * and lives until the interface reloads. The process-lifetime storages are handed in.
 */
class StoreContainer : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Stores)
    QML_SINGLETON
    Q_PROPERTY(SystemInfoStore *useSystemInfoStore READ systemInfo CONSTANT)
    Q_PROPERTY(UserInfoStore *userInfo READ userInfo CONSTANT)
    Q_PROPERTY(ThemeConfigStore *themeConfig READ themeConfig CONSTANT)
    Q_PROPERTY(RoutesListStore *routesList READ routesList CONSTANT)
    Q_PROPERTY(TagsViewRoutesStore *tagsViewRoutes READ tagsViewRoutes CONSTANT)
    Q_PROPERTY(KeepAliveNamesStore *keepALiveNames READ keepAliveNames CONSTANT)
    Q_PROPERTY(LocalStore *local READ local CONSTANT)
    Q_PROPERTY(SessionStore *session READ session CONSTANT)
public:
    StoreContainer(LocalStore *local, SessionStore *session, CredentialStore *credentials,
                   QObject *parent = nullptr);

    /// The container of the interface load that owns @p engine.
    static StoreContainer *create(QQmlEngine *, QJSEngine *engine);

    LocalStore *local() const { return m_local; }
    SessionStore *session() const { return m_session; }
    CredentialStore *credentials() const { return m_credentials; }

    SystemInfoStore *systemInfo();
    UserInfoStore *userInfo();
    ThemeConfigStore *themeConfig();
    RoutesListStore *routesList();
    TagsViewRoutesStore *tagsViewRoutes();
    KeepAliveNamesStore *keepAliveNames();

private:
    LocalStore *m_local;
    SessionStore *m_session;
    CredentialStore *m_credentials;
    SystemInfoStore *m_systemInfo = nullptr;
    UserInfoStore *m_userInfo = nullptr;
    ThemeConfigStore *m_themeConfig = nullptr;
    RoutesListStore *m_routesList = nullptr;
    TagsViewRoutesStore *m_tagsViewRoutes = nullptr;
    KeepAliveNamesStore *m_keepAliveNames = nullptr;
};
