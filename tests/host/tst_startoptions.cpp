#include "startoptions.h"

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
        QTest::addColumn<bool>("refused");

        const QString def = QStringLiteral("/");
        QTest::newRow("nothing") << QStringList{} << def << 60 << false;
        QTest::newRow("path with query")
            << QStringList{"--open", "/updatePwd?uid=7"} << "/updatePwd?uid=7" << 60 << false;
        QTest::newRow("hash form") << QStringList{"--open", "#/system/device"} << "/system/device" << 60
                                   << false;
        QTest::newRow("equals form") << QStringList{"--open=/home"} << "/home" << 60 << false;
        QTest::newRow("no leading slash") << QStringList{"--open", "home"} << "/home" << 60 << false;
        QTest::newRow("stale off") << QStringList{"--stale-after", "0"} << def << 0 << false;
        QTest::newRow("stale 5 s") << QStringList{"--stale-after=5"} << def << 5 << false;
        QTest::newRow("both") << QStringList{"--stale-after", "90", "--open", "/home"} << "/home" << 90
                              << false;
        QTest::newRow("empty location") << QStringList{"--open", ""} << "" << 60 << true;
        QTest::newRow("only a hash") << QStringList{"--open", "#"} << "" << 60 << true;
        QTest::newRow("outside address")
            << QStringList{"--open", "https://example.org/x"} << "" << 60 << true;
        QTest::newRow("line break") << QStringList{"--open", "/home\n/x"} << "" << 60 << true;
        QTest::newRow("open without value") << QStringList{"--open"} << def << 60 << true;
        QTest::newRow("negative stale") << QStringList{"--stale-after", "-1"} << def << 60 << true;
        QTest::newRow("stale not a number") << QStringList{"--stale-after", "soon"} << def << 60 << true;
        QTest::newRow("stale too large") << QStringList{"--stale-after", "99999999999"} << def << 60 << true;
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << def << 60 << true;
        QTest::newRow("stray argument") << QStringList{"/home"} << def << 60 << true;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, location);
        QFETCH(int, staleAfter);
        QFETCH(bool, refused);

        arguments.prepend(QStringLiteral("mattress-client"));
        const StartOptions options = StartOptions::parse(arguments);
        QCOMPARE(!options.error.isEmpty(), refused);
        if (!refused) {
            QCOMPARE(options.location, location);
            QCOMPARE(options.staleAfterSeconds, staleAfter);
        }
    }

    void help()
    {
        const StartOptions options =
            StartOptions::parse({QStringLiteral("mattress-client"), QStringLiteral("--help")});
        QVERIFY(options.error.isEmpty());
        QVERIFY(options.showHelp);
        QVERIFY(options.helpText.contains(QLatin1String("--open <LOCATION>")));
        QVERIFY(options.helpText.contains(QLatin1String("--stale-after <SECONDS>")));
    }
};

QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
