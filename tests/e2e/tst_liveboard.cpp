// The client as an operator meets it, against the real simulator on loopback: the login screen of a
// real interface load, typed in and submitted; the board it leads to with the first page and the
// total; a status pushed through the simulator changing a card; an alarm raised in the simulator
// reaching the feed, the speech queue and a notification.
#include "../common/viewitems.h"
#include "alarmfeedmodel.h"
#include "alarmnotificationmodel.h"
#include "appcontext.h"
#include "boardcontroller.h"
#include "host.h"
#include "interface.h"
#include "interfacefixture.h"
#include "localstore.h"
#include "residentcardmodel.h"
#include "resourcetable.h"
#include "router.h"
#include "sessionstore.h"
#include "simprocess.h"
#include "speechqueue.h"
#include "texttospeechspeaker.h"

#include <QAbstractItemModel>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

constexpr int WaitMs = 15000;

/// The card delegate of model row @p row (cards carry their row as `index` and their resident's name).
QQuickItem *cardAt(QQuickItem *under, int row)
{
    const auto children = under->childItems();
    for (QQuickItem *child : children) {
        if (child->property("heartText").isValid() && child->property("index").toInt() == row)
            return child;
        if (QQuickItem *found = cardAt(child, row))
            return found;
    }
    return nullptr;
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QVariant roleValue(const QAbstractItemModel *model, int row, const QByteArray &role)
{
    return model->data(model->index(row, 0), model->roleNames().key(role, -1));
}

/// Waits for @p reply and returns its envelope; an empty object when it did not come or was no JSON.
QJsonObject envelopeOf(QNetworkReply *reply)
{
    std::unique_ptr<QNetworkReply> owned(reply);
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!finished.wait(WaitMs))
            return {};
    }
    return QJsonDocument::fromJson(reply->readAll()).object();
}

} // namespace

class TestLiveBoard : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<SimProcess> sim;
    QString base;
    QString adminUser;
    QString adminPassword;
    QNetworkAccessManager nam;

    /// Signs in beside the client, as the simulator's hooks take only an administrator's token.
    QString adminToken();
    /// Sends a test hook with the administrator's token; true when the simulator answered "ok".
    bool hook(const QString &token, const QString &path, const QJsonObject &body);
    /// Types @p text into the input of the login form's field @p fieldName with the keyboard.
    static void typeInto(QQuickWindow *window, QQuickItem *page, const QString &fieldName,
                         const QString &text);

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void signInBoardPushAndAlarm();
};

void TestLiveBoard::initTestCase()
{
    const ResourceTable &table = ResourceTable::builtIn();
    QVERIFY2(table.assets().contains(QStringLiteral("LoginPage.qml")), "LoginPage.qml is not packed");
    QVERIFY2(table.assets().contains(QStringLiteral("BoardPage.qml")), "BoardPage.qml is not packed");
}

void TestLiveBoard::init()
{
    sim = std::make_unique<SimProcess>(QStringLiteral(MATTRESS_SIM));
    QString error;
    QVERIFY2(sim->start({QStringLiteral("--interval"), QStringLiteral("0"), QStringLiteral("--residents"),
                         QStringLiteral("64")},
                        &error, WaitMs),
             qPrintable(error));
    base = sim->base();
    // After the address the banner names the accounts with their passwords when defaults are in use.
    static const QRegularExpression accounts(QStringLiteral("^\\s*accounts\\s+(\\S+) / (\\S+)"));
    const QRegularExpressionMatch account = sim->waitForLine(accounts, WaitMs);
    QVERIFY2(account.hasMatch(), "the simulator did not print the administrator account");
    adminUser = account.captured(1);
    adminPassword = account.captured(2);
}

void TestLiveBoard::cleanup()
{
    const bool stopped = sim->stop(WaitMs);
    QVERIFY2(stopped, "the simulator did not stop cleanly on SIGTERM");
}

QString TestLiveBoard::adminToken()
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const auto field = [form](const QString &name, const QString &value) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        form->append(part);
    };
    field(QStringLiteral("baseUrl"), base);
    field(QStringLiteral("username"), adminUser);
    field(QStringLiteral("password"), adminPassword);
    QNetworkReply *reply = nam.post(QNetworkRequest(QUrl(base + QStringLiteral("/login"))), form);
    form->setParent(reply);
    const QJsonObject envelope = envelopeOf(reply);
    return envelope.value(QLatin1String("code")).toString() == QLatin1String("ok")
               ? envelope.value(QLatin1String("data")).toString()
               : QString();
}

