/*
 * Builds the loading screen and the account service before the router, because the router's
 * constructor takes pointers to both of them.
 */
#include "coreparts.h"

#include "accountservice.h"
#include "appcontext.h"
#include "loadingscreen.h"
#include "router.h"

void installCoreParts(AppContext *context)
{
    auto *loading = new LoadingScreen(nullptr);
    context->addPart(QStringLiteral("loading"), loading);
    auto *account = new AccountService(context);
    context->addPart(QStringLiteral("account"), account);
    context->addPart(QStringLiteral("router"), new Router(context, account, loading));
}
