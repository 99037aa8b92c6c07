// The client as a care home deploys it: behind Debian's nginx terminating TLS for HTTP and for the
// live channel's upgrade, with a certificate from the care home's own CA (made here with openssl),
// in front of the simulator on plain loopback. Without the CA the sign-in says the certificate is
// not trusted; with it (as --ca-certificates trusts it) the operator signs in through the login
// screen, gets the board, hears an alarm pushed over WSS, and the board comes back by itself after
// the proxy drops every connection (stopped and started again).
#include "../common/viewitems.h"
#include "alarmnotificationmodel.h"
#include "appcontext.h"
#include "boardcontroller.h"
#include "extracas.h"
#include "interfacefixture.h"
#include "notifier.h"
#include "residentcardmodel.h"
#include "resourcetable.h"
#include "router.h"
#include "sessionstore.h"
#include "simprocess.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "testpki.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

constexpr int WaitMs = 15000;

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QVariant roleValue(const QAbstractItemModel *model, int row, const QByteArray &role)
{
    return model->data(model->index(row, 0), model->roleNames().key(role, -1));
}

/// A free TCP port on 127.0.0.1 at the moment of asking.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

/// Debian's nginx as a TLS-terminating reverse proxy, unprivileged in its own folder: its
/// configuration, pid, logs and temporary files all live there, in the foreground of a QProcess.
class Nginx
{
  public:
    Nginx(QString dir, quint16 port, quint16 upstream, const QString &cert, const QString &key)
        : m_dir(std::move(dir)), m_port(port)
    {
        // As root, nginx hands its workers to "nobody", who cannot enter a private temporary folder.
        const QString user = ::geteuid() == 0 ? QStringLiteral("user root;\n") : QString();
        const QString config = user + QStringLiteral(R"(worker_processes 1;
pid %1/nginx.pid;
error_log %1/error.log info;
events { worker_connections 64; }
http {
    access_log %1/access.log;
    client_body_temp_path %1/body;
    proxy_temp_path %1/proxy;
    fastcgi_temp_path %1/fastcgi;
    uwsgi_temp_path %1/uwsgi;
    scgi_temp_path %1/scgi;
    map $http_upgrade $connection_upgrade { default upgrade; '' close; }
    server {
        listen 127.0.0.1:%2 ssl;
        ssl_certificate %4;
        ssl_certificate_key %5;
        location / {
            proxy_pass http://127.0.0.1:%3;
            proxy_http_version 1.1;
            proxy_set_header Host $host;
            proxy_set_header Upgrade $http_upgrade;
            proxy_set_header Connection $connection_upgrade;
            proxy_read_timeout 1h;
            proxy_buffering off;
        }
    }
}
)")
                                          .arg(m_dir)
                                          .arg(port)
                                          .arg(upstream)
                                          .arg(cert, key);
        QFile file(m_dir + QStringLiteral("/nginx.conf"));
        if (file.open(QIODevice::WriteOnly))
            file.write(config.toUtf8());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Nginx() { stop(); }

    /// Starts it and waits until it takes connections; on failure @p error says what it printed.
    bool start(QString *error)
    {
        const QString program = QStandardPaths::findExecutable(
            QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (program.isEmpty()) {
            *error = QStringLiteral("nginx is not installed (scripts/deps installs nginx-light)");
            return false;
        }
        // -e: the error log before the configuration is read goes to the folder too.
        m_process.start(program, {QStringLiteral("-p"), m_dir, QStringLiteral("-c"),
                                  m_dir + QStringLiteral("/nginx.conf"), QStringLiteral("-e"),
                                  m_dir + QStringLiteral("/error.log"), QStringLiteral("-g"),
                                  QStringLiteral("daemon off;")});
        const bool up = QTest::qWaitFor(
            [this] {
                if (m_process.state() == QProcess::NotRunning)
                    return true;
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, m_port);
                return probe.waitForConnected(200);
            },
            WaitMs);
        if (up && m_process.state() == QProcess::Running)
            return true;
        QFile log(m_dir + QStringLiteral("/error.log"));
        *error = QStringLiteral("nginx did not start: %1 %2")
                     .arg(QString::fromUtf8(m_process.readAll()),
                          log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString());
        return false;
    }

    /// Fast shutdown: every connection through the proxy is dropped at once.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(WaitMs)) {
            m_process.kill();
            m_process.waitForFinished(WaitMs);
        }
    }

  private:
    QString m_dir;
    quint16 m_port;
    QProcess m_process;
};

} // namespace

