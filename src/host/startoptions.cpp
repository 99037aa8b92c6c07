/*
 * Turns the argument list into the settings of one run, or into an error text. parse() declares
 * the options, builds the help text, then checks the values in turn and stops at the first one it
 * refuses. Settings read before that point keep their values and the rest keep their defaults, so
 * error has to be looked at before the others are used. Nothing here prints or exits: help and
 * version are only flagged.
 */
#include "startoptions.h"

#include "extracas.h"

#include <QCommandLineParser>
#include <QCoreApplication>

// An empty result means refusal, which works because every accepted location begins with a slash.
// "home" becomes "/home", "#/updatePwd?uid=7" becomes "/updatePwd?uid=7", and a lone "#" is
// refused.
QString StartOptions::normalizeLocation(const QString &text)
{
    QString location = text.trimmed();
    if (location.startsWith(QLatin1Char('#')))
        location.remove(0, 1);
    if (location.isEmpty())
        return {};
    // White space at the ends is already trimmed; a tab or line break left inside refuses the
    // whole text.
    for (const QChar c : location) {
        if (c.category() == QChar::Other_Control)
            return {};
    }
    // A full address ("http://...") is not a place inside this program.
    if (location.contains(QLatin1String("://")))
        return {};
    if (!location.startsWith(QLatin1Char('/')))
        location.prepend(QLatin1Char('/'));
    return location;
}

StartOptions StartOptions::parse(const QStringList &arguments)
{
    StartOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("客户管理: the bed-monitoring client."));
    // Lets "-open /home" mean the same as "--open /home"; by default Qt would read it as the short
    // options o, p, e and n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Start at LOCATION (a path with query, also in the \"#/path\" form), for example "
                       "/home, /system/device or /updatePwd?uid=7. It passes the sign-in guard like any "
                       "navigation: signed out, the login screen comes first and leads there afterwards."),
        QStringLiteral("LOCATION"));
    const QCommandLineOption staleAfter(
        QStringLiteral("stale-after"),
        QStringLiteral("Show a card's heart and breathing rate as old once they are older than SECONDS "
                       "(default %1; 0 switches it off).")
            .arg(DefaultStaleAfterSeconds),
        QStringLiteral("SECONDS"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(open);
    const QCommandLineOption remind(
        QStringLiteral("remind-unacknowledged"),
        QStringLiteral("Speak the oldest unacknowledged alarm again every MINUTES minutes until it is "
                       "acknowledged (off by default; the settings drawer's own choice, when on, wins)."),
        QStringLiteral("MINUTES"));
    const QCommandLineOption caCertificates(
        QStringLiteral("ca-certificates"),
        QStringLiteral("Trust the certificate authorities in FILE (PEM, one or more certificates) in "
                       "addition to the system's, for the service's HTTPS and live channel alike, for "
                       "this run: a care home's own CA."),
        QStringLiteral("FILE"));
    parser.addOption(staleAfter);
    parser.addOption(remind);
    parser.addOption(caCertificates);
    // Taken after the last addOption(), so that it lists every option, and before parsing, so that
    // it is there even when the arguments are refused.
    options.helpText = parser.helpText();

    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    options.showHelp = parser.isSet(help);
    options.showVersion = parser.isSet(version);
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return options;
    }
    if (parser.isSet(open)) {
        options.location = normalizeLocation(parser.value(open));
        if (options.location.isEmpty()) {
            options.error = QStringLiteral("--open needs a location inside the program, such as /home or "
                                           "#/updatePwd?uid=7, not \"%1\"")
                                .arg(parser.value(open));
            return options;
        }
    }
    if (parser.isSet(staleAfter)) {
        bool ok = false;
        const int seconds = parser.value(staleAfter).trimmed().toInt(&ok);
        // toInt() gives 0 for text it cannot read, and 0 is a valid value here, so only ok tells
        // "0" from "abc". "1.5" and numbers too large for an int fail the same way. The upper
        // limit comes to 604800, seven days.
        if (!ok || seconds < 0 || seconds > MaxStaleAfterSeconds) {
            // The limit is filled in first and the user's text last, so a "%1" typed by the user
            // is not taken for a placeholder.
            options.error =
                QStringLiteral("--stale-after needs a whole number of seconds from 0 to %1, not \"%2\"")
                    .arg(MaxStaleAfterSeconds)
                    .arg(parser.value(staleAfter));
            return options;
        }
        options.staleAfterSeconds = seconds;
    }
    if (parser.isSet(remind)) {
        bool ok = false;
        const int minutes = parser.value(remind).trimmed().toInt(&ok);
        // Zero is refused here, unlike above: reminders are off when the option is left out.
        if (!ok || minutes < 1 || minutes > MaxRemindMinutes) {
            options.error =
                QStringLiteral("--remind-unacknowledged needs a whole number of minutes from 1 to "
                               "%1, not \"%2\"")
                    .arg(MaxRemindMinutes)
                    .arg(parser.value(remind));
            return options;
        }
        options.remindUnacknowledgedMinutes = minutes;
    }
    if (parser.isSet(caCertificates)) {
        QString why;
        options.caCertificates = ExtraCas::readPemFile(parser.value(caCertificates), &why);
        // An empty list counts as failure, so the option is never accepted without at least one
        // certificate to add.
        if (options.caCertificates.isEmpty()) {
            options.error = QStringLiteral("--ca-certificates: %1").arg(why);
            return options;
        }
    }
    return options;
}
