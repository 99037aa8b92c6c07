/*
 * Checks the local, session, credential and system-info stores against real files and, where a
 * session bus exists, a real Secret Service. Most tests write through one store object and read
 * through a fresh one on the same path, which stands for a restart of the program. The tests share
 * one temporary directory whose settings file is removed before each run, while keychain entries
 * outlive a test and have to be cleared by the test that made them. Where a credential store takes
 * part, it is normally read to the end before the stores that depend on it are built, and pending
 * writes are awaited before another instance reads them.
 */
#include "credentialread.h"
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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Gives an empty object when the file is missing, cannot be opened or holds no JSON object, so
// callers cannot tell these cases apart.
QJsonObject fileObject(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
// Replaces the whole content; the bytes reach the disk when the QFile closes at the end of the
// scope. A failed QVERIFY here marks the test as failed but returns only from this helper, not
// from the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// What a run does with a store file it may write but not read; empty when all went as it should.
QString useUnreadableStore(const QString &path)
{
    // Tries the real access instead of looking at the mode bits, since a privileged user can read
    // the file regardless. The "skip: " prefix is an agreement with the caller, which turns such
    // an outcome into a skipped test.
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly))
        return QStringLiteral("skip: the file can still be read here");
    LocalStore store(path);
    if (!store.unreadable())
        return QStringLiteral("the store did not notice it cannot read its file");
    // Both ways of reading are tried, because the caller's file holds one record for each: rawGet
    // uses the bare key and get the prefixed one.
    if (store.rawGet(QStringLiteral("useSystemInfoStore")) || store.get(QStringLiteral("themeConfig")))
        return QStringLiteral("records appeared from a file that was never read");
    // The run goes on from defaults, and what it changes lives in memory.
    SystemInfoStore info(&store, nullptr);
    info.setBaseApiUrl(QStringLiteral("http://10.9.9.9:6601"));
    // Setting, removing and setting again goes through each kind of change that could trigger a
    // save. The file is writable, so a save attempted here would succeed and show up in the
    // caller's byte comparison.
    store.set(QStringLiteral("themeConfig"), QJsonObject{{"primary", "#123456"}});
    store.remove(QStringLiteral("themeConfig"));
    store.set(QStringLiteral("oldLayout"), QStringLiteral("classic"));
    if (store.get(QStringLiteral("oldLayout")) != QJsonValue(QStringLiteral("classic")))
        return QStringLiteral("a change of this run was not kept in memory");
    if (info.baseApiUrl() != QLatin1String("http://10.9.9.9:6601"))
        return QStringLiteral("the server address of this run was lost");
    // The notice is handed out once: the first call gives true and uses it up, the next must give
    // false.
    if (!store.takeUnreadableNotice())
        return QStringLiteral("the operator is not told");
    if (store.takeUnreadableNotice())
        return QStringLiteral("the operator is told more than once");
    // Even clearing everything must leave the unread file alone; the caller checks that after this
    // function returns.
    store.clear();
    return {};
}
} // namespace

