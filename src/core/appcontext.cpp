/*
 * Ties the parts of one interface load to a single parent object and lets QML singletons find them
 * through their engine. attach() stores the context as a property on the engine, of() reads it
 * back, and create() builds on of(). Until attach() has run, these lookups yield null.
 */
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

// The parts in the list below must not be null, except that missing assets are replaced by an
// empty set. The storages and the attention object are left out because they outlive the load.
AppContext::AppContext(const Parts &parts, QObject *parent)
    : QObject(parent), m_local(parts.local), m_session(parts.session), m_credentials(parts.credentials),
      m_stores(parts.stores), m_notifier(parts.notifier), m_client(parts.client), m_bus(parts.bus),
      m_loading(parts.loading), m_account(parts.account), m_router(parts.router), m_palette(parts.palette),
      m_format(parts.format), m_assets(parts.assets ? parts.assets : new Assets({}, {})),
      m_speaker(parts.speaker), m_attention(parts.attention), m_staleAfterSeconds(parts.staleAfterSeconds),
      m_remindMinutes(parts.remindUnacknowledgedMinutes)
{
    // Adopted in the order they were made: children are deleted in the order they were adopted.
    for (QObject *part : std::initializer_list<QObject *>{m_stores, m_notifier, m_client, m_bus, m_loading,
                                                          m_account, m_router, m_palette, m_format, m_assets})
        part->setParent(this);
}

AppContext::~AppContext()
{
    // Runs while all parts still exist, since QObject deletes the children only after this body.
    m_client->abortAll();
}

void AppContext::setAssets(Assets *assets)
{
    // Passing the current assets again must stop here, or the delete below would leave m_assets
    // dangling.
    if (!assets || assets == m_assets)
        return;
    assets->setParent(this);
    delete m_assets;
    m_assets = assets;
}

void AppContext::attach(QQmlEngine *engine)
{
    // Stored as a plain QObject pointer because of() reads that exact type before casting.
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
    // Without this, the engine could garbage-collect an object that the load still owns.
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

AppContext *AppContext::create(QQmlEngine *, QJSEngine *engine)
{
    return static_cast<AppContext *>(expose(of(engine)));
}
