#pragma once

// One signed-in load of the client's core without its interface, for controllers built in C++:
// the stores, service client and notifier of a context whose service is a loopback peer.

#include "loadfixture.h"
#include "servicepeer.h"

class AppContext;
class Notifier;
class ServiceClient;

class ControllerFixture
{
  public:
    /// Signed in with a token and pointed at @ref peer.
    ControllerFixture();

    AppContext *context() const { return load.context(); }
    Notifier *notifier() const { return load.notifier(); }
    ServiceClient *client() const { return load.client(); }
    template <typename Controller> typename Controller::Inputs inputsFor() const
    {
        return load.inputsFor<Controller>();
    }

    // First member: it outlives the load, whose requests may still be in flight to it.
    ServicePeer peer;
    LoadFixture load{peer.base()};
};
