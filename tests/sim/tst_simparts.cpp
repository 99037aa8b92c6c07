// The simulator's parts on their own: seeding, paging, form bodies, records, accounts, sleep data, RSA.

#include "accounts.h"
#include "formdata.h"
#include "livefeed.h"
#include "paging.h"
#include "residentstore.h"
#include "rsadecryptor.h"
#include "seeder.h"
#include "sleepdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace sim;

namespace {

// A fixed clock for the whole file. Expected strings such as "2025-03-16 14:06:09" and the 13:10
// start of the sleep series are derived from it, so changing it means changing them as well.
const QDateTime Now(QDate(2025, 3, 16), QTime(14, 5, 9));

} // namespace

// These tests call the simulator's classes directly, with no server and no network. Each one
// builds its own stores, accounts or feeds, so they can run in any order; what they share is the
// constant Now, handed in wherever a class would otherwise need the current time. Several of the
// functions return either a result or an error text, and the tests check which of the two they got
// before using it.
class TestSimParts : public QObject
{
    Q_OBJECT

  private slots:
    void seedingIsDeterministic()
    {
        // Count, seed and time together decide the result: the same three give equal lists, and
        // changing the seed from 7 to 8 is enough to change them.
        QCOMPARE(seedResidents(40, 7, Now), seedResidents(40, 7, Now));
        QVERIFY(seedResidents(40, 7, Now) != seedResidents(40, 8, Now));
        QCOMPARE(seedResidents(0, 7, Now).size(), 0);
    }

