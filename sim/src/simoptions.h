#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <optional>

namespace sim {

/// @brief How an injected failure answers (`--fail-mode`, POST /sim/fail).
enum class FailMode
{
    Envelope401,     ///< HTTP 200, envelope code 401 (number)
    Envelope401Text, ///< HTTP 200, envelope code "401" (text)
    Http401,         ///< HTTP 401 with an envelope carrying a message
    Http401Bare,     ///< HTTP 401 with an empty body
    Code10000,       ///< HTTP 200, envelope code 10000 (number)
    Code10000Text,   ///< HTTP 200, envelope code "10000" (text)
    Envelope500,     ///< HTTP 200, envelope code "500"
    Http500,         ///< HTTP 500 with an envelope carrying a message
};

std::optional<FailMode> failModeFromName(const QString &name);
QString failModeName(FailMode mode);
QStringList failModeNames();

/// @brief Every setting of the simulator, from the command line.
struct SimOptions
{
    static constexpr auto DefaultAdminPassword = "admin123";
    static constexpr auto DefaultOperatorPassword = "operator123";

    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 6601;

    QString adminUser = QStringLiteral("admin");
    QString adminPassword = QString::fromLatin1(DefaultAdminPassword);
    bool adminPasswordGiven = false;
    QString operatorUser = QStringLiteral("operator");
    QString operatorPassword = QString::fromLatin1(DefaultOperatorPassword);
    bool operatorPasswordGiven = false;

    int residents = 40;
    quint32 seed = 1;
    QString dataFile;
    QString privateKeyFile;
    /// PEM certificate (chain) and key to serve HTTPS and WSS with; both empty: plain HTTP and WS.
    QString tlsCertFile;
    QString tlsKeyFile;

    int intervalMs = 2000;
    int rate = 0;
    bool garbage = false;

    int latencyMs = 0;
    int dropWsAfterS = 0;
    int failNext = 0;
    FailMode failMode = FailMode::Envelope401;

    bool verbose = false;
};

/// @brief Outcome of reading the command line: options, or a text to print and an exit code.
struct ParsedOptions
{
    std::optional<SimOptions> options;
    QString output; ///< help, version or the error message
    int exitCode = 0;
};

ParsedOptions parseOptions(const QStringList &arguments);

/// The private key shipped in sim/keys: next to the binary if copied there, else where an installed
/// simulator has it (share/mattress-sim/keys beside bin/), else the source tree's.
QString defaultPrivateKeyFile();

} // namespace sim
