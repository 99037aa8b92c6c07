// The simulator's accounts through its real HTTP interface: sign-in and tokens, the signed-in user,
// password changes with an independently encrypted password, profile saves.

#include "simservicetest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The tests run in order against one simulator and change real accounts. A test that changes the
// operator's password has to put the test password back, because later ones sign in with it, and
// m_token has to stay valid to the end.
class TestSimAccounts : public SharedSimTest
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QString error;
        // When this fails, Qt Test skips the other tests, so they can count on a running simulator
        // and a filled m_token.
        QVERIFY2(startSharedSim(&error), qPrintable(error));
    }

    void signInAndTokens()
    {
        const HttpResult good =
            m_sim.form("POST", QStringLiteral("/login"),
                       {{QStringLiteral("baseUrl"), QStringLiteral("http://127.0.0.1")},
                        {QStringLiteral("username"), QStringLiteral("admin")},
                        {QStringLiteral("password"), QString::fromLatin1(SimPeer::AdminPassword)}});
        QVERIFY(good.isOk());
        const QByteArray token = good.data().toString().toLatin1();
        QCOMPARE(token.size(), 32);
        // Signing in again gives a new token each time; the first one stays valid and is used
        // further down.
        QVERIFY(token != m_sim.signIn(QStringLiteral("admin"), QString::fromLatin1(SimPeer::AdminPassword)));

        const HttpResult wrong = m_sim.form("POST", QStringLiteral("/login"),
                                            {{QStringLiteral("username"), QStringLiteral("admin")},
                                             {QStringLiteral("password"), QStringLiteral("nope")}});
        // A refused sign-in is still HTTP 200; the failure shows only in the envelope's code, so
        // checking the status alone would miss it.
        QCOMPARE(wrong.status, 200);
        QCOMPARE(wrong.code(), BadRequest);
        QVERIFY(wrong.data().isNull());

        // One request without a token and one with a token of the right length that was not issued
        // by a sign-in.
        for (const QByteArray &bad : {QByteArray(), QByteArray("0123456789abcdef0123456789abcdef")}) {
            const HttpResult r = m_sim.get(QStringLiteral("/rest/system/user/me"), bad);
            QCOMPARE(r.status, 200);
            // This code is a JSON number, while ok, 400 and 403 are texts, so comparing it with
            // the text "10000" would fail.
            QCOMPARE(r.code(), QJsonValue(10000));
            QVERIFY(r.message().contains(QStringLiteral("登录")));
        }

        const HttpResult me = m_sim.get(QStringLiteral("/rest/system/user/me"), token);
        QVERIFY(me.isOk());
        const QJsonObject user = me.data().toObject();
        QCOMPARE(user.value(QLatin1String("userId")).toInt(), 1);
        QCOMPARE(user.value(QLatin1String("nickname")).toString(), QStringLiteral("系统管理员"));
        QVERIFY(user.value(QLatin1String("photo")).isString());
        QCOMPARE(user.value(QLatin1String("roles")).toArray(),
                 QJsonArray({QStringLiteral("ROLE_ADMIN"), QStringLiteral("ROLE_CUSTOMER")}));
        QVERIFY(!user.value(QLatin1String("permissions")).toArray().isEmpty());

        // Signing out ends the token at once: the same request that worked above now gets 10000.
        QVERIFY(m_sim.get(QStringLiteral("/rest/system/user/logout"), token).isOk());
        QCOMPARE(m_sim.get(QStringLiteral("/rest/system/user/me"), token).code(), QJsonValue(10000));
    }

    void passwordChangeWithOpensslCiphertext()
    {
        // The letters outside ASCII check that both sides take the password as UTF-8.
        const QString newPassword = QStringLiteral("新的密码-Ω-42");
        const QString cipher = opensslEncrypt(newPassword.toUtf8());
        QVERIFY2(!cipher.isEmpty(), "openssl pkeyutl did not give a 256-byte ciphertext");
        // 256 bytes make 86 groups of three, the last one padded, and 86 * 4 = 344 characters.
        QCOMPARE(cipher.size(), 344);

        const HttpResult changed =
            m_sim.form("PUT", QStringLiteral("/updatePwd"),
                       {{QStringLiteral("uid"), QStringLiteral("2")}, {QStringLiteral("password"), cipher}});
        QVERIFY2(changed.isOk(), changed.body.constData());
        // The old password must stop working, not just the new one start; operatorToken() gives an
        // empty text when the sign-in fails.
        QVERIFY(m_sim.operatorToken().isEmpty());
        QVERIFY(!m_sim.signIn(QStringLiteral("operator"), newPassword).isEmpty());

        // Without uid the signed-in user's password changes; this puts the old one back.
        const HttpResult back = m_sim.form(
            "PUT", QStringLiteral("/updatePwd"),
            {{QStringLiteral("password"), opensslEncrypt(QByteArray(SimPeer::OperatorPassword))}}, m_token);
        // m_token was issued before both password changes and is still accepted here.
        QVERIFY(back.isOk());
        QVERIFY(!m_sim.operatorToken().isEmpty());
    }

    void passwordChangeRejects_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // As long as a real cipher block, so it gets past a length check and has to fail in the
        // decryption.
        const QString garbage = QString::fromLatin1(QByteArray(256, '\x5a').toBase64());
        QTest::newRow("not base64") << QStringLiteral("2") << QStringLiteral("***") << 200 << "400";
        // Valid Base64, but only three bytes long.
        QTest::newRow("short block") << QStringLiteral("2") << QStringLiteral("AAAA") << 200 << "400";
        QTest::newRow("bad block") << QStringLiteral("2") << garbage << 200 << "400";
        QTest::newRow("empty") << QStringLiteral("2") << QString() << 200 << "400";
        // The password is the same as in the row above, yet the answer differs, so the unknown
        // account decides it. This is also the one row whose HTTP status is not 200.
        QTest::newRow("unknown account") << QStringLiteral("777") << garbage << 400 << "90000";
    }

    void passwordChangeRejects()
    {
        QFETCH(QString, uid);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpResult r =
            m_sim.form("PUT", QStringLiteral("/updatePwd"),
                       {{QStringLiteral("uid"), uid}, {QStringLiteral("password"), password}});
        QCOMPARE(r.status, status);
        QCOMPARE(r.code(), QJsonValue(code));
        // After each refused change the operator's test password must still work.
        QVERIFY(!m_sim.operatorToken().isEmpty());
    }

    void profileSaveChangesPassword()
    {
        const QByteArray admin = m_sim.adminToken();
        // The whole record is loaded, edited and sent back, and the same object is used again for
        // the operator's own save below.
        QJsonObject user = m_sim.get(QStringLiteral("/rest/system/user/2"), admin).data().toObject();
        // The stored password is not given out; the field comes back empty.
        QCOMPARE(user.value(QLatin1String("password")).toString(), QString());
        QCOMPARE(user.value(QLatin1String("username")).toString(), QStringLiteral("operator"));
        user.insert(QStringLiteral("remark"), QStringLiteral("夜班"));
        // A field the service does not know must survive the save and the reload.
        user.insert(QStringLiteral("extra"), QStringLiteral("kept"));
        user.insert(QStringLiteral("password"), QStringLiteral("temporary"));
        QVERIFY(m_sim.json("PUT", QStringLiteral("/rest/system/user"), user, admin).isOk());
        QVERIFY(!m_sim.signIn(QStringLiteral("operator"), QStringLiteral("temporary")).isEmpty());
        const QJsonObject reloaded =
            m_sim.get(QStringLiteral("/rest/system/user/2"), admin).data().toObject();
        QCOMPARE(reloaded.value(QLatin1String("extra")).toString(), QStringLiteral("kept"));
        QCOMPARE(reloaded.value(QLatin1String("roles")).toArray(),
                 QJsonArray{QStringLiteral("ROLE_CUSTOMER")});

        // The operator edits the own profile (as the profile editor does) but cannot take new roles.
        user.insert(QStringLiteral("password"), QString::fromLatin1(SimPeer::OperatorPassword));
        user.insert(QStringLiteral("roles"), QJsonArray{QStringLiteral("ROLE_ADMIN")});
        QVERIFY(m_sim.get(QStringLiteral("/rest/system/user/2"), m_token).isOk());
        // The save succeeds although it asks for ROLE_ADMIN; the role is dropped without an error,
        // so only the reload below shows it.
        QVERIFY(m_sim.json("PUT", QStringLiteral("/rest/system/user"), user, m_token).isOk());
        QCOMPARE(m_sim.get(QStringLiteral("/rest/system/user/2"), m_token)
                     .data()
                     .toObject()
                     .value(QLatin1String("roles")),
                 QJsonValue(QJsonArray{QStringLiteral("ROLE_CUSTOMER")}));
        // The operator may read the own record, but account 1 is refused with 403.
        QCOMPARE(m_sim.get(QStringLiteral("/rest/system/user/1"), m_token).code(),
                 QJsonValue(QStringLiteral("403")));
        const HttpResult page = m_sim.get(QStringLiteral("/rest/system/user?pageNum=1&pageSize=10"), admin);
        // Still two accounts: the saves changed the existing record and did not add a new one.
        QCOMPARE(page.data().toObject().value(QLatin1String("total")).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSimAccounts)
#include "tst_simaccounts.moc"