    void fiveHundredPlausibleResidents()
    {
        const QList<QJsonObject> residents = seedResidents(500, 1, Now);
        QCOMPARE(residents.size(), 500);
        QSet<QString> devices, beds, names;
        QSet<int> sexes;
        QSet<QString> statuses;
        for (const QJsonObject &r : residents) {
            // validate() returns an error text or nothing, so an empty result means a good record.
            // The second call just supplies the failure message, with value_or() covering the case
            // without an error.
            QVERIFY2(!ResidentStore::validate(r), qPrintable(ResidentStore::validate(r).value_or(QString())));
            devices.insert(r.value(QLatin1String("deviceCode")).toString());
            // Bed codes may repeat from room to room, so a bed is identified by both codes, joined
            // as room/bed.
            beds.insert(r.value(QLatin1String("roomCode")).toString() + QLatin1Char('/') +
                        r.value(QLatin1String("bedCode")).toString());
            const QString name = r.value(QLatin1String("name")).toString();
            // size() counts UTF-16 units, which for these names means two to four characters.
            QVERIFY(name.size() >= 2 && name.size() <= 4);
            QVERIFY(name.at(0).script() == QChar::Script_Han);
            names.insert(name);
            sexes.insert(r.value(QLatin1String("sex")).toInt());
            statuses.insert(r.value(QLatin1String("status")).toString());
            QVERIFY(QDateTime::fromString(r.value(QLatin1String("createTime")).toString(),
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss")) < Now);
        }
        // Devices and beds must be unique, 500 for 500 residents. Names may repeat, so more than
        // 300 different ones will do.
        QCOMPARE(devices.size(), 500);
        QCOMPARE(beds.size(), 500);
        QVERIFY(names.size() > 300);
        // A population this large has to show both sexes and the three statuses; a seeder stuck on
        // one value would fail here.
        QCOMPARE(sexes.size(), 2);
        QCOMPARE(statuses.size(), 3);
    }

    void seededLiveStatesAreMixed()
    {
        ResidentStore store;
        // restore() files a record under the id it already has, unlike insert(), which hands out
        // an id. The fallback 0 is not a valid id for idOf().
        for (const QJsonObject &r : seedResidents(500, 1, Now))
            store.restore(ResidentStore::idOf(r.value(QLatin1String("id"))).value_or(0), r);
        LiveFeed::Config config;
        config.intervalMs = 0;
        // The feed gets its clock as a function, so returning Now makes the live states the same
        // on every run.
        LiveFeed feed(store, config, [] { return Now; });
        QHash<int, int> bed;
        QHash<QString, int> network;
        QSet<int> motions;
        for (const ResidentId id : store.ids()) {
            const QJsonObject live = feed.liveFields(id);
            // operator[] creates a missing entry as 0 before it is incremented, so the statuses
            // need not be listed beforehand.
            ++bed[live.value(QLatin1String("bedAlarmStatus")).toInt()];
            ++network[live.value(QLatin1String("networkStatus")).toString()];
            // Bed and network status sit at the top level of the live fields, motion one level
            // down in "monitor".
            motions.insert(
                live.value(QLatin1String("monitor")).toObject().value(QLatin1String("motionStatus")).toInt());
        }
        // These are loose lower bounds, not exact numbers: out of 500 residents most must have bed
        // status 0, while 1 and 2 must still occur often enough to be seen.
        QVERIFY(bed.value(0) > 300);
        QVERIFY(bed.value(1) > 10);
        QVERIFY(bed.value(2) > 10);
        QVERIFY(network.value(QStringLiteral("online")) > 350);
        QVERIFY(network.value(QStringLiteral("offline")) > 20);
        QVERIFY(motions.contains(0) && motions.contains(1) && motions.contains(3));
    }

    void pageRequests_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("pageNum");
        QTest::addColumn<int>("pageSize"); // 0: rejected
        QTest::newRow("given") << QStringLiteral("pageNum=3&pageSize=30") << 3 << 30;
        // Absent parameters and, in the next row, empty ones both fall back to page 1 with 10
        // entries.
        QTest::newRow("defaults") << QString() << 1 << 10;
        QTest::newRow("empty values") << QStringLiteral("pageNum=&pageSize=") << 1 << 10;
        // %20 decodes to a leading space, which is tolerated: " 2" is read as 2.
        QTest::newRow("spaces") << QStringLiteral("pageNum=%202&pageSize=5") << 2 << 5;
        QTest::newRow("largest") << QStringLiteral("pageNum=1&pageSize=1000") << 1 << 1000;
        // 1000 is the last size accepted. One more is an error and is not cut back to the limit.
        QTest::newRow("too large") << QStringLiteral("pageNum=1&pageSize=1001") << 0 << 0;
        QTest::newRow("zero page") << QStringLiteral("pageNum=0") << 0 << 0;
        QTest::newRow("text") << QStringLiteral("pageSize=ten") << 0 << 0;
        // Numbers are read as decimal, so the 0x prefix makes this text and not 16.
        QTest::newRow("hex") << QStringLiteral("pageNum=0x10") << 0 << 0;
    }

    void pageRequests()
    {
        QFETCH(QString, query);
        QFETCH(int, pageNum);
        QFETCH(int, pageSize);
        const auto parsed = PageRequest::fromQuery(QUrlQuery(query));
        // A rejected query yields the error text instead of a PageRequest. Return here, since
        // std::get on the alternative not held would throw.
        if (pageSize == 0) {
            QVERIFY(std::holds_alternative<QString>(parsed));
            return;
        }
        QVERIFY(std::holds_alternative<PageRequest>(parsed));
        QCOMPARE(std::get<PageRequest>(parsed).pageNum, pageNum);
        QCOMPARE(std::get<PageRequest>(parsed).pageSize, pageSize);
    }

    void pageResultCountsPages()
    {
        PageRequest page;
        page.pageNum = 2;
        page.pageSize = 30;
        const QJsonObject result = pageResult(QJsonArray{1, 2}, 61, page);
        // Rounded up from the total: 61 entries at 30 a page fill two pages and leave one entry
        // for a third. The two items passed in do not affect the count.
        QCOMPARE(result.value(QLatin1String("pages")).toInt(), 3);
        QCOMPARE(result.value(QLatin1String("total")).toInt(), 61);
        // An empty result has 0 pages, not one empty page.
        QCOMPARE(pageResult({}, 0, page).value(QLatin1String("pages")).toInt(), 0);
    }

    void formBodies_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("username"); // "!" for a rejected body
        QTest::addColumn<QString>("password");
        // The password part is the hard one: its value contains a line break and "--", neither of
        // which may be taken for the end of the part, and its name comes in the second header
        // line. The escaped bytes are the UTF-8 form of the expected username.
        const QByteArray multipart = "--b0undary\r\n"
                                     "Content-Disposition: form-data; name=\"baseUrl\"\r\n\r\n"
                                     "http://127.0.0.1:6601\r\n"
                                     "--b0undary\r\n"
                                     "Content-Disposition: form-data; name=\"username\"\r\n\r\n"
                                     "\xe7\x8e\x8b\xe8\x8a\xb3\r\n"
                                     "--b0undary\r\n"
                                     "Content-Type: text/plain\r\n"
                                     "Content-Disposition: form-data; name=\"password\"\r\n\r\n"
                                     "a\r\nb--c\r\n"
                                     "--b0undary--\r\n";
        QTest::newRow("multipart") << QByteArray("multipart/form-data; boundary=b0undary") << multipart
                                   << QStringLiteral("王芳") << QStringLiteral("a\r\nb--c");
        QTest::newRow("quoted boundary")
            << QByteArray("multipart/form-data; boundary=\"b0undary\"") << multipart << QStringLiteral("王芳")
            << QStringLiteral("a\r\nb--c");
        // The first 60 bytes hold the boundary line (12) and the first header line with its line
        // end (48), so the body stops before the blank line and any value.
        QTest::newRow("cut short") << QByteArray("multipart/form-data; boundary=b0undary")
                                   << multipart.left(60) << QStringLiteral("!") << QString();
        QTest::newRow("no boundary") << QByteArray("multipart/form-data") << multipart << QStringLiteral("!")
                                     << QString();
        // A plain "+" means a space, while %2B has to survive as a plus sign, so "+" must be
        // replaced before the percent codes are decoded.
        QTest::newRow("urlencoded") << QByteArray("application/x-www-form-urlencoded")
                                    << QByteArray("username=a+b&password=%E7%8E%8B%2B")
                                    << QStringLiteral("a b") << QStringLiteral("王+");
        // Form fields are text, so the JSON number 7 arrives as "7".
        QTest::newRow("json") << QByteArray("application/json")
                              << QByteArray("{\"username\":\"x\",\"password\":7}") << QStringLiteral("x")
                              << QStringLiteral("7");
        QTest::newRow("broken json") << QByteArray("application/json") << QByteArray("{\"username\"")
                                     << QStringLiteral("!") << QString();
        // The body would be valid as urlencoded; the content type decides how it is read, and this
        // one is not accepted.
        QTest::newRow("plain text") << QByteArray("text/plain") << QByteArray("username=x")
                                    << QStringLiteral("!") << QString();
    }