class TestStores : public QObject
{
    Q_OBJECT
  private:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("local.json")); }

    // A credential store whose keychain entry is unique to this test run.
    static QString testService()
    {
        // The process id keeps parallel runs apart, but all tests within one run share this entry,
        // so a password left behind would be found by the next test.
        return QStringLiteral("mattress-test-") + QString::number(QCoreApplication::applicationPid());
    }

    // Tells only that a bus address is set, not that a Secret Service answers on it; the tests
    // check that separately through available().
    static bool haveSecretService() { return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"); }

  private slots:
    // Qt Test calls this before every test function and every data row, so each starts without a
    // settings file. Other files in the directory stay.
    void init() { QFile::remove(path()); }

    void localRoundTrip_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        // QJsonObject keeps its keys sorted and the expected text is compact, so the stored form
        // is predictable to the byte.
        QTest::newRow("object") << QJsonValue(QJsonObject{{"layout", "defaults"}, {"n", 2}})
                                << "{\"layout\":\"defaults\",\"n\":2}";
        QTest::newRow("list") << QJsonValue(QJsonArray{1, "a"}) << "[1,\"a\"]";
        // Text keeps its JSON quotes in the file, which is what tells the string "1" from the
        // number 1 when it is read back.
        QTest::newRow("text") << QJsonValue(QStringLiteral("0.0.1")) << "\"0.0.1\"";
        QTest::newRow("number") << QJsonValue(1) << "1";
        QTest::newRow("false") << QJsonValue(false) << "false";
    }
    void localRoundTrip()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        {
            LocalStore store(path());
            QVERIFY(!store.get(QStringLiteral("k")).has_value());
            store.set(QStringLiteral("k"), value);
            QCOMPARE(store.get(QStringLiteral("k")).value(), value);
        }
        // Survives a restart, stored under the prefixed key as the value's JSON text.
        LocalStore reopened(path());
        QCOMPARE(reopened.get(QStringLiteral("k")).value(), value);
        // The file holds a string that itself contains JSON: for the object row, the member
        // "mattress.k" is the text {"layout":"defaults","n":2}, not a nested object.
        QCOMPARE(fileObject(path()).value(QStringLiteral("mattress.k")).toString(), text);
        reopened.remove(QStringLiteral("k"));
        // A second store opened while the first is still alive must already miss the key, so
        // remove() has to reach the disk by itself and not wait for the destructor.
        QVERIFY(!LocalStore(path()).get(QStringLiteral("k")).has_value());
    }

    void corruptFileIsMovedAsideAndTreatedAsEmpty()
    {
        writeFile(path(), "{ this is not json");
        LocalStore store(path());
        QVERIFY(!store.get(QStringLiteral("themeConfig")).has_value());
        // The damaged file must survive under a new name, so its content can still be recovered by
        // hand.
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("local.json.corrupt-*")});
        QCOMPARE(aside.size(), 1);
        store.set(QStringLiteral("oldLayout"), QStringLiteral("classic"));
        // The store stays usable after the move, and its next change creates a proper file that
        // another instance can read.
        QCOMPARE(LocalStore(path()).get(QStringLiteral("oldLayout")).value().toString(),
                 QStringLiteral("classic"));
        // init() removes only local.json, so the renamed copy would otherwise stay in the shared
        // directory and upset the count if this test ran again.
        for (const QString &f : aside)
            QFile::remove(dir.filePath(f));
    }

    // Settings that cannot be read now may be readable tomorrow: the file is never replaced. Run
    // as root, the file would be readable whatever its mode, so the run happens in a child
    // process that has given up root.
    void unreadableFileIsKeptByteForByte()
    {
        // One record lies under the prefixed key that get() reads and one under the bare key that
        // rawGet() reads, so both have something to lose.
        const QByteArray original =
            QJsonDocument(
                QJsonObject{
                    {"mattress.themeConfig", "{\"primary\":\"#e60012\"}"},
                    {"useSystemInfoStore",
                     QStringLiteral("{\"baseApiUrl\":\"http://10.1.2.3:6601\",\"username\":\"护士站\"}")}})
                .toJson(QJsonDocument::Indented);
        writeFile(path(), original);
        // Write permission without read permission is the dangerous mix: the store cannot see the
        // old settings, yet a save would go through and wipe them.
        QVERIFY(QFile::setPermissions(path(), QFileDevice::WriteOwner));
        // Hidden files are listed too, so a temporary or backup file written next to the original
        // is noticed afterwards.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        QString outcome;
        if (geteuid() != 0) {
            outcome = useUnreadableStore(path());
        } else {
            const uid_t nobody = 65534;
            // The directory has to change hands as well, because QTemporaryDir makes it accessible
            // to its owner only and the child could not reach the file inside.
            QVERIFY(chown(QFile::encodeName(dir.path()).constData(), nobody, nobody) == 0);
            QVERIFY(chown(QFile::encodeName(path()).constData(), nobody, nobody) == 0);
            // The child's QtTest results would be lost with its process, so its outcome travels
            // back to the parent as text through this pipe.
            int channel[2];
            QVERIFY(pipe(channel) == 0);
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                close(channel[0]);
                QByteArray report = "cannot give up root";
                // The group goes first: once the user id is given up, the process no longer has
                // the right to change its group. If either call fails, the prepared text is
                // reported instead.
                if (setgid(nobody) == 0 && setuid(nobody) == 0)
                    report = useUnreadableStore(path()).toUtf8();
                const ssize_t written = write(channel[1], report.constData(), size_t(report.size()));
                // Leaves at once, without returning into the test runner, which would carry on
                // with the remaining tests in a second process. An empty report is a success too:
                // 0 bytes written equals size 0.
                _exit(written == report.size() ? 0 : 1);
            }
            // The parent must close its own copy of the write end, or the loop below would never
            // see the end of the data and would wait for ever.
            close(channel[1]);
            QByteArray report;
            char buffer[512];
            // A report may arrive in several pieces, so the loop appends up to 512 bytes at a time
            // until read() returns 0 at the end or a negative value on error.
            for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
                report.append(buffer, n);
            close(channel[0]);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            // A child that crashed or could not send its whole report fails here; otherwise its
            // missing text would look like the empty string that means success.
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            outcome = QString::fromUtf8(report);
            QVERIFY(chown(QFile::encodeName(dir.path()).constData(), 0, 0) == 0);
        }
        // "skip: " is 6 characters long, so mid(6) leaves just the reason. QSKIP returns from the
        // test, so the comparisons below do not run in that case.
        if (outcome.startsWith(QLatin1String("skip: ")))
            QSKIP(qPrintable(outcome.mid(6)));
        QVERIFY2(outcome.isEmpty(), qPrintable(outcome));

        // Byte for byte as it was, nothing moved aside, nothing written next to it.
        QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readFile(path()), original);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        // Once readable again, the settings are all there.
        LocalStore later(path());
        QVERIFY(!later.unreadable());
        QCOMPARE(SystemInfoStore(&later, nullptr).baseApiUrl(), QStringLiteral("http://10.1.2.3:6601"));
        // A store that could read its file has nothing to announce, even though an earlier store
        // on the same path did.
        QVERIFY(!later.takeUnreadableNotice());
    }

    void clearRemovesEverything()
    {
        LocalStore store(path());
        store.set(QStringLiteral("themeConfig"), QJsonObject{{"primary", "#409eff"}});
        // A raw record without the prefix is added on purpose: clear() must take it along with the
        // prefixed ones.
        store.rawSet(QStringLiteral("useSystemInfoStore"), QStringLiteral("{\"baseApiUrl\":\"http://x\"}"));
        store.clear();
        QVERIFY(!store.get(QStringLiteral("themeConfig")).has_value());
        QVERIFY(!store.rawGet(QStringLiteral("useSystemInfoStore")).has_value());
        QVERIFY(fileObject(path()).isEmpty());
    }

    void sessionTokenIsPlainText()
    {
        SessionStore session;
        QVERIFY(!session.get(QStringLiteral("lh-token")).has_value());
        // The space, quote and braces would come back escaped or be misread if the token were
        // passed through JSON on either side.
        const QString token = QStringLiteral("a b\"c{}");
        session.set(QStringLiteral("lh-token"), token);
        // token() and get("lh-token") must look at the same entry, while other keys, such as the
        // one below, may hold whole objects.
        QCOMPARE(session.token().value(), token);
        QCOMPARE(session.get(QStringLiteral("lh-token")).value().toString(), token);
        session.set(QStringLiteral("userInfo"), QJsonObject{{"username", "管理员"}});
        QCOMPARE(session.get(QStringLiteral("userInfo")).value().toObject().value("username").toString(),
                 QStringLiteral("管理员"));
        session.clear();
        QVERIFY(!session.token().has_value());
        QVERIFY(!session.get(QStringLiteral("userInfo")).has_value());
    }

    void systemInfoMergesStoredRecord()
    {
        {
            LocalStore local(path());
            // The record has an unknown field and lacks two known ones. Neither may stop the
            // address from being taken over.
            local.rawSet(QStringLiteral("useSystemInfoStore"),
                         QStringLiteral("{\"baseApiUrl\":\"http://10.0.0.1:6601\",\"extra\":1}"));
        }
        LocalStore local(path());
        SystemInfoStore info(&local, nullptr);
        QCOMPARE(info.baseApiUrl(), QStringLiteral("http://10.0.0.1:6601"));
        QCOMPARE(info.baseWsUrl(), QString()); // absent fields keep their initial value
        QCOMPARE(info.username(), QString());
    }

    void liveChannelAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ws");
        QTest::newRow("http, host and port") << "http://127.0.0.1:6601"
                                             << "ws://127.0.0.1:6601";
        QTest::newRow("https gets the secure channel") << "https://10.0.0.5:8443"
                                                       << "wss://10.0.0.5:8443";
        QTest::newRow("http with a path") << "http://monitor.local:6601/api/v1"
                                          << "ws://monitor.local:6601/api/v1";
        QTest::newRow("https with a path") << "https://10.0.0.5:8443/care/api"
                                           << "wss://10.0.0.5:8443/care/api";
        QTest::newRow("scheme in capitals") << "HTTPS://Host:8443/x"
                                            << "wss://Host:8443/x";
        QTest::newRow("no scheme") << "127.0.0.1:6601"
                                   << "ws://127.0.0.1:6601";
        QTest::newRow("an address inside the path stays") << "http://h:1/go?to=http://x"
                                                          << "ws://h:1/go?to=http://x";
    }
    void liveChannelAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, ws);
        QCOMPARE(SystemInfoStore::wsUrlFor(base), ws);
        // Choosing a server sets both addresses together.
        LocalStore local(path());
        SystemInfoStore info(&local, nullptr);
        info.setServer(base);
        QCOMPARE(info.baseApiUrl(), base);
        QCOMPARE(info.baseWsUrl(), ws);
    }

    void systemInfoIgnoresUnreadableRecord()
    {
        LocalStore local(path());
        // A record that is not JSON must count as absent and leave the initial values, without
        // stopping the construction below.
        local.rawSet(QStringLiteral("useSystemInfoStore"), QStringLiteral("not json"));
        SystemInfoStore info(&local, nullptr);
        QCOMPARE(info.baseApiUrl(), QString());
    }

    void systemInfoWritesWholeRecordWithoutPassword()
    {
        LocalStore local(path());
        SystemInfoStore info(&local, nullptr);
        // The password is set before the address, so it is already in memory when the record is
        // written and would show up there if it were included.
        info.setPassward(QStringLiteral("secret-pw"));
        info.setBaseApiUrl(QStringLiteral("http://127.0.0.1:6601"));
        // The record is written whole: fields that were never set appear as empty strings, so the
        // expected text lists all three in sorted order.
        QCOMPARE(local.rawGet(QStringLiteral("useSystemInfoStore")).value(),
                 QStringLiteral(
                     "{\"baseApiUrl\":\"http://127.0.0.1:6601\",\"baseWsUrl\":\"\",\"username\":\"\"}"));
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Searches the raw bytes of the whole file, so a password saved under any other key would
        // be found too.
        QVERIFY(!f.readAll().contains("secret-pw"));
    }

    // The real Secret Service of the test session: remember, read back in a "new run", forget.
    void credentialThroughSecretService()
    {
        if (!haveSecretService())
            QSKIP("no session bus: run through scripts/test, which starts one with an unlocked keyring");
        {
            CredentialStore store(testService());
            // The read has to be complete before SystemInfoStore is built, since that is where the
            // remembered password is picked up.
            QVERIFY(readCredential(store));
            QVERIFY2(store.available(), "the Secret Service of the test session is not reachable");
            LocalStore local(path(), &store);
            SystemInfoStore info(&local, &store);
            info.setUsername(QStringLiteral("admin"));
            info.setPassward(QStringLiteral("p@ss 密码"));
            // Saving goes on in the background, so the test waits before the block ends and
            // destroys the store.
            QVERIFY(store.waitForPendingWrites());
        }
        {
            CredentialStore store(testService());
            QVERIFY(readCredential(store));
            LocalStore local(path(), &store);
            SystemInfoStore info(&local, &store);
            QCOMPARE(info.passward(), QStringLiteral("p@ss 密码"));
            QCOMPARE(info.username(), QStringLiteral("admin"));
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Looks only for the ASCII start of the password, which would read the same even if
            // the other characters had been escaped in the file.
            QVERIFY(!f.readAll().contains("p@ss"));
            // Clearing the local store also forgets the credential.
            local.clear();
            QVERIFY(store.waitForPendingWrites());
        }
        CredentialStore after(testService());
        // Finding no entry is still a successful read: readCredential() gives true and the
        // password is empty.
        QVERIFY(readCredential(after));
        QCOMPARE(after.password(), QString());
    }

    void legacyPasswordMovesToCredentialStore()
    {
        if (!haveSecretService())
            QSKIP("no session bus: run through scripts/test, which starts one with an unlocked keyring");
        {
            LocalStore local(path());
            // Plants a record in the older form, with the password inside the settings file, and
            // no credential store attached yet.
            local.rawSet(QStringLiteral("useSystemInfoStore"),
                         QStringLiteral("{\"baseApiUrl\":\"http://h:6601\",\"baseWsUrl\":\"ws://"
                                        "h:6601\",\"username\":\"op\",\"passward\":\"old-pw\"}"));
        }
        CredentialStore store(testService());
        QVERIFY(readCredential(store));
        LocalStore local(path(), &store);
        SystemInfoStore info(&local, &store);
        // The old password is usable at once, while its move into the keychain may still be
        // pending.
        QCOMPARE(info.passward(), QStringLiteral("old-pw"));
        QVERIFY(store.waitForPendingWrites());
        // Once moved, the password field is gone from the record and the other three fields keep
        // their values.
        QCOMPARE(local.rawGet(QStringLiteral("useSystemInfoStore")).value(),
                 QStringLiteral(
                     "{\"baseApiUrl\":\"http://h:6601\",\"baseWsUrl\":\"ws://h:6601\",\"username\":\"op\"}"));
        CredentialStore reread(testService());
        QVERIFY(readCredential(reread));
        QCOMPARE(reread.password(), QStringLiteral("old-pw"));
        // The entry is shared by the whole run, so it is removed here to keep later tests from
        // starting with a remembered password.
        reread.clear();
        QVERIFY(reread.waitForPendingWrites());
    }

    // Start-up starts the read early and builds the stores once it has answered; an answer that
    // misses its time-out must not change the remembered sign-in later in the run.
    void credentialReadStartedEarly()
    {
        if (!haveSecretService())
            QSKIP("no session bus: run through scripts/test, which starts one with an unlocked keyring");
        {
            CredentialStore writer(testService());
            writer.save(QStringLiteral("admin"), QStringLiteral("early-pw"));
            QVERIFY(writer.waitForPendingWrites());
        }
        {
            CredentialStore store(testService());
            QVERIFY(!store.isReading()); // nothing started: nothing read, nothing to wait for
            QCOMPARE(store.password(), QString());
            // The spy has to be connected before the read starts, or a finished signal could be
            // missed.
            QSignalSpy read(&store, &CredentialStore::readFinished);
            store.startLoad();
            store.startLoad(); // a read is under way: no second one
            // The answer comes on the event loop, never within the call that asks.
            QVERIFY(store.isReading());
            QCOMPARE(read.size(), 0);
            // Spins the event loop until the answer arrives; without that, isReading() would stay
            // true.
            QTRY_VERIFY(!store.isReading());
            QCOMPARE(read.size(), 1);
            QVERIFY(store.available());
            QCOMPARE(store.username(), QStringLiteral("admin"));
            QCOMPARE(store.password(), QStringLiteral("early-pw"));
            LocalStore local(path(), &store);
            SystemInfoStore info(&local, &store);
            QCOMPARE(info.passward(), QStringLiteral("early-pw"));
            // A second read would have said so by now.
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(read.size(), 1);
        }
        {
            CredentialStore store(testService());
            QSignalSpy read(&store, &CredentialStore::readFinished);
            store.startLoad(0); // out of time before any answer can come
            QVERIFY(store.isReading());
            // Running out of time also ends the read and emits readFinished once, so whoever waits
            // for the signal is released either way.
            QTRY_COMPARE(read.size(), 1);
            QVERIFY(!store.isReading());
            QCOMPARE(store.password(), QString());
            // A read made after it answers after it too (the service answers one bus client in
            // order), so by then the late answer has been delivered, and must have been ignored.
            CredentialStore probe(testService());
            QVERIFY(readCredential(probe));
            QCOMPARE(probe.password(), QStringLiteral("early-pw"));
            QCoreApplication::processEvents();
            // The probe proves the entry exists, so an empty password here means the late answer
            // was dropped. The store also stays unavailable and sends no second signal.
            QCOMPARE(store.password(), QString());
            QVERIFY(!store.available());
            QCOMPARE(read.size(), 1);
        }
        CredentialStore cleanup(testService());
        cleanup.clear();
        QVERIFY(cleanup.waitForPendingWrites());
    }

    void unavailableKeychainMeansNoPassword()
    {
        // A store that never got an answer (or a locked keychain) just has nothing remembered.
        CredentialStore store(testService());
        // No read is started on this store, so SystemInfoStore has to be built from an unanswered
        // one without blocking or failing.
        LocalStore local(path(), &store);
        SystemInfoStore info(&local, &store);
        QCOMPARE(info.passward(), QString());
    }

    void containerCreatesEachStoreOnce()
    {
        LocalStore local(path());
        SessionStore session;
        StoreContainer stores(&local, &session, nullptr);
        // Asking twice must give the same pointer; separate instances would each hold their own
        // state and drift apart.
        QCOMPARE(stores.systemInfo(), stores.systemInfo());
        QCOMPARE(stores.userInfo(), stores.userInfo());
        QVERIFY(stores.tagsViewRoutes() != nullptr);
    }
};

QTEST_MAIN(TestStores)
#include "tst_stores.moc"
