/*
 * Builds the state stores on demand: an accessor creates its store at the first call, keeps the
 * pointer and returns the same object afterwards. The stores are children of the container and are
 * deleted with it. The null checks are not synchronised, so the accessors have to be called from
 * one thread.
 */
#include "storecontainer.h"

#include "keepalivenamesstore.h"
#include "routesliststore.h"
#include "systeminfostore.h"
#include "tagsviewroutesstore.h"
#include "themeconfigstore.h"
#include "userinfostore.h"

StoreContainer::StoreContainer(LocalStore *local, SessionStore *session, CredentialStore *credentials,
                               QObject *parent)
    : QObject(parent), m_local(local), m_session(session), m_credentials(credentials)
{
}

SystemInfoStore *StoreContainer::systemInfo()
{
    // The constructor of this store reads the saved record and the password, so that happens at
    // this first call and not when the container is built.
    if (!m_systemInfo)
        m_systemInfo = new SystemInfoStore(m_local, m_credentials, this);
    return m_systemInfo;
}

UserInfoStore *StoreContainer::userInfo()
{
    if (!m_userInfo)
        m_userInfo = new UserInfoStore(this);
    return m_userInfo;
}

ThemeConfigStore *StoreContainer::themeConfig()
{
    if (!m_themeConfig)
        m_themeConfig = new ThemeConfigStore(this);
    return m_themeConfig;
}

RoutesListStore *StoreContainer::routesList()
{
    if (!m_routesList)
        m_routesList = new RoutesListStore(this);
    return m_routesList;
}

TagsViewRoutesStore *StoreContainer::tagsViewRoutes()
{
    if (!m_tagsViewRoutes)
        m_tagsViewRoutes = new TagsViewRoutesStore(m_session, this);
    return m_tagsViewRoutes;
}

KeepAliveNamesStore *StoreContainer::keepAliveNames()
{
    if (!m_keepAliveNames)
        m_keepAliveNames = new KeepAliveNamesStore(this);
    return m_keepAliveNames;
}
