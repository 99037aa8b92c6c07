/*
 * Turns the command line into a ParsedOptions that carries either a complete SimOptions or a text
 * to print with an exit code. parseOptions() starts from the defaults in SimOptions, overwrites
 * what the user gave, and stops at the first problem, so a half-filled set of options does not get
 * out. The small parsers above it return nullopt for bad input and leave the wording of the error
 * to it. The failure-mode names live in one table that serves lookups in both directions and the
 * error text.
 */
#include "simoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <array>
#include <utility>

namespace sim {

namespace {

// The spellings accepted by --fail-mode and returned by failModeName(). A new FailMode needs a row
// here and a larger array size; without the row it cannot be selected by name and its own name
// comes out empty. HelpText lists the names separately.
constexpr std::array<std::pair<FailMode, const char *>, 8> FailModeNames{{
    {FailMode::Envelope401, "envelope401"},
    {FailMode::Envelope401Text, "envelope401-text"},
    {FailMode::Http401, "http401"},
    {FailMode::Http401Bare, "http401-bare"},
    {FailMode::Code10000, "code10000"},
    {FailMode::Code10000Text, "code10000-text"},
    {FailMode::Envelope500, "envelope500"},
    {FailMode::Http500, "http500"},
}};

// Printed as it stands for --help; nothing in it is generated. Defaults repeat those in
// SimOptions, and ranges repeat the limits in parseOptions(), such as 0 to 10000 for --residents,
// so a change there has to be made here too. The raw literal ends at the first closing parenthesis
// followed directly by a double quote, so the text must not contain that pair.
const char *const HelpText = R"(Usage: mattress-sim [options]

Simulator of the bed-monitoring service: the local demo server and the client's test peer.
HTTP on the listening address, live status channel on ws://HOST:PORT/ws/customer; with
--tls-cert and --tls-key, HTTPS and wss:// on the same address instead.

Options:
  --listen HOST:PORT        listen address (default 127.0.0.1:6601); port 0 picks a free port;
                            the first line printed is "mattress-sim listening on HOST:PORT"
  --admin-user NAME         administrator sign-in name (default admin)
  --admin-password TEXT     administrator password (default admin123)
  --operator-user NAME      operator sign-in name (default operator)
  --operator-password TEXT  operator password (default operator123)
  --residents N             residents seeded when no data file exists (default 40, 0 to 10000)
  --seed N                  seed of the generated residents and readings (default 1)
  --data FILE               keep residents, alarms and accounts in FILE (JSON, written atomically);
                            without it everything lives in memory only
  --private-key FILE        RSA private key (PEM) for /updatePwd (default sim/keys/dev-private.pem)
  --tls-cert FILE           serve HTTPS and WSS with the certificate in FILE (PEM; the server's
                            certificate first, then any intermediate CA certificates)
  --tls-key FILE            the certificate's private key (PEM, RSA or EC, not encrypted)
  --interval MS             one reading per resident every MS ms on the live channel (default 2000);
                            0 pushes nothing by itself
  --rate N                  push N readings per second in total instead of --interval
  --garbage                 mix malformed messages into the live channel (about 1 in 25)
  --latency MS              delay every HTTP reply by MS ms
  --drop-ws-after S         close each live connection S seconds after it opened
  --fail-next N             the next N replies on token-protected paths fail as --fail-mode says
  --fail-mode MODE          envelope401 (default), envelope401-text, http401, http401-bare,
                            code10000, code10000-text, envelope500, http500
  --verbose                 print one line per request and live connection (no bodies, no secrets)
  -h, --help                this text
  -v, --version             version

Replies: JSON {"code", "message", "data"}; code "ok" on success. Failure codes:
  10000    missing or unknown lh-token header (HTTP 200)
  401      injected sign-out (see --fail-mode)
  "400"    malformed or incomplete input, bad paging, undecryptable password, wrong sign-in
  "403"    not allowed (administrators' paths and test hooks, deleting oneself)
  "404"    unknown record (HTTP 200) or unknown path (HTTP 404)
  "405"    method not offered on the path (HTTP 405)
  "90000"  password change for an unknown account (HTTP 400)
  "500"    the data file could not be written; nothing was changed

Service endpoints (lh-token header required unless marked open):
  POST   /login                               open; multipart baseUrl, username, password; data = token
  GET    /rest/system/user/logout             ends the session
  GET    /rest/system/user/me                 userId, username, nickname, photo, roles, permissions
  PUT    /updatePwd                           open; multipart uid, password (RSA PKCS#1 v1.5, Base64);
                                              without uid the signed-in user's
  GET    /rest/system/user                    administrators; pageNum, pageSize, username, nickname
  GET    /rest/system/user/{id}               one account (password always ""); others' for administrators
  POST   /rest/system/user                    administrators; insert an account (JSON, id "")
  PUT    /rest/system/user                    update an account (JSON; non-empty password changes it);
                                              others' and roles for administrators only
  DELETE /rest/system/user/{id}               administrators; delete an account and end its sessions
  GET    /bus/customer                        search_name (name contains), pageNum, pageSize;
                                              data = records, total, size, current, pages
  GET    /bus/customer/{id}                   whole resident record, unknown fields kept
  POST   /bus/customer                        insert (JSON record, id ""); data = the stored record
  PUT    /bus/customer                        update (JSON record with id); data = the stored record
  DELETE /bus/customer/{id}                   delete
  GET    /bus/customer/getAlarm               pageNum, pageSize; newest first
  GET    /bus/customer/getSleep05Data         deviceCode; analysed sessions, newest first
  GET    /bus/customer/getSleep04Data         deviceCode, begin, end ("YYYY-MM-DD HH:mm:ss");
                                              time, xl, hx every 10 minutes of the device's history
  POST   /bus/customer/saveAlarm              JSON {customerId, content}; recorded when both are given
  PUT    /bus/customer/updateNextAlarmTime    id, minute; no alarm for that resident for minute minutes
  GET    /ws/customer?username=NAME           live channel; NAME is the sign-in name or nickname of a
                                              signed-in account, or a valid lh-token header is sent;
                                              otherwise the handshake is refused with HTTP 403

Live messages (JSON text, server to client only):
  {"customer": {id, name, roomCode, bedCode, deviceCode, bedAlarmStatus}, "networkStatus",
   "heartRate", "breathRate", "motionStatus", "isAlarm", "message"}
  bedAlarmStatus 0 in bed, 1 out of bed, 2 out longer than leaveBedLimit.max minutes. Readings of 0
  and an empty networkStatus come now and then. Alarms, from each resident's own thresholds:
  心率过高, 心率过低, 呼吸过快, 呼吸过慢 (beyond a limit for heartInterval / breathInterval seconds),
  离床超时, 离床过久 (out of bed leaveBedLimit.min / .max minutes inside a rest period, repeated
  every leaveBedInterval.min / .max minutes).

Test hooks (administrator's lh-token required; never delayed and never failed on purpose):
  POST   /sim/push                            body broadcast as-is to every live subscriber
  POST   /sim/alarm                           JSON {customerId, message}: record and push that alarm now
  POST   /sim/tick                            JSON {rounds}: push rounds readings of every resident now
  POST   /sim/fail                            JSON {count, mode}: the next count protected replies fail
  POST   /sim/drop-ws                         close every live connection now
  GET    /sim/state                           subscribers, sessions, residents, alarms, pushed, failNext
)";

// Splits at the last colon, because an IPv6 host contains colons itself: "[::1]:6601" gives the
// host "[::1]" and port 6601. No name lookup takes place, so apart from "localhost" the host must
// be a numeric address.
std::optional<std::pair<QHostAddress, quint16>> parseListen(const QString &text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // Rejects a text without a colon (-1) and one with nothing before it (0), such as ":6601".
    if (colon <= 0)
        return std::nullopt;
    QString host = text.left(colon);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    // Checked while the number is still a uint; the later cast to quint16 would wrap 65536 to 0,
    // which means a free port. An empty port fails the conversion.
    if (!ok || port > 65535)
        return std::nullopt;
    // QHostAddress expects an IPv6 address without the brackets, so "[::1]" becomes "::1".
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    QHostAddress address;
    // Fixed to the IPv4 loopback address, since setAddress() does not resolve names.
    if (host == QLatin1String("localhost"))
        address = QHostAddress(QHostAddress::LocalHost);
    else if (!address.setAddress(host))
        return std::nullopt;
    return std::make_pair(address, quint16(port));
}

// Both limits are included. Text that does not fit an int fails in toInt() and is treated like a
// value out of range.
std::optional<int> parseBoundedInt(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

// The match is exact and case-sensitive; an unknown name gives nullopt, so callers can tell it
// from the first mode.
std::optional<FailMode> failModeFromName(const QString &name)
{
    for (const auto &[mode, text] : FailModeNames) {
        if (name == QLatin1String(text))
            return mode;
    }
    return std::nullopt;
}

QString failModeName(FailMode mode)
{
    for (const auto &[m, text] : FailModeNames) {
        if (m == mode)
            return QString::fromLatin1(text);
    }
    return {};
}

// Keeps the order of the table, which is the order shown in the --fail-mode error.
QStringList failModeNames()
{
    QStringList names;
    for (const auto &entry : FailModeNames)
        names << QString::fromLatin1(entry.second);
    return names;
}

// Tries the two places relative to the binary and falls back to a path fixed at build time. That
// last path is returned without a check that it exists, so a missing key shows up when the file is
// opened. Needs a QCoreApplication object, because applicationDirPath() depends on one.
QString defaultPrivateKeyFile()
{
    const QString besideBinary =
        QCoreApplication::applicationDirPath() + QStringLiteral("/keys/dev-private.pem");
    if (QFileInfo::exists(besideBinary))
        return besideBinary;
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/" MATTRESS_SIM_INSTALLED_KEY_DIR "/dev-private.pem");
    // The canonical form resolves symbolic links and any ".." steps in the install directory,
    // giving one plain absolute path.
    if (QFileInfo::exists(installed))
        return QFileInfo(installed).canonicalFilePath();
    return QStringLiteral(MATTRESS_SIM_KEY_DIR "/dev-private.pem");
}

ParsedOptions parseOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Makes "-listen" mean the same as "--listen"; by default Qt would read it as the separate
    // short options l, i, s and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions stay empty here and below because --help prints HelpText, not the text Qt
    // would build from the options. A third argument makes an option take a value; options without
    // one are plain switches.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    const QCommandLineOption listen(QStringLiteral("listen"), {}, QStringLiteral("HOST:PORT"));
    const QCommandLineOption adminUser(QStringLiteral("admin-user"), {}, QStringLiteral("NAME"));
    const QCommandLineOption adminPassword(QStringLiteral("admin-password"), {}, QStringLiteral("TEXT"));
    const QCommandLineOption operatorUser(QStringLiteral("operator-user"), {}, QStringLiteral("NAME"));
    const QCommandLineOption operatorPassword(QStringLiteral("operator-password"), {},
                                              QStringLiteral("TEXT"));
    const QCommandLineOption residents(QStringLiteral("residents"), {}, QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), {}, QStringLiteral("N"));
    const QCommandLineOption data(QStringLiteral("data"), {}, QStringLiteral("FILE"));
    const QCommandLineOption privateKey(QStringLiteral("private-key"), {}, QStringLiteral("FILE"));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"), {}, QStringLiteral("FILE"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), {}, QStringLiteral("FILE"));
    const QCommandLineOption interval(QStringLiteral("interval"), {}, QStringLiteral("MS"));
    const QCommandLineOption rate(QStringLiteral("rate"), {}, QStringLiteral("N"));
    const QCommandLineOption garbage(QStringLiteral("garbage"), {});
    const QCommandLineOption latency(QStringLiteral("latency"), {}, QStringLiteral("MS"));
    const QCommandLineOption dropWs(QStringLiteral("drop-ws-after"), {}, QStringLiteral("S"));
    const QCommandLineOption failNext(QStringLiteral("fail-next"), {}, QStringLiteral("N"));
    const QCommandLineOption failMode(QStringLiteral("fail-mode"), {}, QStringLiteral("MODE"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), {});
    // An option missing from this list is rejected by the parser as unknown, even if it is
    // declared above. A new one needs its declaration, an entry here, code below that reads it,
    // and a line in HelpText.
    parser.addOptions(
        {help,      version, listen,   adminUser,  adminPassword, operatorUser, operatorPassword,
         residents, seed,    data,     privateKey, interval,      rate,         garbage,
         latency,   dropWs,  failNext, failMode,   verbose,       tlsCert,      tlsKey});

    ParsedOptions result;
    // Every error leaves through this helper: result.options stays empty, and exit code 2 sets a
    // usage error apart from --help and --version, which keep 0.
    auto fail = [&result](const QString &message) {
        result.output = message + QStringLiteral("\nTry 'mattress-sim --help'.\n");
        result.exitCode = 2;
        return result;
    };

    // Comes before the help check, so an unknown option or a stray argument next to --help is
    // reported as an error.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: ") + parser.positionalArguments().constFirst());
    if (parser.isSet(help)) {
        // HelpText contains Chinese alarm names, so it has to be decoded as UTF-8; the Latin-1
        // conversion used for the mode names would garble them.
        result.output = QString::fromUtf8(HelpText);
        return result;
    }
    if (parser.isSet(version)) {
        result.output = QStringLiteral("mattress-sim " MATTRESS_SIM_VERSION "\n");
        return result;
    }

    SimOptions o;
    if (parser.isSet(listen)) {
        const auto address = parseListen(parser.value(listen));
        if (!address)
            return fail(QStringLiteral("--listen needs HOST:PORT, for example 127.0.0.1:6601"));
        o.host = address->first;
        o.port = address->second;
    }
    // Returns true and keeps the default when the option is absent. A given value is written to
    // the target first and then tested, so false means that the user passed an empty text.
    auto nonEmpty = [&parser](const QCommandLineOption &option, QString &target) {
        if (!parser.isSet(option))
            return true;
        target = parser.value(option);
        return !target.isEmpty();
    };
    if (!nonEmpty(adminUser, o.adminUser) || !nonEmpty(operatorUser, o.operatorUser))
        return fail(QStringLiteral("account names must not be empty"));
    // Compared after defaults are filled in, so "--admin-user operator" alone is refused: it
    // collides with the default operator name.
    if (o.adminUser == o.operatorUser)
        return fail(QStringLiteral("--admin-user and --operator-user must differ"));
    // Records that the option was present, not that the value differs: passing the default
    // password explicitly also sets the flag.
    o.adminPasswordGiven = parser.isSet(adminPassword);
    o.operatorPasswordGiven = parser.isSet(operatorPassword);
    if (!nonEmpty(adminPassword, o.adminPassword) || !nonEmpty(operatorPassword, o.operatorPassword))
        return fail(QStringLiteral("passwords must not be empty"));

    // The members are references, so the loop below writes straight into o through target. The
    // table must therefore not outlive o or the option objects.
    struct IntSetting
    {
        const QCommandLineOption &option;
        int &target;
        int low;
        int high;
    };
    // Limits are inclusive. The largest interval is one hour, the largest latency ten minutes and
    // the longest live connection one day (86400 s), which still fits an int when converted to
    // milliseconds.
    const IntSetting ints[] = {
        {residents, o.residents, 0, 10000}, {interval, o.intervalMs, 0, 3600000},
        {rate, o.rate, 0, 10000000},        {latency, o.latencyMs, 0, 600000},
        {dropWs, o.dropWsAfterS, 0, 86400}, {failNext, o.failNext, 0, 1000000},
    };
    for (const IntSetting &s : ints) {
        if (!parser.isSet(s.option))
            continue;
        const auto value = parseBoundedInt(parser.value(s.option), s.low, s.high);
        if (!value) {
            // The option's own name and limits fill the text, for example "--residents needs a
            // whole number from 0 to 10000".
            return fail(QStringLiteral("--%1 needs a whole number from %2 to %3")
                            .arg(s.option.names().constFirst())
                            .arg(s.low)
                            .arg(s.high));
        }
        s.target = *value;
    }
    // Handled outside the table because the seed is a quint32: its upper half, above 2147483647,
    // does not fit the int targets used there. A negative number fails in toUInt().
    if (parser.isSet(seed)) {
        bool ok = false;
        o.seed = parser.value(seed).toUInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--seed needs a whole number from 0 to 4294967295"));
    }
    if (parser.isSet(failMode)) {
        const auto mode = failModeFromName(parser.value(failMode));
        if (!mode)
            return fail(QStringLiteral("--fail-mode is one of: ") +
                        failModeNames().join(QStringLiteral(", ")));
        o.failMode = *mode;
    }
    o.tlsCertFile = parser.value(tlsCert);
    o.tlsKeyFile = parser.value(tlsKey);
    // An option that is not set yields an empty value, so this refuses one file without the other.
    // Both empty means plain HTTP; an option given with an empty text counts as absent.
    if (o.tlsCertFile.isEmpty() != o.tlsKeyFile.isEmpty())
        return fail(QStringLiteral("--tls-cert and --tls-key go together"));
    o.dataFile = parser.value(data);
    // The default locations are searched only when the option is absent; a given path is taken as
    // it is and not checked here.
    o.privateKeyFile = parser.isSet(privateKey) ? parser.value(privateKey) : defaultPrivateKeyFile();
    o.garbage = parser.isSet(garbage);
    o.verbose = parser.isSet(verbose);
    // Set last, after the final check that can fail, so options holding a value tells the caller
    // that parsing succeeded.
    result.options = o;
    return result;
}

} // namespace sim
