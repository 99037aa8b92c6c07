#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

/**
 * @brief What the command line asks of this run.
 *
 * A desktop program has no address bar, so `--open` stands in for typing a location: it is the
 * first navigation of the run and passes the guard like any other (signed out, it leads to the
 * login screen, which returns there after sign-in).
 */
struct StartOptions
{
    static constexpr int DefaultStaleAfterSeconds = 60;
    static constexpr int MaxStaleAfterSeconds = 7 * 24 * 3600;
    static constexpr int MaxRemindMinutes = 1440;

    /// Path with query, always starting with "/".
    QString location = QStringLiteral("/");
    /// Figures older than this are shown as old on the board's cards; 0 = never.
    int staleAfterSeconds = DefaultStaleAfterSeconds;
    /// Minutes between spoken reminders of the oldest unacknowledged alarm; 0 = none.
    int remindUnacknowledgedMinutes = 0;

    /// CAs to trust beside the system's for this run (`--ca-certificates FILE`), read at parse time
    /// so that a file that cannot serve is refused with the rest of the command line.
    QList<QSslCertificate> caCertificates;

    bool showHelp = false;
    bool showVersion = false;
    QString error; ///< why the command line was refused; empty when it was fine
    QString helpText;

    /// Parses @p arguments (the program name first).
    static StartOptions parse(const QStringList &arguments);
    /// "/path?query" from "/path?query", "#/path?query" or "path"; empty when it is not a location.
    static QString normalizeLocation(const QString &text);
};
