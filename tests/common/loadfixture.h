#pragma once

// The core of one interface load without its views, as the tests of rules and controllers built in
// C++ need it: a context (stores, client, router, notifier...) over a fresh local store in a folder
// of its own, pointed at a test's service. The session is the load's own unless a test hands one in
// that outlives the load, as the process's does across reloads.

#include "loadinputs.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class AccountService;
class AppContext;
class LoadingScreen;
class LocalStore;
class Notifier;
class Router;
class ServiceClient;
class SessionStore;
class StoreContainer;
class ThemeConfigStore;

class LoadFixture
{
  public:
    /// Pointed at @p base unless it is empty; over @p session when given, else over its own.
    explicit LoadFixture(const QString &base = {}, SessionStore *session = nullptr);
    ~LoadFixture();
    LoadFixture(const LoadFixture &) = delete;
    LoadFixture &operator=(const LoadFixture &) = delete;

    AppContext *context() const { return m_context.get(); }
    LocalStore *local() const { return m_local.get(); }
    SessionStore *session() const { return m_session; }
    StoreContainer *stores() const;
    Notifier *notifier() const;
    ServiceClient *client() const;
    Router *router() const;
    AccountService *account() const;
    LoadingScreen *loading() const;
    ThemeConfigStore *theme() const;
    /// The parts of this load that @p Controller's Inputs name.
    template <typename Controller> typename Controller::Inputs inputsFor() const
    {
        return inputsFrom<Controller>(context());
    }
    /// The appearance record as saved in the local store, empty when none was saved.
    QJsonObject savedAppearance() const;
    /// An administrator signed in, as after a sign-in (a token and the cached user record, so the
    /// start asks the service for nothing), and the first navigation gone to @p path. False, with a
    /// warning, when the router did not get there.
    bool signInAt(const QString &path);

  private:
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_local;
    std::unique_ptr<SessionStore> m_ownSession;
    SessionStore *m_session;
    std::unique_ptr<AppContext> m_context;
};
