#pragma once

// One signed-in load of the client's core without its interface, for controllers built in C++:
// the stores, service client and notifier of a context whose service is a loopback peer.

#include "servicepeer.h"

#include <QTemporaryDir>
#include <memory>

class AppContext;
class LocalStore;
class Notifier;
class ServiceClient;
class SessionStore;

class ControllerFixture
{
  public:
    /// Signed in with a token and pointed at @ref peer.
    ControllerFixture();
    ~ControllerFixture();
    ControllerFixture(const ControllerFixture &) = delete;
    ControllerFixture &operator=(const ControllerFixture &) = delete;

    AppContext *context() const { return m_context.get(); }
    Notifier *notifier() const;
    ServiceClient *client() const;

    // First member: it outlives the context, whose requests may still be in flight to it.
    ServicePeer peer;

  private:
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_local;
    std::unique_ptr<SessionStore> m_session;
    std::unique_ptr<AppContext> m_context;
};
