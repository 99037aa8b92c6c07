#include "appcontext.h"

#include "notifier.h"
#include "serviceclient.h"
#include "storecontainer.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {
constexpr auto EngineProperty = "_mattressAppContext";
}

AppContext::AppContext(LocalStore *local, SessionStore *session, CredentialStore *credentials,
                       QObject *parent)
    : QObject(parent), m_local(local), m_session(session), m_credentials(credentials),
      m_stores(new StoreContainer(local, session, credentials, this)), m_notifier(new Notifier(this)),
      m_client(new ServiceClient(session, m_stores->systemInfo(), m_notifier, this))
{
    connect(m_client, &ServiceClient::reloadRequested, this, &AppContext::reloadRequested);
}

AppContext::~AppContext()
{
    m_client->abortAll();
}

void AppContext::addPart(const QString &name, QObject *object)
{
    object->setObjectName(name);
    object->setParent(this);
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
