/*
 * Checks the stores that keep client state: a JSON file for lasting values, a session store, a
 * system information record kept in that file, and a credential store for the password. Tests
 * imitate a restart by destroying the store objects and building new ones on the same file or
 * keychain entry. They often read the file directly as well, to check what was really written,
 * above all that the password is not in it. The keychain tests need a session bus and are skipped
 * without one.
 */
#include "credentialstore.h"
#include "localstore.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A missing file, invalid JSON and JSON that is not an object all give an empty object, so an
// empty result does not tell which of them occurred.
QJsonObject fileObject(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
// A failed QVERIFY returns from this helper only. The failure is recorded, but the calling test
// continues.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestStores : public QObject
{
    Q_OBJECT
private:
    // One folder serves the whole run, and path() always names the same file in it. Tests are kept
    // apart by init(), which deletes that file.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("local.json")); }

    // A credential store whose keychain entry is unique to this test run.
    static QString testService() { return QStringLiteral("mattress-test-") + QString::number(QCoreApplication::applicationPid()); }

    // Tells only that a bus address is set, not that a keyring answers.
    // credentialThroughSecretService() checks that separately with available().
    static bool haveSecretService() { return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"); }

private slots:
    // Qt Test runs this before every test function and every data row, so each one starts without
    // a file.
    void init() { QFile::remove(path()); }

    void localRoundTrip_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        // The text is compact and its keys are in sorted order, since QJsonObject keeps them
        // sorted. The comparison with the file relies on both.
        QTest::newRow("object") << QJsonValue(QJsonObject{{"layout", "defaults"}, {"n", 2}}) << "{\"layout\":\"defaults\",\"n\":2}";
        QTest::newRow("list") << QJsonValue(QJsonArray{1, "a"}) << "[1,\"a\"]";
        QTest::newRow("text") << QJsonValue(QStringLiteral("0.0.1")) << "\"0.0.1\"";
        QTest::newRow("number") << QJsonValue(1) << "1";
        QTest::newRow("false") << QJsonValue(false) << "false";
    }
    void localRoundTrip()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        {
            // The inner scope destroys this store, so the value read by the next one can only come
            // from the file.
            LocalStore store(path());
            QVERIFY(!store.get(QStringLiteral("k")).has_value());
            store.set(QStringLiteral("k"), value);
            QCOMPARE(store.get(QStringLiteral("k")).value(), value);
        }
        // Survives a restart, stored under the prefixed key as the value's JSON text.
        LocalStore reopened(path());
        QCOMPARE(reopened.get(QStringLiteral("k")).value(), value);
        // The file holds a string with the JSON text, not the nested value: the number 1 is stored
        // as the string "1".
        QCOMPARE(fileObject(path()).value(QStringLiteral("mattress.k")).toString(), text);
        reopened.remove(QStringLiteral("k"));
        // Read through another new store while the previous one still exists, so the removal must
        // already have reached the file.
        QVERIFY(!LocalStore(path()).get(QStringLiteral("k")).has_value());
    }

    void corruptFileIsMovedAsideAndTreatedAsEmpty()
    {
        writeFile(path(), "{ this is not json");
        LocalStore store(path());
        QVERIFY(!store.get(QStringLiteral("themeConfig")).has_value());
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("local.json.corrupt-*")});
        // The damaged file is kept under a new name, and exactly once, although the store has been
        // both opened and read by now.
        QCOMPARE(aside.size(), 1);
        store.set(QStringLiteral("oldLayout"), QStringLiteral("classic"));
        // Writing must work again after the damaged file was moved away, and a new store must be
        // able to read the result.
        QCOMPARE(LocalStore(path()).get(QStringLiteral("oldLayout")).value().toString(), QStringLiteral("classic"));
        // init() removes only local.json, so the copies set aside have to be deleted here.
        for (const QString &f : aside)
            QFile::remove(dir.filePath(f));
    }

    void clearRemovesEverything()
    {
        LocalStore store(path());
        store.set(QStringLiteral("themeConfig"), QJsonObject{{"primary", "#409eff"}});
        store.rawSet(QStringLiteral("useSystemInfoStore"), QStringLiteral("{\"baseApiUrl\":\"http://x\"}"));
        store.clear();
        QVERIFY(!store.get(QStringLiteral("themeConfig")).has_value());
        QVERIFY(!store.rawGet(QStringLiteral("useSystemInfoStore")).has_value());
        // Holds both for a file with an empty object and for a file that was deleted.
        QVERIFY(fileObject(path()).isEmpty());
    }

    void sessionTokenIsPlainText()
    {
        SessionStore session;
        QVERIFY(!session.get(QStringLiteral("lh-token")).has_value());
        // The space, quote and braces would show any JSON quoting or parsing of the token on its
        // way through the store.
        const QString token = QStringLiteral("a b\"c{}");
        session.set(QStringLiteral("lh-token"), token);
        QCOMPARE(session.token().value(), token);
        QCOMPARE(session.get(QStringLiteral("lh-token")).value().toString(), token);
        session.set(QStringLiteral("userInfo"), QJsonObject{{"username", "管理员"}});
        QCOMPARE(session.get(QStringLiteral("userInfo")).value().toObject().value("username").toString(), QStringLiteral("管理员"));
        session.clear();
        QVERIFY(!session.token().has_value());
        QVERIFY(!session.get(QStringLiteral("userInfo")).has_value());
    }

    void systemInfoMergesStoredRecord()
    {
        {
            LocalStore local(path());
            // The record leaves out some known fields and has an unknown one, "extra". Neither may
            // keep the address from being read.
            local.rawSet(QStringLiteral("useSystemInfoStore"), QStringLiteral("{\"baseApiUrl\":\"http://10.0.0.1:6601\",\"extra\":1}"));
        }
        LocalStore local(path());
        // The record must be in the local store before this object is built, because its fields
        // are read right afterwards with no separate load step.
        SystemInfoStore info(&local, nullptr);
        QCOMPARE(info.baseApiUrl(), QStringLiteral("http://10.0.0.1:6601"));
        QCOMPARE(info.baseWsUrl(), QString()); // absent fields keep their initial value
        QCOMPARE(info.username(), QString());
    }

    void systemInfoIgnoresUnreadableRecord()
    {
        LocalStore local(path());
        // The file itself is valid JSON here and only the text of this one record is not, so
        // nothing is moved aside. The fields just keep their initial values.
        local.rawSet(QStringLiteral("useSystemInfoStore"), QStringLiteral("not json"));
        SystemInfoStore info(&local, nullptr);
        QCOMPARE(info.baseApiUrl(), QString());
    }

    void systemInfoWritesWholeRecordWithoutPassword()
    {
        LocalStore local(path());
        SystemInfoStore info(&local, nullptr);
        // No credential store is attached, so the password has nowhere lasting to go, and it must
        // not end up in the file instead.
        info.setPassward(QStringLiteral("secret-pw"));
        info.setBaseApiUrl(QStringLiteral("http://127.0.0.1:6601"));
        // Setting one field writes the complete record at once, including fields that are still
        // empty. An exact comparison also proves that there is no password key.
        QCOMPARE(local.rawGet(QStringLiteral("useSystemInfoStore")).value(),
                 QStringLiteral("{\"baseApiUrl\":\"http://127.0.0.1:6601\",\"baseWsUrl\":\"\",\"username\":\"\"}"));
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("secret-pw"));
    }

    // The real Secret Service of the test session: remember, read back in a "new run", forget.
    void credentialThroughSecretService()
    {
        if (!haveSecretService())
            QSKIP("no session bus: run through scripts/test, which starts one with an unlocked keyring");
        {
            CredentialStore store(testService());
            // The remembered password and the availability are asked for only after load(), so
            // each new store needs this call first.
            store.load();
            QVERIFY2(store.available(), "the Secret Service of the test session is not reachable");
            // The local store and the record object get the address of the credential store. It is
            // declared first so that it is destroyed last.
            LocalStore local(path(), &store);
            SystemInfoStore info(&local, &store);
            info.setUsername(QStringLiteral("admin"));
            info.setPassward(QStringLiteral("p@ss 密码"));
            // Keychain writes may still be under way when the setter returns. Without this wait
            // the next block could read the entry before it is there.
            QVERIFY(store.waitForPendingWrites());
        }
        {
            CredentialStore store(testService());
            store.load();
            LocalStore local(path(), &store);
            SystemInfoStore info(&local, &store);
            // The password comes back from the keychain and the user name from the file, joined
            // again in one object.
            QCOMPARE(info.passward(), QStringLiteral("p@ss 密码"));
            QCOMPARE(info.username(), QStringLiteral("admin"));
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!f.readAll().contains("p@ss"));
            // Clearing the local store also forgets the credential.
            local.clear();
            // The removal has to finish as well, or the new store below could still find the old
            // password.
            QVERIFY(store.waitForPendingWrites());
        }
        CredentialStore after(testService());
        after.load();
        // testService() gives the same name throughout the process, so this looks at the very
        // entry written above. It also confirms that the next keychain test starts without a
        // password.
        QCOMPARE(after.password(), QString());
    }

    void legacyPasswordMovesToCredentialStore()
    {
        if (!haveSecretService())
            QSKIP("no session bus: run through scripts/test, which starts one with an unlocked keyring");
        {
            // Writes a record in the older form, with the password in it, and closes the file
            // before the stores under test are built.
            LocalStore local(path());
            local.rawSet(QStringLiteral("useSystemInfoStore"),
                         QStringLiteral("{\"baseApiUrl\":\"http://h:6601\",\"baseWsUrl\":\"ws://h:6601\",\"username\":\"op\",\"passward\":\"old-pw\"}"));
        }
        CredentialStore store(testService());
        store.load();
        LocalStore local(path(), &store);
        SystemInfoStore info(&local, &store);
        // The password is available as soon as the object is built, so the user need not enter it
        // again.
        QCOMPARE(info.passward(), QStringLiteral("old-pw"));
        QVERIFY(store.waitForPendingWrites());
        // Once the password is in the keychain the record is written back without its "passward"
        // key, while the other fields keep their values.
        QCOMPARE(local.rawGet(QStringLiteral("useSystemInfoStore")).value(),
                 QStringLiteral("{\"baseApiUrl\":\"http://h:6601\",\"baseWsUrl\":\"ws://h:6601\",\"username\":\"op\"}"));
        CredentialStore reread(testService());
        reread.load();
        QCOMPARE(reread.password(), QStringLiteral("old-pw"));
        // The keychain entry would outlast the test run, so it is deleted here and the deletion is
        // waited for.
        reread.clear();
        QVERIFY(reread.waitForPendingWrites());
    }

    void unavailableKeychainMeansNoPassword()
    {
        // A store that never got an answer (or a locked keychain) just has nothing remembered.
        CredentialStore store(testService());
        LocalStore local(path(), &store);
        SystemInfoStore info(&local, &store);
        // An empty string is the normal answer when nothing is remembered; it is not treated as a
        // failure.
        QCOMPARE(info.passward(), QString());
    }

    void containerCreatesEachStoreOnce()
    {
        LocalStore local(path());
        SessionStore session;
        // The container is given the addresses of both stores, so they are declared before it and
        // outlive it.
        StoreContainer stores(&local, &session, nullptr);
        // Compares pointers: a second call must return the same object, otherwise parts of the
        // program would work on separate copies of the state.
        QCOMPARE(stores.systemInfo(), stores.systemInfo());
        QCOMPARE(stores.userInfo(), stores.userInfo());
        QVERIFY(stores.tagsViewRoutes() != nullptr);
    }
};

QTEST_MAIN(TestStores)
#include "tst_stores.moc"
