/*
 * Checks how the command line becomes start options: the location to open, the number of seconds
 * for staleness, extra CA certificates and the help text. Parsing returns a plain result and
 * reports a refusal through a non-empty error string, so each test calls it once and inspects the
 * fields. The certificate tests first create real certificate and key files in a temporary folder,
 * because parsing reads the given file straight away.
 */
#include "startoptions.h"
#include "testpki.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStartOptions : public QObject
{
    Q_OBJECT

  private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("staleAfter");
        // For refused rows parse() checks only that an error is set. Their location and staleAfter
        // values are fillers and promise nothing about the fields after a refusal.
        QTest::addColumn<bool>("refused");

        const QString def = QStringLiteral("/");
        // Fixes the defaults: location "/" and 60 seconds.
        QTest::newRow("nothing") << QStringList{} << def << 60 << false;
        QTest::newRow("path with query")
            << QStringList{"--open", "/updatePwd?uid=7"} << "/updatePwd?uid=7" << 60 << false;
        // The leading "#" is dropped, so an address copied in hash form leads to the same location
        // as the plain path.
        QTest::newRow("hash form") << QStringList{"--open", "#/system/device"} << "/system/device" << 60
                                   << false;
        QTest::newRow("equals form") << QStringList{"--open=/home"} << "/home" << 60 << false;
        QTest::newRow("no leading slash") << QStringList{"--open", "home"} << "/home" << 60 << false;
        // Zero is a valid value and is kept as 0; the smallest refused row is -1.
        QTest::newRow("stale off") << QStringList{"--stale-after", "0"} << def << 0 << false;
        QTest::newRow("stale 5 s") << QStringList{"--stale-after=5"} << def << 5 << false;
        QTest::newRow("both") << QStringList{"--stale-after", "90", "--open", "/home"} << "/home" << 90
                              << false;
        QTest::newRow("empty location") << QStringList{"--open", ""} << "" << 60 << true;
        // Nothing is left once the "#" is dropped, so this is refused like an empty location.
        QTest::newRow("only a hash") << QStringList{"--open", "#"} << "" << 60 << true;
        QTest::newRow("outside address")
            << QStringList{"--open", "https://example.org/x"} << "" << 60 << true;
        QTest::newRow("line break") << QStringList{"--open", "/home\n/x"} << "" << 60 << true;
        QTest::newRow("open without value") << QStringList{"--open"} << def << 60 << true;
        QTest::newRow("negative stale") << QStringList{"--stale-after", "-1"} << def << 60 << true;
        QTest::newRow("stale not a number") << QStringList{"--stale-after", "soon"} << def << 60 << true;
        // 99999999999 does not fit into a 32-bit int, whose maximum is 2147483647. It must be
        // refused, not wrapped or cut to some other number.
        QTest::newRow("stale too large") << QStringList{"--stale-after", "99999999999"} << def << 60 << true;
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << def << 60 << true;
        // A location is accepted only through --open, never as a bare argument.
        QTest::newRow("stray argument") << QStringList{"/home"} << def << 60 << true;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, location);
        QFETCH(int, staleAfter);
        QFETCH(bool, refused);

        // The first element is the program name, as in argv. Without it the first real option
        // would stand in that place.
        arguments.prepend(QStringLiteral("mattress-client"));
        const StartOptions options = StartOptions::parse(arguments);
        QCOMPARE(!options.error.isEmpty(), refused);
        if (!refused) {
            QCOMPARE(options.location, location);
            QCOMPARE(options.staleAfterSeconds, staleAfter);
        }
    }

    // --ca-certificates reads its file while the command line is parsed, so a file that cannot
    // serve is refused at start like any other bad option.
    void caCertificates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("certificates"); ///< -1: refused
        QTest::addColumn<QString>("why");
        QTest::newRow("one CA") << "one.pem" << 1 << QString();
        QTest::newRow("two CAs") << "two.pem" << 2 << QString();
        QTest::newRow("missing") << "missing.pem" << -1 << "cannot read";
        QTest::newRow("empty") << "empty.pem" << -1 << "holds no PEM certificate";
        // makeCa() in caCertificates() creates this key file, so the name must match the one used
        // there. The expected reason also shows that the file was found: a missing one gives
        // "cannot read".
        QTest::newRow("a key, not a certificate") << "care-home-ca.key" << -1 << "holds no PEM certificate";
        // Resolves to the temporary folder itself, which exists but cannot be read as a file.
        QTest::newRow("a folder") << "." << -1 << "cannot read";
    }

    void caCertificates()
    {
        QFETCH(QString, file);
        QFETCH(int, certificates);
        QFETCH(QString, why);

        QTemporaryDir dir;
        TestPki pki(dir.path());
        QString error;
        QVERIFY2(pki.makeCa(QStringLiteral("care-home-ca"), &error), qPrintable(error));
        // Supplies a second certificate so that two.pem can hold two different ones.
        QVERIFY2(pki.issue(QStringLiteral("other"), {QStringLiteral("localhost")}, TestPki::Validity::Current,
                           &error),
                 qPrintable(error));
        // A file that cannot be opened gives empty bytes. one.pem would then be empty too, and the
        // certificate count below would expose it.
        const auto contents = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Returns a result instead of using QVERIFY inside, since that macro would leave only the
        // lambda and let the test run on. The file is closed when the lambda returns, so its
        // content is complete before parsing.
        const auto write = [&dir](const QString &name, const QByteArray &bytes) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(write(QStringLiteral("one.pem"), contents(pki.caFile())));
        // The CA has to come first, because the check at the end looks at the first certificate in
        // the list.
        QVERIFY(write(QStringLiteral("two.pem"),
                      contents(pki.caFile()) + contents(pki.certFile(QStringLiteral("other")))));
        QVERIFY(write(QStringLiteral("empty.pem"), {}));

        const StartOptions options = StartOptions::parse(
            {QStringLiteral("mattress-client"), QStringLiteral("--ca-certificates"), dir.filePath(file)});
        if (certificates < 0) {
            QVERIFY(options.caCertificates.isEmpty());
            // The message starts with the option's name, so the user can see which argument was
            // refused.
            QVERIFY2(options.error.startsWith(QStringLiteral("--ca-certificates: ")),
                     qPrintable(options.error));
            QVERIFY2(options.error.contains(why), qPrintable(options.error));
            // The list is empty after a refusal, so the test must not go on to first().
            return;
        }
        QVERIFY2(options.error.isEmpty(), qPrintable(options.error));
        QCOMPARE(options.caCertificates.size(), certificates);
        QCOMPARE(options.caCertificates.first().subjectDisplayName(), QStringLiteral("care-home-ca"));
    }

    void help()
    {
        const StartOptions options =
            StartOptions::parse({QStringLiteral("mattress-client"), QStringLiteral("--help")});
        // Asking for help is not a refusal: the error stays empty and showHelp is set instead.
        QVERIFY(options.error.isEmpty());
        QVERIFY(options.showHelp);
        QVERIFY(options.helpText.contains(QLatin1String("--open <LOCATION>")));
        QVERIFY(options.helpText.contains(QLatin1String("--stale-after <SECONDS>")));
        QVERIFY(options.helpText.contains(QLatin1String("--ca-certificates <FILE>")));
    }
};

QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
