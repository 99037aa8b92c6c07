#pragma once

// The client's own interface in its own window, as the view tests meet it: a host with a fresh
// local store and session per fixture, optionally signed in (with the user record cached so the
// start asks the service for nothing) and pointed at a loopback service.

#include "interface.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class AppContext;
class Host;
class LoadingScreen;
class LocalStore;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class Router;
class ServiceClient;
class SessionStore;
class Speaker;

class InterfaceFixture
{
  public:
    InterfaceFixture();
    ~InterfaceFixture();
    InterfaceFixture(const InterfaceFixture &) = delete;
    InterfaceFixture &operator=(const InterfaceFixture &) = delete;

    // Before the start.
    /// The local store is the file at @p path instead of a fresh one.
    void setLocalFile(const QString &path);
    /// A session token and the cached record of a user with @p roles.
    void signIn(const QStringList &roles = {QStringLiteral("ROLE_ADMIN"), QStringLiteral("ROLE_CUSTOMER")});
    /// Only a token: the start asks the service who is signed in.
    void setToken(const QString &token);
    /// The service addresses as the login screen leaves them in the local store.
    void setServer(const QString &apiBase, const QString &wsBase = {});
    void setSpeaker(std::function<Speaker *()> source) { m_storages.speaker = std::move(source); }
    void setStaleAfterSeconds(int seconds) { m_storages.staleAfterSeconds = seconds; }

    /// Builds the host, loads the interface at @p location and waits for its window on screen.
    bool start(const QString &location = QStringLiteral("/"), const QSize &size = {});
    /// Builds the host and loads the interface, returning as soon as the load is complete: when it
    /// needs nothing outside (no credential read under way), nothing queued has run yet.
    bool load(const QString &location = QStringLiteral("/"));
    /// Closes the window and drops the interface; the stores stay for the next start.
    void stop();

    LocalStore *local() const { return m_local.get(); }
    SessionStore *session() const { return m_session.get(); }
    Host *host() const { return m_host.get(); }
    QQuickWindow *window() const;
    Interface *interface() const;
    AppContext *context() const;
    QQmlEngine *engine() const;
    QQuickItem *root() const;
    Router *router() const;
    LoadingScreen *loading() const;
    ServiceClient *client() const;
    /// The one item named @p name in the window (popups and layers included); null when none or several.
    QQuickItem *item(const QString &name) const;

  private:
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_local;
    std::unique_ptr<SessionStore> m_session;
    Interface::Storages m_storages;
    std::unique_ptr<Host> m_host;
};
