#pragma once

// A controller's inputs taken from a whole interface load, for the tests that build the controller
// over a complete load: each part its Inputs names, and no other, comes from the context. A test
// about one part builds the Inputs itself, or replaces that part afterwards.

#include "appcontext.h"

template <typename Controller> typename Controller::Inputs inputsFrom(const AppContext *context)
{
    using Inputs = typename Controller::Inputs;
    Inputs in;
    if constexpr (requires(Inputs i) { i.local; })
        in.local = context->local();
    if constexpr (requires(Inputs i) { i.session; })
        in.session = context->session();
    if constexpr (requires(Inputs i) { i.credentials; })
        in.credentials = context->credentials();
    if constexpr (requires(Inputs i) { i.stores; })
        in.stores = context->stores();
    if constexpr (requires(Inputs i) { i.notifier; })
        in.notifier = context->notifier();
    if constexpr (requires(Inputs i) { i.client; })
        in.client = context->client();
    if constexpr (requires(Inputs i) { i.bus; })
        in.bus = context->bus();
    if constexpr (requires(Inputs i) { i.loadingScreen; })
        in.loadingScreen = context->loading();
    if constexpr (requires(Inputs i) { i.account; })
        in.account = context->account();
    if constexpr (requires(Inputs i) { i.router; })
        in.router = context->router();
    if constexpr (requires(Inputs i) { i.speaker; })
        in.speaker = context->speaker();
    if constexpr (requires(Inputs i) { i.attention; })
        in.attention = context->attention();
    if constexpr (requires(Inputs i) { i.staleAfterSeconds; })
        in.staleAfterSeconds = context->staleAfterSeconds();
    if constexpr (requires(Inputs i) { i.remindUnacknowledgedMinutes; })
        in.remindUnacknowledgedMinutes = context->remindUnacknowledgedMinutes();
    return in;
}
