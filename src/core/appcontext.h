#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;
class LocalStore;
class SessionStore;
class CredentialStore;
class StoreContainer;
class ServiceClient;
class Notifier;
class Speaker;
class DesktopAttention;
class WorkspaceBus;
class LoadingScreen;
class AccountService;
class Router;
class Palette;
class FormatSingleton;
class Assets;

Q_MOC_INCLUDE("localstore.h")
Q_MOC_INCLUDE("sessionstore.h")
Q_MOC_INCLUDE("credentialstore.h")
Q_MOC_INCLUDE("storecontainer.h")
Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("serviceclient.h")
Q_MOC_INCLUDE("workspacebus.h")
Q_MOC_INCLUDE("loadingscreen.h")
Q_MOC_INCLUDE("accountservice.h")
Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("speaker.h")
Q_MOC_INCLUDE("desktopattention.h")

/**
 * @brief Everything one interface load owns, with a typed accessor for each part. LoadBuilder
 * makes the parts and connects them; the context only holds them, and tears them down in the order
 * they were made. Process-lifetime storages are borrowed, not owned.
 *
 * QML reaches the parts through the singleton `App` (and the few services every view uses, such as
 * the palette and the notifier, through singletons that hand out these members). Only a view at
 * the top of a tree (the root, a route's page, a feature's view loaded by file name) reads `App`;
 * the views inside it are handed the parts they use as required properties. Controllers get the
 * parts they work with as properties set by their view, or as constructor arguments in C++, so a
 * test can build one from plain stores.
 */
class AppContext : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    // The parts a view hands to its controller (`client: App.client`); fixed for the life of a load.
    Q_PROPERTY(LocalStore *local READ local CONSTANT)
    Q_PROPERTY(SessionStore *session READ session CONSTANT)
    Q_PROPERTY(CredentialStore *credentials READ credentials CONSTANT)
    Q_PROPERTY(StoreContainer *stores READ stores CONSTANT)
    Q_PROPERTY(Notifier *notifier READ notifier CONSTANT)
    Q_PROPERTY(ServiceClient *client READ client CONSTANT)
    Q_PROPERTY(WorkspaceBus *bus READ bus CONSTANT)
    Q_PROPERTY(LoadingScreen *loading READ loading CONSTANT)
    Q_PROPERTY(AccountService *account READ account CONSTANT)
    Q_PROPERTY(Router *router READ router CONSTANT)
    Q_PROPERTY(Speaker *speaker READ speaker CONSTANT)
    Q_PROPERTY(DesktopAttention *attention READ attention CONSTANT)
    Q_PROPERTY(int staleAfterSeconds READ staleAfterSeconds CONSTANT)
    Q_PROPERTY(int remindUnacknowledgedMinutes READ remindUnacknowledgedMinutes CONSTANT)
  public:
    /// The parts of one load, as LoadBuilder made them: the context takes over all but the storages.
    struct Parts
    {
        LocalStore *local = nullptr;
        SessionStore *session = nullptr;
        CredentialStore *credentials = nullptr;
        StoreContainer *stores = nullptr;
        Notifier *notifier = nullptr;
        ServiceClient *client = nullptr;
        WorkspaceBus *bus = nullptr;
        LoadingScreen *loading = nullptr;
        AccountService *account = nullptr;
        Router *router = nullptr;
        Palette *palette = nullptr;
        FormatSingleton *format = nullptr;
        Assets *assets = nullptr;
        std::function<Speaker *()> speaker = {};
        DesktopAttention *attention = nullptr;
        int staleAfterSeconds = 60;
        int remindUnacknowledgedMinutes = 0;
    };

    /// The context of the interface load that owns @p engine (the singleton `App`).
    static AppContext *create(QQmlEngine *, QJSEngine *engine);
    /// The context the singletons of @p engine answer with; null for an engine without a load.
    static AppContext *of(const QJSEngine *engine);

    explicit AppContext(const Parts &parts, QObject *parent = nullptr);
    ~AppContext() override;

    LocalStore *local() const { return m_local; }
    SessionStore *session() const { return m_session; }
    CredentialStore *credentials() const { return m_credentials; }
    StoreContainer *stores() const { return m_stores; }
    Notifier *notifier() const { return m_notifier; }
    ServiceClient *client() const { return m_client; }
    WorkspaceBus *bus() const { return m_bus; }
    LoadingScreen *loading() const { return m_loading; }
    AccountService *account() const { return m_account; }
    Router *router() const { return m_router; }
    Palette *palette() const { return m_palette; }
    FormatSingleton *format() const { return m_format; }
    /// The packed assets this load's views are read from; a load built without them names no asset.
    Assets *assets() const { return m_assets; }
    /// Takes @p assets over, replacing the ones before.
    void setAssets(Assets *assets);

    /// The process's speech output, made on first use and kept across loads (its engine thread
    /// must not be started and abandoned with every reload); null when the process offers none.
    Speaker *speaker() const { return m_speaker ? m_speaker() : nullptr; }
    /// The process's way to reach the operator outside the window; null when there is none.
    DesktopAttention *attention() const { return m_attention; }
    /// A card whose figures are older than this shows their age; 0 = never.
    int staleAfterSeconds() const { return m_staleAfterSeconds; }
    /// The command line's reminder of unacknowledged alarms, in minutes; 0 = none.
    int remindUnacknowledgedMinutes() const { return m_remindMinutes; }

    /// Makes this context the one the singletons of @p engine answer with.
    void attach(QQmlEngine *engine);

    /// For a QML singleton's create(): @p member of the load that owns @p engine, handed to QML
    /// without letting the engine take ownership; null for an engine without a load.
    template <typename T> static T *handOut(const QJSEngine *engine, T *(AppContext::*member)() const)
    {
        const AppContext *context = of(engine);
        return context ? static_cast<T *>(expose((context->*member)())) : nullptr;
    }
    /// For what QML attaches to its items (they have no page to hand them the context): @p member
    /// of the load whose engine created @p qmlObject; null outside a load.
    template <typename T> static T *forObject(const QObject *qmlObject, T *(AppContext::*member)() const)
    {
        const AppContext *context = ofObject(qmlObject);
        return context ? (context->*member)() : nullptr;
    }

    /// Rebuilds the whole interface (the no-permission page, the settings reset).
    Q_INVOKABLE void reload() { emit reloadRequested(); }

  signals:
    /// Somebody asked for the whole interface to be rebuilt (sign-out, expired session, settings reset).
    void reloadRequested();

  private:
    static AppContext *ofObject(const QObject *qmlObject);
    static QObject *expose(QObject *object);

    LocalStore *m_local;
    SessionStore *m_session;
    CredentialStore *m_credentials;
    StoreContainer *m_stores;
    Notifier *m_notifier;
    ServiceClient *m_client;
    WorkspaceBus *m_bus;
    LoadingScreen *m_loading;
    AccountService *m_account;
    Router *m_router;
    Palette *m_palette;
    FormatSingleton *m_format;
    Assets *m_assets;
    std::function<Speaker *()> m_speaker;
    DesktopAttention *m_attention; ///< lives for the whole run
    int m_staleAfterSeconds;
    int m_remindMinutes;
};