bool TestLiveBoard::hook(const QString &token, const QString &path, const QJsonObject &body)
{
    QNetworkRequest request(QUrl(base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("lh-token", token.toUtf8());
    const QJsonObject envelope =
        envelopeOf(nam.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    return envelope.value(QLatin1String("code")).toString() == QLatin1String("ok");
}

void TestLiveBoard::typeInto(QQuickWindow *window, QQuickItem *page, const QString &fieldName,
                             const QString &text)
{
    QQuickItem *field = itemNamed(page, fieldName);
    QVERIFY2(field, qPrintable(fieldName));
    QQuickItem *input = itemNamed(field, QStringLiteral("input"));
    QVERIFY2(input, qPrintable(fieldName));
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(input));
    QTRY_VERIFY_WITH_TIMEOUT(input->hasActiveFocus(), WaitMs);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    QCOMPARE(input->property("text").toString(), text);
}

void TestLiveBoard::signInBoardPushAndAlarm()
{
    // The address the operator set up earlier, as the login screen stores it.
    InterfaceFixture ui;
    ui.setServer(base);
    QVERIFY(ui.start());
    QQuickWindow *window = ui.window();
    Router *router = ui.router();
    QVERIFY(router);

    // Opening the board without a session leads to the login screen, which brings the operator back.
    router->navigate(QStringLiteral("/bus/customer"));
    QTRY_COMPARE_WITH_TIMEOUT(router->path(), QStringLiteral("/login"), WaitMs);
    QQuickItem *loginPage = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((loginPage = itemNamed(window->contentItem(), QStringLiteral("loginPage"))),
                             WaitMs);
    QObject *login = loginPage->findChild<QObject *>(QStringLiteral("loginController"));
    QVERIFY(login);
    QCOMPARE(login->property("baseUrl").toString(), base);

    typeInto(window, loginPage, QStringLiteral("usernameField"), adminUser);
    if (QTest::currentTestFailed())
        return;
    typeInto(window, loginPage, QStringLiteral("passwordField"), adminPassword);
    if (QTest::currentTestFailed())
        return;
    QQuickItem *submit = itemNamed(loginPage, QStringLiteral("submitButton"));
    QVERIFY(submit);
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(submit));

    QTRY_COMPARE_WITH_TIMEOUT(router->path(), QStringLiteral("/bus/customer"), WaitMs);
    QVERIFY(ui.session()->token().has_value());
    QQuickItem *board = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((board = itemNamed(window->contentItem(), QStringLiteral("boardPage"))), WaitMs);
    auto *controller = board->findChild<BoardController *>(QStringLiteral("boardController"));
    QVERIFY(controller);

    // First page of 30 cards out of the simulator's 64 residents.
    QTRY_COMPARE_WITH_TIMEOUT(controller->total(), 64, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(showsText(board, QStringLiteral("共 64 条")), WaitMs);
    ResidentCardModel *cards = controller->cards();
    QCOMPARE(cards->rowCount(), 30);
    QTRY_COMPARE_WITH_TIMEOUT(itemsNamed(board, QStringLiteral("band")).size(), 30, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(controller->connectionOk(), WaitMs);

    const QString token = adminToken();
    QVERIFY2(!token.isEmpty(), "the administrator could not sign in beside the client");

    // A reading pushed through the simulator reaches that resident's card and nobody else's.
    constexpr int readingRow = 4;
    const QVariant readingId = cards->record(readingRow).value(QStringLiteral("id"));
    QVERIFY(readingId.isValid());
    const QString heartText = QStringLiteral("心率:123/分钟");
    QVERIFY(roleValue(cards, readingRow, "heartText").toString() != heartText);
    const QString otherHeartBefore = roleValue(cards, readingRow + 1, "heartText").toString();
    QVERIFY(hook(token, QStringLiteral("/sim/push"),
                 QJsonObject{{"customer",
                              QJsonObject{{"id", QJsonValue::fromVariant(readingId)}, {"bedAlarmStatus", 0}}},
                             {"networkStatus", "online"},
                             {"heartRate", 123},
                             {"breathRate", 19}}));
    QTRY_COMPARE_WITH_TIMEOUT(roleValue(cards, readingRow, "heartText").toString(), heartText, WaitMs);
    QQuickItem *card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = cardAt(board, readingRow)), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(showsText(card, heartText), WaitMs);
    QVERIFY(showsText(card, QStringLiteral("呼吸:19/分钟")));
    QCOMPARE(roleValue(cards, readingRow + 1, "heartText").toString(), otherHeartBefore);

    // The speech queue is watched at the moment the notification appears: the announcement queues
    // its sentence first, so a usable speaker is busy with it then. A speech daemon that never
    // answers leaves the engine starting; the sentence still goes to the queue.
    auto *speaker = controller->findChild<TextToSpeechSpeaker *>();
    auto *speech = controller->findChild<SpeechQueue *>();
    QVERIFY(speaker);
    QVERIFY(speech);
    const bool engineStarted = QTest::qWaitFor([speaker] { return speaker->isReady(); }, WaitMs);
    // Bounded, whether or not the engine reports the end of the sentence.
    speaker->setTimeouts(5000, 8000);
    QSignalSpy spoken(speaker, &Speaker::finished);
    bool queuedWhenShown = false;
    AlarmNotificationModel *notifications = controller->notifications();
    QObject watch; // goes before the locals it refers to
    connect(notifications, &QAbstractItemModel::rowsInserted, &watch,
            [&] { queuedWhenShown = speech->isSpeaking() || speech->pending() > 0; });

    // An alarm raised in the simulator, for a resident on another card.
    constexpr int alarmRow = 7;
    const QVariantMap alarmed = cards->record(alarmRow);
    const QString message = QStringLiteral("紧急呼叫测试");
    const QString sentence = QStringLiteral("%1房 %2床 %3 %4")
                                 .arg(alarmed.value(QStringLiteral("roomCode")).toString(),
                                      alarmed.value(QStringLiteral("bedCode")).toString(),
                                      alarmed.value(QStringLiteral("name")).toString(), message);
    const int notificationsBefore = notifications->rowCount();
    QVERIFY(hook(token, QStringLiteral("/sim/alarm"),
                 QJsonObject{{"customerId", QJsonValue::fromVariant(alarmed.value(QStringLiteral("id")))},
                             {"message", message}}));

    // The notification, in the model and on screen.
    QTRY_COMPARE_WITH_TIMEOUT(notifications->rowCount(), notificationsBefore + 1, WaitMs);
    const int shown = notifications->rowCount() - 1;
    QCOMPARE(roleValue(notifications, shown, "title").toString(), message);
    QCOMPARE(roleValue(notifications, shown, "body").toString(), sentence);
    // Notifications are drawn above every dialog, in the window's popup layer.
    QTRY_VERIFY_WITH_TIMEOUT(showsText(window->contentItem(), sentence), WaitMs);

    // The feed reloads from the simulator and has the recorded alarm first (newest first).
    AlarmFeedModel *feed = controller->alarms();
    QTRY_VERIFY_WITH_TIMEOUT(feed->rowCount() > 0 && roleValue(feed, 0, "content").toString() == message,
                             WaitMs);
    QCOMPARE(roleValue(feed, 0, "customerName").toString(), alarmed.value(QStringLiteral("name")).toString());
    QCOMPARE(roleValue(feed, 0, "roomCode").toString(), alarmed.value(QStringLiteral("roomCode")).toString());
    QCOMPARE(roleValue(feed, 0, "bedCode").toString(), alarmed.value(QStringLiteral("bedCode")).toString());

    // The speech queue: a usable speaker took the sentence and ends it; without one it is dropped.
    // Where speaking cannot be observed the test says so instead of passing.
    if (!engineStarted) {
        QVERIFY2(queuedWhenShown, "the alarm sentence did not reach the speech queue");
        QSKIP("the speech engine did not start here (speech daemon not answering): speaking not observed");
    }
    if (!speaker->isAvailable()) {
        QVERIFY(!queuedWhenShown);
        QCOMPARE(spoken.count(), 0);
        QSKIP("no usable speech engine here (the sentence is dropped, as without a speaker): speaking not "
              "observed");
    }
    QVERIFY2(queuedWhenShown, "the alarm sentence did not reach the speech queue");
    QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 1, WaitMs);
    QVERIFY(!speech->isSpeaking());
    if (speaker->lastTimedOut())
        QSKIP("the speech engine never reported the end of the sentence (no audio output?): speaking not "
              "observed");
}

QTEST_MAIN(TestLiveBoard)
#include "tst_liveboard.moc"
