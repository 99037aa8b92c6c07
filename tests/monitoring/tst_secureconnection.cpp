// The service over TLS as a care home reaches it: the real simulator serving HTTPS and WSS with
// certificates of a CA this test makes. With the CA trusted (as --ca-certificates trusts it) the
// sign-in and the live channel work; with a certificate the client cannot trust (its CA not given,
// expired, issued for another host) both fail, and the toast and the log say what is wrong and for
// which host: never a bare "Network Error", and never a connection continued past the refusal.
#include "boardcontroller.h"
#include "extracas.h"
#include "livechannel.h"
#include "loadbuilder.h"
#include "loadinputs.h"
#include "silentspeaker.h"
#include "simprocess.h"
#include "speaker.h"
#include "testpki.h"
#include "tlsfailure.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <appcontext.h>
#include <localstore.h>
#include <notifier.h>
#include <serviceclient.h>
#include <sessionstore.h>
#include <storecontainer.h>
#include <systeminfostore.h>

namespace {

constexpr int WaitMs = 15000;

LiveChannel::Timing fastTiming()
{
    LiveChannel::Timing t;
    t.firstRetryMs = 50;
    t.maxRetryMs = 200;
    t.jitter = 0;
    return t;
}

/// The toasts of @p spy (Notifier::toastRequested) whose text is @p text.
qsizetype toastsSaying(const QSignalSpy &spy, const QString &text)
{
    return std::count_if(spy.cbegin(), spy.cend(),
                         [&](const QList<QVariant> &args) { return args.at(1) == text; });
}

} // namespace

class TestSecureConnection : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir dir;
    std::unique_ptr<TestPki> pki;
    QSslConfiguration systemOnly; ///< the process's TLS defaults before any CA was added

    /// A simulator serving TLS with the certificate @p cert issued by the test CA.
    std::unique_ptr<SimProcess> startSim(const QString &cert);

  private slots:
    void initTestCase();
    void cleanup();
    void problemTexts_data();
    void problemTexts();
    void signInAndLiveChannel_data();
    void signInAndLiveChannel();
    void boardSaysItOnce();
};

