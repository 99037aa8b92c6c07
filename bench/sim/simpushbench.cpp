// Sustained push rate of mattress-sim: starts the simulator on a free loopback port, subscribes one
// QWebSocket client to the live channel, parses every message as the client would, and prints the
// messages per second over a fixed window, with the simulator's CPU use on Linux.
//
// sim-push-bench [--residents N] [--seconds S] [--warmup S] [--rate N | --interval MS] [--sim PATH]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWebSocket>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Given to the simulator as --admin-password and sent again in the sign-in form, so both uses must
// stay on this one constant.
constexpr auto Password = "bench-pw";

/// CPU seconds (user + system) the process has used so far, or -1 where /proc is not available.
double cpuSeconds(qint64 pid)
{
#ifndef Q_OS_UNIX
    Q_UNUSED(pid);
    return -1;
#else
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself contain spaces or ')', so splitting
    // starts two characters after the last ')'. Index 0 is then the process state, the third field
    // of the line, which puts user and system time (fields 14 and 15) at indexes 11 and 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // Both times are in clock ticks: with 100 ticks per second, 250 + 50 ticks give 3.0 seconds.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
#endif
}

// Totals of the measured window only; messages that arrive during the warm-up are not counted.
struct Counts
{
    qint64 messages = 0;
    qint64 bytes = 0;
    qint64 valid = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption simOption(QStringLiteral("sim"), QStringLiteral("mattress-sim binary"),
                                       QStringLiteral("PATH"), QStringLiteral(MATTRESS_SIM_BINARY));
    const QCommandLineOption residentsOption(QStringLiteral("residents"), QStringLiteral("residents"),
                                             QStringLiteral("N"), QStringLiteral("500"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("measured window"),
                                           QStringLiteral("S"), QStringLiteral("10"));
    const QCommandLineOption warmupOption(QStringLiteral("warmup"),
                                          QStringLiteral("seconds before measuring"), QStringLiteral("S"),
                                          QStringLiteral("2"));
    const QCommandLineOption rateOption(QStringLiteral("rate"),
                                        QStringLiteral("simulator --rate (0: use --interval)"),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption intervalOption(QStringLiteral("interval"),
                                            QStringLiteral("simulator --interval"), QStringLiteral("MS"),
                                            QStringLiteral("2000"));
    parser.addOptions({simOption, residentsOption, secondsOption, warmupOption, rateOption, intervalOption});
    parser.process(app);

    // Text that is not a number becomes 0 and is raised to 1 here, while 500 is cut to 120. The
    // clamp also keeps the millisecond products below well within int.
    const int seconds = std::clamp(parser.value(secondsOption).toInt(), 1, 120);
    const int warmup = std::clamp(parser.value(warmupOption).toInt(), 0, 30);
    // Port 0 lets the system pick a free port, so parallel runs do not collide; the real port is
    // read from the simulator's first output line.
    QStringList simArgs{QStringLiteral("--listen"),         QStringLiteral("127.0.0.1:0"),
                        QStringLiteral("--residents"),      parser.value(residentsOption),
                        QStringLiteral("--admin-password"), QString::fromLatin1(Password)};
    // A rate of 0, a negative one or text that is not a number falls back to the interval.
    if (parser.value(rateOption).toInt() > 0)
        simArgs << QStringLiteral("--rate") << parser.value(rateOption);
    else
        simArgs << QStringLiteral("--interval") << parser.value(intervalOption);

    QProcess sim;
    sim.start(parser.value(simOption), simArgs);
    // The event loop is not running yet, so these calls block, each for up to 10 seconds. The
    // second one makes sure there is output before readLine is called.
    if (!sim.waitForStarted(10000) || !sim.waitForReadyRead(10000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(parser.value(simOption)));
        return 1;
    }
    const QString first = QString::fromUtf8(sim.readLine()).trimmed();
    const auto match =
        QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)$")).match(first);
    if (!match.hasMatch()) {
        std::fprintf(stderr, "unexpected first line: %s\n", qPrintable(first));
        return 1;
    }
    const QString base = QStringLiteral("127.0.0.1:") + match.captured(1);

    // Sign in, so that the live channel accepts the administrator's name.
    QNetworkAccessManager network;
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : {std::pair{"username", "admin"}, std::pair{"password", Password}}) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
        part.setBody(value);
        form->append(part);
    }
    QNetworkReply *login = network.post(
        QNetworkRequest(QUrl(QStringLiteral("http://") + base + QStringLiteral("/login"))), form);
    // The form has to outlive the asynchronous upload, so the reply owns it and deletes it with
    // itself.
    form->setParent(login);

    Counts counts;
    bool measuring = false;
    QElapsedTimer window;
    double cpuAtStart = 0;
    QWebSocket socket;
    // The handlers capture locals of main by reference, which holds because they run inside
    // app.exec() below. Messages outside the window return before any parsing.
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &app, [&](const QString &text) {
        if (!measuring)
            return;
        // QString holds UTF-16, so the text is converted back to count UTF-8 bytes: two Chinese
        // characters are 2 units in the string but 6 bytes here.
        const QByteArray utf8 = text.toUtf8();
        ++counts.messages;
        counts.bytes += utf8.size();
        const QJsonObject message = QJsonDocument::fromJson(utf8).object();
        if (message.value(QLatin1String("customer")).isObject())
            ++counts.valid;
    });
    QObject::connect(&socket, &QWebSocket::disconnected, &app, [&] {
        std::fprintf(stderr, "live channel closed early\n");
        QCoreApplication::exit(1);
    });
    // finished is also emitted for a failed request. An empty or non-JSON body yields an empty
    // "code", so network errors end in the same branch as a refused sign-in.
    QObject::connect(login, &QNetworkReply::finished, &app, [&] {
        if (QJsonDocument::fromJson(login->readAll()).object().value(QLatin1String("code")).toString() !=
            QLatin1String("ok")) {
            std::fprintf(stderr, "sign-in failed\n");
            QCoreApplication::exit(1);
            return;
        }
        // Opened only after a successful sign-in, since the channel is addressed by the user name.
        socket.open(QUrl(QStringLiteral("ws://") + base + QStringLiteral("/ws/customer?username=admin")));
    });
    QObject::connect(&socket, &QWebSocket::connected, &app, [&] {
        // The warm-up counts from the connection, not from program start, so sign-in time does not
        // shorten it.
        QTimer::singleShot(warmup * 1000, &app, [&] {
            measuring = true;
            cpuAtStart = cpuSeconds(sim.processId());
            window.start();
            QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, [&] {
                measuring = false;
                // Rates are divided by the time that really passed, not by the requested seconds,
                // so a late timer does not distort them.
                const double elapsed = double(window.nsecsElapsed()) / 1e9;
                const double cpu = cpuSeconds(sim.processId());
                // For example, 500 residents and 2500 messages in 10 s print 250 messages/s and
                // 0.50 per resident per second.
                std::printf(
                    "residents %s, %s: %lld messages in %.2f s = %.0f messages/s (%.2f per resident per "
                    "second), %.1f KiB/s, %lld valid",
                    qPrintable(parser.value(residentsOption)),
                    parser.value(rateOption).toInt() > 0
                        ? qPrintable(QStringLiteral("--rate ") + parser.value(rateOption))
                        : qPrintable(QStringLiteral("--interval ") + parser.value(intervalOption)),
                    counts.messages, elapsed, double(counts.messages) / elapsed,
                    double(counts.messages) / elapsed / parser.value(residentsOption).toDouble(),
                    double(counts.bytes) / elapsed / 1024.0, counts.valid);
                // Either reading may be -1, and then the figure is left out. 100% means one full
                // core: 5 CPU seconds over a 10 s window print 50%.
                if (cpu >= 0 && cpuAtStart >= 0)
                    std::printf(", simulator CPU %.0f%%", 100.0 * (cpu - cpuAtStart) / elapsed);
                std::printf("\n");
                QCoreApplication::exit(0);
            });
        });
    });
    // Guards against a sign-in or connection that never completes. With the defaults it fires
    // after 2 + 10 + 20 = 32 seconds, leaving about 20 for everything besides warm-up and
    // measuring.
    QTimer::singleShot((warmup + seconds + 20) * 1000, &app, [] {
        std::fprintf(stderr, "timed out\n");
        QCoreApplication::exit(2);
    });

    const int code = app.exec();
    // Must come before abort(), which makes the socket emit disconnected and would print the
    // "closed early" message after a good run.
    QObject::disconnect(&socket, nullptr, &app, nullptr);
    socket.abort();
    sim.terminate();
    // terminate() only asks the process to end; after 5 seconds it is killed so that no simulator
    // is left behind.
    if (!sim.waitForFinished(5000))
        sim.kill();
    return code;
}
