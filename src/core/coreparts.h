#pragma once

class AppContext;

/**
 * Creates the core parts of one interface load and registers them on @p context: "account"
 * (AccountService), "loading" (LoadingScreen) and "router" (Router). Call once per interface load,
 * after the context is built and before the QML engine asks for the singletons. The router shows
 * nothing until the host makes the first navigation (Router::navigate), which passes the guard.
 */
void installCoreParts(AppContext *context);