void TestSecureConnection::initTestCase()
{
#ifndef MATTRESS_SIM
    QSKIP("the simulator is not part of this build");
#endif
    QVERIFY(dir.isValid());
    systemOnly = QSslConfiguration::defaultConfiguration();
    pki = std::make_unique<TestPki>(dir.path());
    QString error;
    QVERIFY2(pki->makeCa(QStringLiteral("care-home-ca"), &error), qPrintable(error));
    using V = TestPki::Validity;
    QVERIFY2(pki->issue(QStringLiteral("good"), {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")},
                        V::Current, &error),
             qPrintable(error));
    QVERIFY2(pki->issue(QStringLiteral("expired"), {QStringLiteral("127.0.0.1")}, V::Expired, &error),
             qPrintable(error));
    QVERIFY2(
        pki->issue(QStringLiteral("elsewhere"), {QStringLiteral("service.example.org")}, V::Current, &error),
        qPrintable(error));
}

void TestSecureConnection::cleanup()
{
    // Every case starts from the system's CAs alone.
    QSslConfiguration::setDefaultConfiguration(systemOnly);
}

std::unique_ptr<SimProcess> TestSecureConnection::startSim(const QString &cert)
{
#ifdef MATTRESS_SIM
    auto sim = std::make_unique<SimProcess>(QStringLiteral(MATTRESS_SIM));
    QString error;
    if (!sim->start({QStringLiteral("--interval"), QStringLiteral("0"), QStringLiteral("--tls-cert"),
                     pki->certFile(cert), QStringLiteral("--tls-key"), pki->keyFile(cert)},
                    &error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return sim;
#else
    Q_UNUSED(cert);
    return nullptr;
#endif
}

void TestSecureConnection::problemTexts_data()
{
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<QString>("text");
    const QString host = QStringLiteral("（主机 service.example.org）");
    QTest::newRow("self-signed") << QList<int>{QSslError::SelfSignedCertificate}
                                 << QStringLiteral("服务器证书不受信任") + host;
    QTest::newRow("unknown issuer") << QList<int>{QSslError::UnableToGetLocalIssuerCertificate,
                                                  QSslError::UnableToVerifyFirstCertificate}
                                    << QStringLiteral("服务器证书不受信任") + host;
    QTest::newRow("expired") << QList<int>{QSslError::CertificateExpired}
                             << QStringLiteral("服务器证书已过期") + host;
    QTest::newRow("not yet valid") << QList<int>{QSslError::CertificateNotYetValid}
                                   << QStringLiteral("服务器证书尚未生效") + host;
    QTest::newRow("wrong host") << QList<int>{QSslError::HostNameMismatch}
                                << QStringLiteral("服务器证书与主机名不符") + host;
    QTest::newRow("revoked") << QList<int>{QSslError::CertificateRevoked}
                             << QStringLiteral("服务器证书已被吊销") + host;
    QTest::newRow("bad signature") << QList<int>{QSslError::CertificateSignatureFailed}
                                   << QStringLiteral("服务器证书无效") + host;
    // Everything wrong at once is said at once, each problem once, in a fixed order.
    QTest::newRow("several") << QList<int>{QSslError::HostNameMismatch, QSslError::CertificateExpired,
                                           QSslError::SelfSignedCertificate, QSslError::CertificateExpired}
                             << QStringLiteral("服务器证书不受信任、已过期、与主机名不符") + host;
}

void TestSecureConnection::problemTexts()
{
    QFETCH(QList<int>, errors);
    QFETCH(QString, text);
    QList<QSslError> sslErrors;
    for (const int e : errors)
        sslErrors.append(QSslError(QSslError::SslError(e)));
    QCOMPARE(TlsFailure::certificateText(sslErrors, QStringLiteral("service.example.org")), text);
}

void TestSecureConnection::signInAndLiveChannel_data()
{
    QTest::addColumn<QString>("cert");
    QTest::addColumn<bool>("trustCa");
    QTest::addColumn<QString>("refusal"); ///< what the operator reads; empty: the connection works

    QTest::newRow("trusted CA") << "good" << true << QString();
    QTest::newRow("CA not given") << "good" << false
                                  << QStringLiteral("服务器证书不受信任（主机 127.0.0.1）");
    QTest::newRow("expired") << "expired" << true << QStringLiteral("服务器证书已过期（主机 127.0.0.1）");
    QTest::newRow("other host") << "elsewhere" << true
                                << QStringLiteral("服务器证书与主机名不符（主机 127.0.0.1）");
}

void TestSecureConnection::signInAndLiveChannel()
{
    QFETCH(QString, cert);
    QFETCH(bool, trustCa);
    QFETCH(QString, refusal);

    if (trustCa) {
        QString error;
        const QList<QSslCertificate> cas = ExtraCas::readPemFile(pki->caFile(), &error);
        QCOMPARE(cas.size(), 1);
        ExtraCas::trust(cas);
    }
    const std::unique_ptr<SimProcess> sim = startSim(cert);
    QVERIFY(sim);

    QTemporaryDir home;
    LocalStore local(home.filePath(QStringLiteral("local.json")));
    SessionStore session;
    const auto owned = LoadBuilder::build({&local, &session});
    AppContext &context = *owned;
    context.stores()->systemInfo()->setBaseApiUrl(sim->base());
    QSignalSpy toasts(context.notifier(), &Notifier::toastRequested);

    // The sign-in, as the login screen sends it.
    if (!refusal.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TLS failure POST /login - ") +
                                                              QRegularExpression::escape(refusal) + " - .+"));
    }
    QFuture<Envelope> signIn = context.client()->post(
        QStringLiteral("/login"), MultipartBody{{{QStringLiteral("baseUrl"), sim->base()},
                                                 {QStringLiteral("username"), QStringLiteral("admin")},
                                                 {QStringLiteral("password"), QStringLiteral("admin123")}}});
    QTRY_VERIFY_WITH_TIMEOUT(signIn.isFinished(), WaitMs);
    QString token;
    try {
        token = signIn.result().data.toString();
        QVERIFY2(refusal.isEmpty(), "signed in through a certificate that should have been refused");
        QVERIFY(!token.isEmpty());
    } catch (const ServiceFailure &failure) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(failure.transportText()));
        QCOMPARE(failure.transportText(), refusal);
        QCOMPARE(toastsSaying(toasts, refusal), 1);
        QCOMPARE(toasts.size(), 1);
        token = QStringLiteral("never-issued");
    }

    // The live channel through the same certificate.
    LiveChannel channel;
    channel.setTiming(fastTiming());
    channel.setTokenSource([token] { return std::optional<QString>(token); });
    QSignalSpy secureFailed(&channel, &LiveChannel::secureFailed);
    if (!refusal.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^live channel TLS failure - ") +
                                                              QRegularExpression::escape(refusal) + " - .+"));
    }
    channel.open(LiveChannel::address(sim->wsBase(), QStringLiteral("admin")));
    if (refusal.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(channel.state(), LiveChannel::Connected, WaitMs);
        QCOMPARE(secureFailed.size(), 0);
        QVERIFY(channel.secureFailure().isEmpty());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(secureFailed.size() >= 1, WaitMs);
        QCOMPARE(secureFailed.first().at(0).toString(), refusal);
        QCOMPARE(channel.secureFailure(), refusal);
        QVERIFY(channel.state() != LiveChannel::Connected);
    }
    channel.close();
    // The hooks answer only over the same TLS: the simulator took nobody through a refused handshake.
    QVERIFY(sim->stop());
    if (!refusal.isEmpty())
        QVERIFY2(!sim->output().contains(QStringLiteral("live channel opened")), qPrintable(sim->output()));
}