class TestReverseProxy : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir dir;
    std::unique_ptr<TestPki> pki;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<Nginx> nginx;
    QString proxied; ///< the service's address through the proxy
    QString adminToken;
    QNetworkAccessManager nam;

    bool hook(const QString &path, const QJsonObject &body);
    /// Opens the login screen of @p ui and submits the operator's name and password.
    static void signIn(InterfaceFixture &ui, const QString &user, const QString &password);

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void untrustedCertificateIsNamed();
    void throughTheProxy();
};

void TestReverseProxy::initTestCase()
{
    QVERIFY(ResourceTable::builtIn().assets().contains(QStringLiteral("LoginPage.qml")));
    QVERIFY(dir.isValid());
    const QString pkiDir = dir.filePath(QStringLiteral("pki"));
    const QString proxyDir = dir.filePath(QStringLiteral("nginx"));
    QVERIFY(QDir().mkpath(pkiDir) && QDir().mkpath(proxyDir));
    pki = std::make_unique<TestPki>(pkiDir);
    QString error;
    QVERIFY2(pki->makeCa(QStringLiteral("care-home-ca"), &error), qPrintable(error));
    QVERIFY2(pki->issue(QStringLiteral("proxy"), {QStringLiteral("127.0.0.1")}, TestPki::Validity::Current,
                        &error),
             qPrintable(error));

    sim = std::make_unique<SimProcess>(QStringLiteral(MATTRESS_SIM));
    QVERIFY2(sim->start({QStringLiteral("--interval"), QStringLiteral("0"), QStringLiteral("--residents"),
                         QStringLiteral("12")},
                        &error, WaitMs),
             qPrintable(error));

    const quint16 port = freePort();
    QVERIFY(port != 0);
    nginx = std::make_unique<Nginx>(proxyDir, port, sim->port(), pki->certFile(QStringLiteral("proxy")),
                                    pki->keyFile(QStringLiteral("proxy")));
    QVERIFY2(nginx->start(&error), qPrintable(error));
    proxied = QStringLiteral("https://127.0.0.1:%1").arg(port);

    // The test's own hooks go to the simulator directly: only the client's way runs through the proxy.
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] :
         {std::pair{"baseUrl", sim->base()}, std::pair{"username", QStringLiteral("admin")},
          std::pair{"password", QStringLiteral("admin123")}}) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    QNetworkReply *reply = nam.post(QNetworkRequest(QUrl(sim->base() + QStringLiteral("/login"))), form);
    form->setParent(reply);
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), WaitMs);
    adminToken = QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("data")).toString();
    reply->deleteLater();
    QVERIFY(!adminToken.isEmpty());
}

void TestReverseProxy::cleanupTestCase()
{
    nginx.reset();
    if (sim)
        QVERIFY(sim->stop(WaitMs));
}

bool TestReverseProxy::hook(const QString &path, const QJsonObject &body)
{
    QNetworkRequest request(QUrl(sim->base() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("lh-token", adminToken.toUtf8());
    std::unique_ptr<QNetworkReply> reply(
        nam.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, WaitMs))
        return false;
    return QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("code")).toString() ==
           QLatin1String("ok");
}

void TestReverseProxy::signIn(InterfaceFixture &ui, const QString &user, const QString &password)
{
    QQuickWindow *window = ui.window();
    ui.router()->navigate(QStringLiteral("/bus/customer"));
    QTRY_COMPARE_WITH_TIMEOUT(ui.router()->path(), QStringLiteral("/login"), WaitMs);
    QQuickItem *page = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((page = itemNamed(window->contentItem(), QStringLiteral("loginPage"))), WaitMs);
    for (const auto &[name, text] : {std::pair{QStringLiteral("usernameField"), user},
                                     std::pair{QStringLiteral("passwordField"), password}}) {
        QQuickItem *field = itemNamed(page, name);
        QVERIFY2(field, qPrintable(name));
        QQuickItem *input = itemNamed(field, QStringLiteral("input"));
        QVERIFY2(input, qPrintable(name));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(input));
        QTRY_VERIFY_WITH_TIMEOUT(input->hasActiveFocus(), WaitMs);
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
        QCOMPARE(input->property("text").toString(), text);
    }
    QQuickItem *submit = itemNamed(page, QStringLiteral("submitButton"));
    QVERIFY(submit);
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(submit));
}

