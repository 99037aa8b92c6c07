#include "appcontext.h"

#include "accountservice.h"
#include "assets.h"
#include "formatsingleton.h"
#include "loadingscreen.h"
#include "notifier.h"
#include "palette.h"
#include "router.h"
#include "serviceclient.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {
constexpr auto EngineProperty = "_mattressAppContext";
}

AppContext::AppContext(LocalStore *local, SessionStore *session, CredentialStore *credentials,
                       QObject *parent)
    : QObject(parent), m_local(local), m_session(session), m_credentials(credentials),
      m_stores(new StoreContainer(local, session, credentials, this)), m_notifier(new Notifier(this)),
      m_client(new ServiceClient(session, m_stores->systemInfo(), m_notifier, this)),
      m_bus(new WorkspaceBus(this)), m_loading(new LoadingScreen(this)),
      m_account(new AccountService(this, this)), m_router(new Router(this, m_account, m_loading, this)),
      m_palette(new Palette(m_stores->themeConfig(), this)), m_format(new FormatSingleton(m_notifier, this)),
      m_assets(new Assets({}, {}, this))
{
    // The size is read once per load: a new one takes effect when the interface is rebuilt.
    m_palette->setComponentSize(m_stores->themeConfig()->componentSize());
    // An expired session seen by the client rebuilds the interface like a sign-out.
    connect(m_client, &ServiceClient::reloadRequested, this, &AppContext::reloadRequested);
}

AppContext::~AppContext()
{
    m_client->abortAll();
}

void AppContext::setWorkspaceRules(WorkspaceRules *rules)
{
    m_workspaceRules = rules;
}

void AppContext::setAssets(Assets *assets)
{
    if (!assets || assets == m_assets)
        return;
    assets->setParent(this);
    delete m_assets;
    m_assets = assets;
}

void AppContext::attach(QQmlEngine *engine)
{
    engine->setProperty(EngineProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

AppContext *AppContext::of(const QJSEngine *engine)
{
    if (!engine)
        return nullptr;
    return qobject_cast<AppContext *>(engine->property(EngineProperty).value<QObject *>());
}

AppContext *AppContext::ofObject(const QObject *qmlObject)
{
    return qmlObject ? of(qmlEngine(qmlObject)) : nullptr;
}

QObject *AppContext::expose(QObject *object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

AppContext *AppContext::create(QQmlEngine *, QJSEngine *engine)
{
    return static_cast<AppContext *>(expose(of(engine)));
}
