#include "loadbuilder.h"

#include "accountservice.h"
#include "appcontext.h"
#include "formatsingleton.h"
#include "loadingscreen.h"
#include "localstore.h"
#include "notifier.h"
#include "palette.h"
#include "router.h"
#include "serviceclient.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "tagsviewroutesstore.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

namespace LoadBuilder {

std::unique_ptr<AppContext> build(const LoadInputs &inputs, Assets *assets)
{
    AppContext::Parts parts;
    parts.local = inputs.local;
    parts.session = inputs.session;
    parts.credentials = inputs.credentials;
    parts.speaker = inputs.speaker;
    parts.attention = inputs.attention;
    parts.staleAfterSeconds = inputs.staleAfterSeconds;
    parts.remindUnacknowledgedMinutes = inputs.remindUnacknowledgedMinutes;
    parts.assets = assets;

    // The stores first: everything below reads them.
    parts.stores = new StoreContainer(inputs.local, inputs.session, inputs.credentials);
    // Every part that reports to the operator does so through the notifier.
    parts.notifier = new Notifier(nullptr);
    // The one way to the service: the session's token, the chosen server's address, failures shown.
    parts.client = new ServiceClient(inputs.session, parts.stores->systemInfo(), parts.notifier);
    // The frame's pieces talk to each other (and the tags bar to the pages) through the bus.
    parts.bus = new WorkspaceBus(nullptr);
    parts.loading = new LoadingScreen(nullptr);
    // Sign-in and sign-out go to the service through the client; the user's record is kept in the
    // stores and the session.
    parts.account = new AccountService(inputs.session, parts.client, parts.stores);
    // The guard asks the account for the user's record and shows the loading screen meanwhile.
    parts.router = new Router(inputs.session, parts.stores, parts.account, parts.loading);
    // Colours follow the appearance record; the size is read once per load, so a new one takes
    // effect when the interface is rebuilt.
    parts.palette = new Palette(parts.stores->themeConfig());
    parts.palette->setComponentSize(parts.stores->themeConfig()->componentSize());
    parts.format = new FormatSingleton(parts.notifier);

    auto context = std::make_unique<AppContext>(parts);
    // A sign-out, or an expired session the client saw, rebuilds the interface onto the login
    // screen.
    QObject::connect(parts.client, &ServiceClient::reloadRequested, context.get(),
                     &AppContext::reloadRequested);
    QObject::connect(parts.account, &AccountService::signedOut, context.get(), &AppContext::reloadRequested);
    return context;
}

void start(AppContext *context, const QString &location)
{
    StoreContainer *stores = context->stores();
    if (context->local() && context->local()->takeUnreadableNotice())
        context->notifier()->warning(LocalStore::unreadableNoticeText());
    // The saved appearance record replaces the defaults; the tag full-screen flag survives reloads.
    stores->themeConfig()->restoreFromLocal(context->local());
    if (const auto full = context->session() ? context->session()->get(QStringLiteral("isTagsViewCurrenFull"))
                                             : std::nullopt;
        full && full->toBool())
        stores->tagsViewRoutes()->setCurrenFullscreen(true);
    context->router()->navigate(location.isEmpty() ? QStringLiteral("/") : location);
}

} // namespace LoadBuilder