// The care home's CA not given: the operator reads that the certificate is not trusted, and for
// which host, on the login screen; nothing passes the proxy.
void TestReverseProxy::untrustedCertificateIsNamed()
{
    InterfaceFixture ui;
    ui.setServer(proxied);
    QVERIFY(ui.start());
    QSignalSpy toasts(ui.context()->notifier(), &Notifier::toastRequested);
    const QString refusal = QStringLiteral("服务器证书不受信任（主机 127.0.0.1）");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TLS failure POST /login - ") +
                                                          QRegularExpression::escape(refusal) + " - .+"));
    signIn(ui, QStringLiteral("operator"), QStringLiteral("operator123"));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(toasts.size(), 1, WaitMs);
    QCOMPARE(toasts.first().at(1).toString(), refusal);
    QTRY_VERIFY_WITH_TIMEOUT(showsText(ui.window()->contentItem(), refusal), WaitMs);
    QCOMPARE(ui.router()->path(), QStringLiteral("/login"));
    QVERIFY(!ui.session()->token().has_value());
}

void TestReverseProxy::throughTheProxy()
{
    // What --ca-certificates does at start.
    QString error;
    ExtraCas::trust(ExtraCas::readPemFile(pki->caFile(), &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    InterfaceFixture ui;
    ui.setServer(proxied);
    QVERIFY(ui.start());
    QSignalSpy toasts(ui.context()->notifier(), &Notifier::toastRequested);
    signIn(ui, QStringLiteral("operator"), QStringLiteral("operator123"));
    if (QTest::currentTestFailed())
        return;

    // The board, its first page and its live channel, all through the proxy.
    QTRY_COMPARE_WITH_TIMEOUT(ui.router()->path(), QStringLiteral("/bus/customer"), WaitMs);
    QQuickItem *board = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((board = itemNamed(ui.window()->contentItem(), QStringLiteral("boardPage"))),
                             WaitMs);
    auto *controller = board->findChild<BoardController *>(QStringLiteral("boardController"));
    QVERIFY(controller);
    QTRY_COMPARE_WITH_TIMEOUT(controller->total(), 12, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(showsText(board, QStringLiteral("共 12 条")), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(controller->connectionOk(), WaitMs);
    QCOMPARE(ui.context()->stores()->systemInfo()->baseWsUrl(),
             QString(proxied).replace(0, 5, QStringLiteral("wss")));

    // An alarm pushed over WSS reaches the operator.
    AlarmNotificationModel *notifications = controller->notifications();
    const auto alarm = [&](int row, const QString &message) {
        const QVariantMap resident = controller->cards()->record(row);
        return hook(QStringLiteral("/sim/alarm"),
                    QJsonObject{{"customerId", QJsonValue::fromVariant(resident.value(QStringLiteral("id")))},
                                {"message", message}});
    };
    const int before = notifications->rowCount();
    QVERIFY(alarm(2, QStringLiteral("经代理的报警")));
    QTRY_COMPARE_WITH_TIMEOUT(notifications->rowCount(), before + 1, WaitMs);
    QCOMPARE(roleValue(notifications, notifications->rowCount() - 1, "title").toString(),
             QStringLiteral("经代理的报警"));

    // The proxy drops every connection; the board says so, and is back by itself once it returns.
    nginx->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!controller->connectionOk(), WaitMs);
    QVERIFY(nginx->start(&error));
    QTRY_VERIFY_WITH_TIMEOUT(controller->connectionOk(), 40000);
    const int again = notifications->rowCount();
    QVERIFY(alarm(5, QStringLiteral("重连后的报警")));
    QTRY_COMPARE_WITH_TIMEOUT(notifications->rowCount(), again + 1, WaitMs);
    QCOMPARE(roleValue(notifications, notifications->rowCount() - 1, "title").toString(),
             QStringLiteral("重连后的报警"));
    // Nothing along the way was refused or failed.
    for (const QList<QVariant> &toast : std::as_const(toasts))
        QVERIFY2(toast.at(0).toInt() != Notifier::Error, qPrintable(toast.at(1).toString()));
}

QTEST_MAIN(TestReverseProxy)
#include "tst_reverseproxy.moc"
