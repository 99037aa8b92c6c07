#include "credentialstore.h"
#include "desktopattention.h"
#include "extracas.h"
#include "host.h"
#include "localstore.h"
#include "renderbackend.h"
#include "resourcetable.h"
#include "sessionstore.h"
#include "startoptions.h"
#include "texttospeechspeaker.h"
#include "themeconfigstore.h"

#include <QApplication>
#include <QQuickWindow>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

/// What the start-up thread prepares before the window opens.
struct StartupContext
{
    const ResourceTable *table = nullptr;
    bool ok = false;
};

[[noreturn]] void fatal(const char *message)
{
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char *argv[])
{
    // The compiled-in context is built on a worker thread with a generous stack and joined
    // before anything else starts.
    StartupContext startup;
    {
        QThread *worker = QThread::create([&startup] {
            startup.table = &ResourceTable::builtIn();
            startup.ok = !startup.table->resolve(QStringLiteral("/")).isEmpty();
        });
        worker->setStackSize(8u * 1024u * 1024u);
        worker->start();
        if (!worker->isRunning() && !worker->isFinished())
            fatal("unable to create thread with 8MiB stack");
        worker->wait();
        delete worker;
    }
    if (!startup.ok)
        fatal("error while running application: the packed interface is missing");

    QApplication app(argc, argv); // Qt Charts draws through the widgets module
    startupPhase("application");
    QApplication::setApplicationName(Identity::ProductName);
    QApplication::setApplicationDisplayName(Identity::ProductName);
    QApplication::setApplicationVersion(Identity::Version);
    QApplication::setOrganizationDomain(Identity::Identifier);
    // Ties the windows to the installed desktop entry (its name and icon in the task bar).
    QApplication::setDesktopFileName(Identity::Identifier);
    QApplication::setQuitOnLastWindowClosed(true);

    const StartOptions options = StartOptions::parse(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "mattress-client: %s\n(see --help)\n", qPrintable(options.error));
        return 2;
    }
    if (options.showHelp) {
        std::fputs(qPrintable(options.helpText), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("%s %s\n", qPrintable(Identity::ProductName), qPrintable(Identity::Version));
        return 0;
    }

    // Before any connection is made: every one of them takes the default configuration.
    ExtraCas::trust(options.caCertificates);

    const ResourceTable &table = *startup.table;

    CredentialStore credentials;
    // Read while the window and the main page are prepared; the interface waits for it before it
    // builds the stores.
    credentials.startLoad();
    LocalStore local(QString(), &credentials);
    SessionStore session;
    // Before any window: a saved grey or colour-weakness mode needs a renderer with shaders.
    RenderBackend::applyAtStart(ThemeConfigStore::savedWindowFilter(&local));

    // One speech engine for the whole run, started when the first board needs it: its thread
    // must not be started and abandoned with every reload of the interface.
    std::unique_ptr<TextToSpeechSpeaker> speaker;
    const auto speakerSource = [&speaker]() -> Speaker * {
        if (!speaker)
            speaker = std::make_unique<TextToSpeechSpeaker>();
        return speaker.get();
    };

    DesktopAttention attention;

    Host host(table, {&local, &session, &credentials, speakerSource, &attention, options.staleAfterSeconds,
                      options.remindUnacknowledgedMinutes});
    // The first load completes once the remembered sign-in is read, which may be after start().
    QObject::connect(&host, &Host::started, &host, [](bool ok) {
        if (!ok)
            fatal("error while running application: the interface failed to load");
    });
    host.start(options.location);
    attention.setWindow(host.window());
    const int status = app.exec();
    credentials.waitForPendingWrites(2000);
    return status;
}
