/*
 * Declares the object through which views reach the shared stores as properties. It owns the six
 * state stores it creates and only passes on the storages given to it. The properties can be
 * CONSTANT because a store, once created, is not replaced while the container lives.
 */
#pragma once

#include "keepalivenamesstore.h"
#include "localstore.h"
#include "routesliststore.h"
#include "sessionstore.h"
#include "systeminfostore.h"
#include "tagsviewroutesstore.h"
#include "themeconfigstore.h"
#include "userinfostore.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

/* A forward declaration is enough, since the pointer is only stored and handed on; it is not
   offered as a property. */
class CredentialStore;

/**
 * @brief The named shared state records of one interface load; each store is created on first use
 * and lives until the interface reloads. The process-lifetime storages are handed in.
 */
class StoreContainer : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Stores)
    QML_UNCREATABLE("A load's stores: views are handed App.stores.")
    Q_PROPERTY(SystemInfoStore *useSystemInfoStore READ systemInfo CONSTANT)
    Q_PROPERTY(UserInfoStore *userInfo READ userInfo CONSTANT)
    Q_PROPERTY(ThemeConfigStore *themeConfig READ themeConfig CONSTANT)
    Q_PROPERTY(RoutesListStore *routesList READ routesList CONSTANT)
    Q_PROPERTY(TagsViewRoutesStore *tagsViewRoutes READ tagsViewRoutes CONSTANT)
    Q_PROPERTY(KeepAliveNamesStore *keepALiveNames READ keepAliveNames CONSTANT)
    Q_PROPERTY(LocalStore *local READ local CONSTANT)
    Q_PROPERTY(SessionStore *session READ session CONSTANT)
  public:
    /* The three pointers are neither reparented nor deleted here, so they must outlive the
       container and the stores that receive them. */
    StoreContainer(LocalStore *local, SessionStore *session, CredentialStore *credentials,
                   QObject *parent = nullptr);

    LocalStore *local() const { return m_local; }
    SessionStore *session() const { return m_session; }
    CredentialStore *credentials() const { return m_credentials; }

    /* Reading the matching property from QML counts as the first call and creates the store. */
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
    /* Null until first use; ownership lies with the QObject parent, not with these pointers. */
    SystemInfoStore *m_systemInfo = nullptr;
    UserInfoStore *m_userInfo = nullptr;
    ThemeConfigStore *m_themeConfig = nullptr;
    RoutesListStore *m_routesList = nullptr;
    TagsViewRoutesStore *m_tagsViewRoutes = nullptr;
    KeepAliveNamesStore *m_keepAliveNames = nullptr;
};
