#pragma once

// A mattress-sim process for a test: started on a free loopback port, ready as soon as it has
// printed its banner ("mattress-sim listening on HOST:PORT"), stopped with SIGTERM at the end.

#include <QProcess>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>

class QRegularExpression;

class SimProcess
{
  public:
    /// @p program is the simulator's binary.
    explicit SimProcess(QString program);
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    /// Starts the binary with @p arguments (and `--listen 127.0.0.1:0` unless they name an address)
    /// and reads its output up to the banner. On failure @p error says what was seen instead.
    bool start(const QStringList &arguments, QString *error = nullptr, int timeoutMs = 20000);
    /// Reads the output on from where it stands to the first line matching @p pattern.
    QRegularExpressionMatch waitForLine(const QRegularExpression &pattern, int timeoutMs = 10000);
    /// Sends SIGTERM and waits; true when the process ended by itself with exit status 0.
    bool stop(int timeoutMs = 10000);

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    quint16 port() const { return m_port; }
    /// "127.0.0.1:PORT" as the banner gave it.
    QString hostPort() const { return m_hostPort; }
    /// The service's and the live channel's addresses: https and wss when started with --tls-cert.
    QString base() const
    {
        return (m_tls ? QStringLiteral("https://") : QStringLiteral("http://")) + m_hostPort;
    }
    QString wsBase() const
    {
        return (m_tls ? QStringLiteral("wss://") : QStringLiteral("ws://")) + m_hostPort;
    }
    /// Every line the process printed on its standard output so far.
    QString output();
    QProcess &process() { return m_process; }

  private:
    /// The next whole line of standard output; false when none came in time.
    bool readLine(QString *line, int timeoutMs);

    QProcess m_process;
    QString m_output;
    QString m_hostPort;
    quint16 m_port = 0;
    bool m_tls = false;
};
