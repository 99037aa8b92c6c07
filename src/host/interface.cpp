#include "interface.h"

#include "appcontext.h"
#include "appnetworkaccess.h"
#include "assets.h"
#include "credentialstore.h"
#include "loadincubator.h"
#include "resourcetable.h"
#include "router.h"
#include "serviceclient.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <chrono>

Q_LOGGING_CATEGORY(lcInterface, "mattress.interface")
Q_LOGGING_CATEGORY(lcStartup, "mattress.startup", QtInfoMsg)

void startupPhase(const char *name)
{
    if (!lcStartup().isDebugEnabled())
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    qCDebug(lcStartup, "%s %.1f", name, std::chrono::duration<double, std::milli>(now).count());
}

Interface::Interface(QQuickWindow *window, const ResourceTable &table, const Storages &storages,
                     QObject *parent)
    : QObject(parent), m_window(window), m_table(table), m_storages(storages)
{
}

Interface::~Interface()
{
    // The root and the engine go before the objects they show.
    retire();
    m_component.reset();
    delete m_engine;
    delete m_context;
}

void Interface::retire()
{
    // A load still waiting for the remembered sign-in never goes on: the one replacing it waits.
    disconnect(m_waitingForCredentials);
    // The views go first, so that the requests ended next have nobody left to report to.
    // Nothing of this load is built any more: half-built parts would only be destroyed again.
    if (m_incubator)
        m_incubator->stop();
    if (m_root) {
        m_root->setParentItem(nullptr);
        delete m_root;
    }
    if (m_context) {
        disconnect(m_context, nullptr, this, nullptr);
        m_context->client()->abortAll();
    }
}

QString Interface::location() const
{
    if (m_context) {
        if (!m_context->router()->path().isEmpty())
            return m_context->router()->fullPath();
        return QStringLiteral("/");
    }
    // Not built yet: where this load was asked to go.
    return m_location.isEmpty() ? QStringLiteral("/") : m_location;
}

bool Interface::load(const QString &location, const QString &mainPage)
{
    // The main page is compiled before the stores are built, so that a credential read still under
    // way (on its own thread) overlaps the compilation instead of delaying the first frame.
    startupPhase("load");
    m_location = location;
    m_engine = new QQmlEngine;
    m_networkFactory = std::make_unique<AppNetworkAccessManagerFactory>(m_table);
    m_engine->setNetworkAccessManagerFactory(m_networkFactory.get());
    m_engine->setBaseUrl(QUrl(QStringLiteral("app://local/")));
    // Where the compiled view module lives (Qt 6.4 does not look there by itself).
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Without a controller the engine builds every asynchronous Loader and component synchronously,
    // the settings drawer and the watermark included, in the way of the first frame; this load's
    // own controller builds them in the time between frames (see LoadIncubator for why its own).
    m_incubator = std::make_unique<LoadIncubator>(m_window);
    m_engine->setIncubationController(m_incubator.get());
    // A page of the packed table is compiled from its bytes, here and now: through the engine's
    // network access it would arrive on a later turn of the event loop, and waiting for it in a
    // nested loop lets anything (a reload, a timer of the load being replaced) run in the middle of
    // building this one. Other addresses (a file, the compiled views) load synchronously anyway.
    const QUrl pageUrl(mainPage);
    m_component = std::make_unique<QQmlComponent>(m_engine);
    if (pageUrl.scheme() == QLatin1String("app")) {
        const auto page = m_table.lookup(pageUrl.path());
        if (!page) {
            m_error = QStringLiteral("main page not found: ") + mainPage;
            qCCritical(lcInterface).noquote() << m_error;
            emit loaded(false);
            return false;
        }
        m_component->setData(page->bytes, pageUrl);
    } else {
        m_component->loadUrl(pageUrl, QQmlComponent::PreferSynchronous);
    }
    startupPhase("main page requested");

    // The stores answer synchronously from the remembered sign-in, so they are built once the read
    // is over. Waiting for it on the event loop (never a nested one) leaves this load half-built for
    // a while: retire() then drops it before it goes on, and a load that replaces it waits for the
    // same read.
    if (m_storages.credentials && m_storages.credentials->isReading()) {
        m_waitingForCredentials =
            connect(m_storages.credentials, &CredentialStore::readFinished, this, [this, mainPage] {
                disconnect(m_waitingForCredentials);
                emit loaded(build(mainPage));
            });
        return true;
    }
    const bool ok = build(mainPage);
    emit loaded(ok);
    return ok;
}

bool Interface::build(const QString &mainPage)
{
    m_building = true;
    const auto done = qScopeGuard([this] {
        m_building = false;
        // Compiled once, created once: the page's component is of no more use to this load.
        m_component.reset();
    });
    startupPhase("credentials read");
    m_context = LoadBuilder::build(m_storages, new Assets(m_table.assets(),
                                                          [table = &m_table](const QString &key) {
                                                              return table->entry(key).value_or(QByteArray());
                                                          }))
                    .release();
    // Reload requests are queued so the requester finishes its own call before the graph goes away.
    connect(m_context, &AppContext::reloadRequested, this, &Interface::reloadRequested, Qt::QueuedConnection);
    m_context->attach(m_engine);

    startupPhase("stores built");
    if (m_component->isLoading()) {
        m_error = QStringLiteral("main page did not load synchronously: ") + mainPage;
        qCCritical(lcInterface).noquote() << m_error;
        return false;
    }
    if (m_component->isError()) {
        m_error = m_component->errorString();
        qCCritical(lcInterface).noquote() << "main page failed to load:" << m_error;
        return false;
    }
    startupPhase("main page compiled");
    QObject *object = m_component->beginCreate(m_engine->rootContext());
    m_root = qobject_cast<QQuickItem *>(object);
    if (!m_root) {
        delete object;
        m_error = QStringLiteral("main page is not an item");
        return false;
    }
    m_root->setParentItem(m_window->contentItem());
    m_component->completeCreate();
    auto fit = [this] {
        if (m_root)
            m_root->setSize(m_window->contentItem()->size());
    };
    connect(m_window->contentItem(), &QQuickItem::widthChanged, m_root, fit);
    connect(m_window->contentItem(), &QQuickItem::heightChanged, m_root, fit);
    fit();
    startupPhase("root created");
    LoadBuilder::start(m_context, m_location);
    startupPhase("first navigation done");
    m_ready = true;
    return true;
}
