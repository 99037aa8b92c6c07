/*
 * Runs the simulator as a child process and follows it through its standard output. start()
 * launches it and reads up to the banner, which supplies the address; waitForLine() goes on from
 * there, and stop() ends the process. Lines taken from the process are also appended to m_output,
 * so output() can still return the text from the beginning.
 */
#include "simprocess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

SimProcess::SimProcess(QString program)
{
    m_process.setProgram(std::move(program));
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

SimProcess::~SimProcess()
{
    stop(5000);
}

bool SimProcess::start(const QStringList &arguments, QString *error, int timeoutMs)
{
    QStringList all = arguments;
    // Port 0 makes the system choose a free port, so the real one is known only from the banner.
    if (!all.contains(QStringLiteral("--listen")))
        all = QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} + all;
    m_process.setArguments(all);
    m_tls = all.contains(QStringLiteral("--tls-cert"));
    m_process.start();
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_process.waitForStarted(timeoutMs))
        return fail(QStringLiteral("cannot start %1: %2").arg(m_process.program(), m_process.errorString()));
    static const QRegularExpression banner(QStringLiteral("^mattress-sim listening on ((\\S+):(\\d+))$"));
    const QRegularExpressionMatch match = waitForLine(banner, timeoutMs);
    if (!match.hasMatch())
        return fail(QStringLiteral("no banner; stdout: %1 stderr: %2")
                        .arg(m_output, QString::fromUtf8(m_process.readAllStandardError())));
    m_hostPort = match.captured(1);
    m_port = quint16(match.captured(3).toUInt());
    return m_port != 0;
}

bool SimProcess::readLine(QString *line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Buffered lines are looked for before the state, so what an ended process left behind is
    // still returned.
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        // A negative time would wait without limit, hence the floor of 1 ms.
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    *line = QString::fromUtf8(m_process.readLine()).trimmed();
    m_output += *line + QLatin1Char('\n');
    return true;
}

QRegularExpressionMatch SimProcess::waitForLine(const QRegularExpression &pattern, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QString line;
    // One deadline covers the whole search, not each line; lines that do not match are consumed.
    while (readLine(&line, int(std::max<qint64>(0, deadline.remainingTime())))) {
        QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            return match;
    }
    return {};
}

bool SimProcess::stop(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    m_process.terminate();
    // A process that had to be killed counts as a failure, whatever its exit status.
    if (!m_process.waitForFinished(timeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(timeoutMs);
        return false;
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString SimProcess::output()
{
    while (m_process.canReadLine()) {
        QString line;
        readLine(&line, 0);
    }
    // Adds a last piece that has no line end yet.
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output;
}