// The board says a refused certificate of its live channel once, not at every retry, and its
// connection line names it as long as it is why the channel is down.
void TestSecureConnection::boardSaysItOnce()
{
    const std::unique_ptr<SimProcess> sim = startSim(QStringLiteral("expired"));
    QVERIFY(sim);

    QTemporaryDir home;
    LocalStore local(home.filePath(QStringLiteral("local.json")));
    SessionStore session;
    const auto owned = LoadBuilder::build({&local, &session});
    AppContext &context = *owned;
    context.stores()->systemInfo()->setBaseApiUrl(sim->base());
    context.stores()->systemInfo()->setBaseWsUrl(sim->wsBase());
    session.setToken(QStringLiteral("never-issued"));
    QSignalSpy toasts(context.notifier(), &Notifier::toastRequested);
    SilentSpeaker speaker;
    QString line; // outlives the board, whose end still reports a change
    BoardController::Inputs inputs = inputsFrom<BoardController>(&context);
    inputs.speaker = &speaker;
    BoardController board(inputs);
    board.setChannelTiming(fastTiming());
    QSignalSpy secureFailed(board.channel(), &LiveChannel::secureFailed);
    // What a view bound to the connection line shows: read when the board says it changed.
    connect(&board, &BoardController::connectionChanged, this, [&] { line = board.connectionText(); });
    board.start();

    QTRY_VERIFY_WITH_TIMEOUT(secureFailed.size() >= 1, WaitMs);
    // Neither trusted nor current: the CA comes first, it is what the operator can act on.
    const QString said = secureFailed.first().at(0).toString();
    QVERIFY2(said.startsWith(QStringLiteral("服务器证书不受信任")), qPrintable(said));
    QCOMPARE(said, QStringLiteral("服务器证书不受信任、已过期（主机 127.0.0.1）"));
    QTRY_VERIFY_WITH_TIMEOUT(line.contains(said), WaitMs);
    QVERIFY(!board.connectionOk());
    // The channel's own toast, beside those of the board's first requests (which make no others).
    QTRY_VERIFY_WITH_TIMEOUT(toastsSaying(toasts, said) >= 1 && context.client()->inFlight() == 0, WaitMs);
    const qsizetype requestsAndChannel = toastsSaying(toasts, said);
    const qsizetype failuresSoFar = secureFailed.size();
    QTRY_VERIFY_WITH_TIMEOUT(secureFailed.size() >= failuresSoFar + 3, WaitMs);
    QCOMPARE(toastsSaying(toasts, said), requestsAndChannel);
    QVERIFY(line.contains(said));

    // Once the service is gone altogether, the certificate is no longer why the channel is down.
    QVERIFY(sim->stop());
    QTRY_VERIFY_WITH_TIMEOUT(board.channel()->secureFailure().isEmpty(), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!line.contains(said), WaitMs);
    QVERIFY(line.startsWith(QStringLiteral("实时通道已断开")));
    QVERIFY(!board.connectionOk());
}

QTEST_GUILESS_MAIN(TestSecureConnection)
#include "tst_secureconnection.moc"