    void formBodies()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, username);
        QFETCH(QString, password);
        const auto parsed = parseForm(contentType, body);
        if (username == QLatin1String("!")) {
            QVERIFY(std::holds_alternative<QString>(parsed));
            // A rejection has to say why, so an empty error text fails too.
            QVERIFY(!std::get<QString>(parsed).isEmpty());
            return;
        }
        QVERIFY(std::holds_alternative<FormFields>(parsed));
        QCOMPARE(std::get<FormFields>(parsed).value(QStringLiteral("username")), username);
        QCOMPARE(std::get<FormFields>(parsed).value(QStringLiteral("password")), password);
    }

    void recordsKeepWhatTheyAreGiven()
    {
        ResidentStore store;
        QJsonObject record = seedResidents(1, 1, Now).constFirst();
        // The record is made to look like client input: a blank id, an unknown key, live data and
        // a forged creation time. insert() must keep the unknown key, drop "monitor" and stamp the
        // time itself.
        record.insert(QStringLiteral("id"), QString());
        record.insert(QStringLiteral("mystery"), QJsonArray{1, QStringLiteral("two")});
        record.insert(QStringLiteral("monitor"), QJsonObject{{QStringLiteral("heartRate"), 1}});
        record.insert(QStringLiteral("createTime"), QStringLiteral("1999-01-01 00:00:00"));
        // The record's own id is blank, so the returned one is the sole way to find it again.
        const ResidentId id = store.insert(record, Now);
        const QJsonObject stored = *store.find(id);
        QCOMPARE(stored.value(QLatin1String("mystery")), record.value(QLatin1String("mystery")));
        QVERIFY(!stored.contains(QLatin1String("monitor")));
        QCOMPARE(stored.value(QLatin1String("createTime")).toString(), QStringLiteral("2025-03-16 14:05:09"));

        QJsonObject changed = stored;
        changed.insert(QStringLiteral("createTime"), QStringLiteral("2000-01-01 00:00:00"));
        changed.insert(QStringLiteral("name"), QStringLiteral("新名字"));
        // The update comes 60 seconds later with another forged creation time. The stored
        // createTime must not move, while updateTime becomes 14:05:09 plus one minute.
        store.update(id, changed, Now.addSecs(60));
        QCOMPARE(store.find(id)->value(QLatin1String("createTime")),
                 stored.value(QLatin1String("createTime")));
        QCOMPARE(store.find(id)->value(QLatin1String("updateTime")).toString(),
                 QStringLiteral("2025-03-16 14:06:09"));
        // The search matches inside a name: the text is the last two characters of the new
        // three-character name.
        QCOMPARE(store.search(QStringLiteral("名字")), QList<ResidentId>{id});

        // An id may be text or a number but has to be a whole one of at least 1; fractions,
        // trailing letters and 0 give no id.
        QCOMPARE(ResidentStore::idOf(QJsonValue(QStringLiteral("7"))), std::optional<ResidentId>(7));
        QCOMPARE(ResidentStore::idOf(QJsonValue(7.0)), std::optional<ResidentId>(7));
        QVERIFY(!ResidentStore::idOf(QJsonValue(7.5)));
        QVERIFY(!ResidentStore::idOf(QJsonValue(QStringLiteral("7a"))));
        QVERIFY(!ResidentStore::idOf(QJsonValue(0)));
    }

    void alarmsComeNewestFirst()
    {
        ResidentStore store;
        for (int i = 1; i <= 5; ++i)
            store.addAlarm(QJsonObject{{QStringLiteral("content"), QString::number(i)}});
        // The arguments are an offset and a limit. Newest first the contents are 5, 4, 3, 2, 1, so
        // skipping one and taking two gives 4 and 3.
        const QJsonArray page = store.alarms(1, 2);
        QCOMPARE(page.size(), 2);
        QCOMPARE(page.at(0).toObject().value(QLatin1String("content")).toString(), QStringLiteral("4"));
        QCOMPARE(page.at(1).toObject().value(QLatin1String("content")).toString(), QStringLiteral("3"));
        // Skipping four of five leaves one alarm; an offset equal to the count gives an empty
        // page, not an error.
        QCOMPARE(store.alarms(4, 10).size(), 1);
        QCOMPARE(store.alarms(5, 10).size(), 0);

        ResidentStore copy;
        // toJson(3) limits the alarms saved to the newest three, so the copy holds 5, 4 and 3.
        // fromJson() returns nothing on success.
        QVERIFY(!copy.fromJson(store.toJson(3)));
        QCOMPARE(copy.alarmCount(), 3);
        QCOMPARE(copy.alarms(0, 1).at(0).toObject().value(QLatin1String("content")).toString(),
                 QStringLiteral("5"));
    }

    void accountsAndSessions()
    {
        Accounts accounts;
        accounts.ensureBuiltIn(1, QStringLiteral("admin"), QStringLiteral("系统管理员"),
                               {QStringLiteral("ROLE_ADMIN")}, {}, QStringLiteral("secret"));
        QVERIFY(!accounts.signIn(QStringLiteral("admin"), QStringLiteral("Secret")));
        QVERIFY(!accounts.signIn(QStringLiteral("nobody"), QStringLiteral("secret")));
        // Checked before the first successful sign-in: an account that merely exists, or a failed
        // attempt, does not make its name count as signed in.
        QVERIFY(!accounts.hasSignedInName(QStringLiteral("系统管理员")));
        const auto token = accounts.signIn(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(token);
        QCOMPARE(accounts.sessionAccount(*token), std::optional<AccountId>(1));
        // Both the display name and the login name count once a session exists; the live channel's
        // username check relies on names like these.
        QVERIFY(accounts.hasSignedInName(QStringLiteral("系统管理员")));
        QVERIFY(accounts.hasSignedInName(QStringLiteral("admin")));
        QVERIFY(accounts.isAdmin(1));

        const QByteArray saved = QJsonDocument(accounts.toJson()).toJson();
        // The saved form must not contain the password in plain text.
        QVERIFY(!saved.contains("secret"));

        accounts.setPassword(1, QStringLiteral("other"));
        QVERIFY(!accounts.signIn(QStringLiteral("admin"), QStringLiteral("secret")));
        QVERIFY(accounts.signIn(QStringLiteral("admin"), QStringLiteral("other")));

        const AccountId guest =
            accounts.insert(QJsonObject{{QStringLiteral("username"), QStringLiteral("guest")},
                                        {QStringLiteral("password"), QStringLiteral("pw")}});
        // The password given to insert() is missing from the record handed out, yet signing in
        // with it works below.
        QVERIFY(!accounts.find(guest)->contains(QLatin1String("password")));
        const auto guestToken = accounts.signIn(QStringLiteral("guest"), QStringLiteral("pw"));
        QVERIFY(guestToken);
        // validate() returns an error here because the name is taken. When the guest's own id is
        // passed, as in the next check, keeping the same name is no conflict.
        QVERIFY(accounts.validate(QJsonObject{{QStringLiteral("username"), QStringLiteral("guest")}},
                                  std::nullopt));
        QVERIFY(
            !accounts.validate(QJsonObject{{QStringLiteral("username"), QStringLiteral("guest")}}, guest));
        QVERIFY(accounts.remove(guest));
        // Removing an account also ends its open session.
        QVERIFY(!accounts.sessionAccount(*guestToken));

        // This token is from before the password change and the second sign-in, so its session has
        // outlived both. Signing out works once; repeating it reports failure.
        QVERIFY(accounts.signOut(*token));
        QVERIFY(!accounts.sessionAccount(*token));
        QVERIFY(!accounts.signOut(*token));
    }

    void sleepDataIsReproducible()
    {
        const QDateTime history = Now.addDays(-20);
        const QJsonArray a = SleepData::sessions(QStringLiteral("LH1"), 1, history, Now);
        QCOMPARE(SleepData::sessions(QStringLiteral("LH1"), 1, history, Now), a);
        // A history that began just an hour ago has no room for a recorded session.
        QVERIFY(SleepData::sessions(QStringLiteral("LH1"), 1, Now.addSecs(-3600), Now).isEmpty());

        const QJsonObject series =
            SleepData::series(QStringLiteral("LH1"), 1, history, Now, Now.addSecs(-3600), Now);
        // The window runs from 13:05:09 to 14:05:09 and the points lie on full ten minutes, so the
        // first is 13:10 and the sixth 14:00.
        QCOMPARE(series.value(QLatin1String("time")).toArray().size(), 6); // 13:10 ... 14:00
        QCOMPARE(series.value(QLatin1String("time")).toArray().first().toString(),
                 QStringLiteral("2025-03-16 13:10"));
        QCOMPARE(SleepData::series(QStringLiteral("LH1"), 1, history, Now, Now.addSecs(-3600), Now), series);
        // A window entirely in the future gives the same empty form as emptySeries(), not invented
        // data.
        QCOMPARE(SleepData::series(QStringLiteral("LH1"), 1, history, Now, Now.addDays(1), Now.addDays(2)),
                 SleepData::emptySeries());
    }

    void rsaKey()
    {
        RsaDecryptor missing(QStringLiteral("/nonexistent/key.pem"));
        // A missing file does not stop construction; the object reports itself invalid and names
        // the file in its error text.
        QVERIFY(!missing.isValid());
        QVERIFY(missing.errorString().contains(QStringLiteral("key.pem")));

        RsaDecryptor key(QStringLiteral(MATTRESS_SIM_PRIVATE_KEY));
        QVERIFY2(key.isValid(), qPrintable(key.errorString()));
        // 256 bytes is the block of a 2048-bit key, and the length used for the first bad input
        // below.
        QCOMPARE(key.blockSize(), 256);
        // This input has the right length and must fail on its content; the 12 bytes after it
        // already have the wrong length. Both give an empty result.
        QVERIFY(!key.decrypt(QByteArray(256, '\x01')));
        QVERIFY(!key.decrypt(QByteArray(12, '\x01')));
    }
};

QTEST_GUILESS_MAIN(TestSimParts)
#include "tst_simparts.moc"
