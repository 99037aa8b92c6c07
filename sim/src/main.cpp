/*
 * Runs the simulator from start to exit. main parses the options, sets up the service, puts a
 * server over it, listens, starts the service's feed and then prints a banner with the address
 * really bound. On Unix, SIGINT and SIGTERM travel through a socket pair into the Qt event loop,
 * which then ends normally so that Service::flush runs. Failed steps before the event loop print
 * to stderr and end the process with a non-zero code.
 */
#include "service.h"
#include "simoptions.h"
#include "simserver.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

void print(FILE *stream, const QString &text)
{
    // The explicit byte count writes the UTF-8 text unchanged, and the flush lets a process
    // reading through a pipe see it at once.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString hostText(const QHostAddress &host)
{
    // An IPv6 address contains colons itself, so it needs brackets before a port is added: ::1
    // with port 8080 becomes [::1]:8080.
    return host.protocol() == QAbstractSocket::IPv6Protocol
               ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
               : host.toString();
}

QString startBanner(const sim::SimOptions &o, const QString &address, int residents, bool tls)
{
    // A password given by option is not echoed; the banner names the option instead. Otherwise the
    // value is printed so the user can sign in.
    auto password = [](const QString &value, bool given, const char *option) {
        return given ? QStringLiteral("(set by %1)").arg(QLatin1String(option)) : value;
    };
    QString pushes;
    // The order matters: a positive rate wins over the interval, and "none" is reported only when
    // neither is positive.
    if (o.rate > 0)
        pushes = QStringLiteral("%1 readings per second in total").arg(o.rate);
    else if (o.intervalMs > 0)
        pushes = QStringLiteral("one reading per resident every %1 ms").arg(o.intervalMs);
    else
        pushes = QStringLiteral("none by itself (--interval 0; POST /sim/tick, /sim/push, /sim/alarm)");

    QString text;
    text += QStringLiteral("mattress-sim listening on %1\n").arg(address);
    text += QStringLiteral("  service    %1://%2\n")
                .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), address);
    text += QStringLiteral("  live       %1://%2/ws/customer?username=NAME\n")
                .arg(tls ? QStringLiteral("wss") : QStringLiteral("ws"), address);
    // Passing both texts in one arg call replaces them together, so a "%2" inside a user name is
    // not taken for the password's place.
    text += QStringLiteral("  accounts   %1 / %2  (系统管理员; ROLE_ADMIN, ROLE_CUSTOMER)\n")
                .arg(o.adminUser, password(o.adminPassword, o.adminPasswordGiven, "--admin-password"));
    text += QStringLiteral("             %1 / %2  (值班护士; ROLE_CUSTOMER)\n")
                .arg(o.operatorUser,
                     password(o.operatorPassword, o.operatorPasswordGiven, "--operator-password"));
    text += QStringLiteral("  residents  %1%2\n")
                .arg(residents)
                .arg(o.dataFile.isEmpty() ? QStringLiteral(" (seed %1, in memory only)").arg(o.seed)
                                          : QStringLiteral(" (data file %1)").arg(o.dataFile));
    text += QStringLiteral("  pushes     %1\n").arg(pushes);
    if (o.latencyMs > 0 || o.dropWsAfterS > 0 || o.failNext > 0 || o.garbage) {
        text += QStringLiteral(
                    "  faults     latency %1 ms, drop live connections after %2 s, fail next %3 (%4)%5\n")
                    .arg(o.latencyMs)
                    .arg(o.dropWsAfterS)
                    .arg(o.failNext)
                    .arg(sim::failModeName(o.failMode), o.garbage ? QStringLiteral(", garbage") : QString());
    }
    return text;
}

#ifdef Q_OS_UNIX
// Index 0 is watched by the event loop and index 1 is written by the signal handler.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // A signal handler may only call async-signal-safe functions. Qt calls are not among them, but
    // write is, so one byte is sent and the rest happens in the event loop.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

/// Quits the event loop on SIGINT and SIGTERM, so pending data is written before the process ends.
void quitOnSignals(QCoreApplication &app)
{
    // Without the pair no handler is installed, and both signals keep the action they had before.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // The byte is never read, so the socket stays readable; without this line the notifier
        // would keep firing until the loop ends.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    // Handlers are set only after the pair and its notifier exist, so onSignal never writes to
    // descriptor -1.
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mattress-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MATTRESS_SIM_VERSION));

    const sim::ParsedOptions parsed = sim::parseOptions(QCoreApplication::arguments());
    if (!parsed.options) {
        // No options means the program ends here: text with exit code 0 goes to stdout, other text
        // to stderr.
        print(parsed.exitCode == 0 ? stdout : stderr, parsed.output);
        return parsed.exitCode;
    }
    const sim::SimOptions &options = *parsed.options;

    sim::Service service(options);
    if (const auto error = service.init()) {
        print(stderr, QStringLiteral("mattress-sim: %1\n").arg(*error));
        return 1;
    }
    // Declared after the service it refers to, so it is destroyed first.
    sim::SimServer server(service);
    if (!options.tlsCertFile.isEmpty()) {
        if (const auto error = server.useTls(options.tlsCertFile, options.tlsKeyFile)) {
            print(stderr, QStringLiteral("mattress-sim: %1\n").arg(*error));
            return 2;
        }
    }
    const quint16 port = server.listen(options.host, options.port);
    // Port 0 signals failure. On success the banner shows the returned port, not the requested
    // one.
    if (port == 0) {
        print(stderr, QStringLiteral("mattress-sim: cannot listen on %1:%2\n")
                          .arg(hostText(options.host))
                          .arg(options.port));
        return 1;
    }
    service.feed().start();
    print(stdout, startBanner(options, QStringLiteral("%1:%2").arg(hostText(options.host)).arg(port),
                              service.residentCount(), server.usesTls()));

#ifdef Q_OS_UNIX
    quitOnSignals(app);
#endif
    // Connected before exec, so every normal end of the event loop flushes the service, including
    // one caused by a signal.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &service, &sim::Service::flush);
    return app.exec();
}
