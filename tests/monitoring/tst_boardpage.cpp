// The packed board view in a real interface load, signed in, against a loopback service and live
// channel: first page and total on screen, a pushed status changes a card, a pushed alarm reaches
// the feed, the speech queue and a notification, and a click on it opens the alarm modal.
#include "alarmnotificationmodel.h"
#include "alarmtext.h"
#include "appcontext.h"
#include "assets.h"
#include "boardcontroller.h"
#include "notifier.h"
#include "residentcardmodel.h"
#include "host.h"
#include "interface.h"
#include "localstore.h"
#include "resourcetable.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "userinfostore.h"
#include "speaker.h"
#include "texttospeechspeaker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

#include <QDir>

#include <ctime>

#include "../common/viewitems.h"

namespace {

/// Says nothing; records what it was given.
class QuietSpeaker : public Speaker
{
public:
    QStringList said;
    bool isAvailable() const override { return true; }
    void speak(const QString &text) override
    {
        said << text;
        emit finished();
    }
};

/// The client's own board, signed in, against a loopback service and live channel.
struct LiveBoardView
{
    ServicePeer peer;
    QWebSocketServer live{QStringLiteral("live"), QWebSocketServer::NonSecureMode};
    QList<QWebSocket *> subscribers;
    std::unique_ptr<LocalStore> local;
    SessionStore session;
    QuietSpeaker speaker;
    std::unique_ptr<Host> host;
    QJsonArray residents;
    QJsonArray feed;
    BoardController *board = nullptr;

    LiveBoardView()
    {
        for (int i = 1; i <= 4; ++i)
            residents.append(QJsonObject{{"id", i}, {"name", QStringLiteral("住户%1").arg(i)}, {"sex", 1},
                                         {"roomCode", "101"}, {"bedCode", QString::number(i)},
                                         {"bedAlarmStatus", 0}, {"networkStatus", "online"}});
        peer.handler = [this](const PeerRequest &r) {
            if (r.decodedPath() == "/bus/customer")
                return ServicePeer::ok(QJsonObject{{"records", residents}, {"total", residents.size()}});
            if (r.decodedPath() == "/bus/customer/getAlarm")
                return ServicePeer::ok(QJsonObject{{"records", feed}, {"total", feed.size()}});
            if (r.decodedPath() == "/rest/system/user/me")
                return ServicePeer::ok(QJsonObject{{"userId", 1}, {"username", "值班员"}, {"nickname", "值班员"},
                                                   {"photo", ""}, {"roles", QJsonArray{"ROLE_ADMIN"}},
                                                   {"permissions", QJsonArray{}}});
            return ServicePeer::ok();
        };
        live.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&live, &QWebSocketServer::newConnection, &live, [this] {
            while (QWebSocket *s = live.nextPendingConnection())
                subscribers << s;
        });
    }

    /// Starts the client and waits for its board, first page and live channel.
    void start(const QString &storeFile)
    {
        local = std::make_unique<LocalStore>(storeFile);
        local->rawSet(QStringLiteral("useSystemInfoStore"),
                      QString::fromUtf8(QJsonDocument(QJsonObject{
                          {"baseApiUrl", peer.base()},
                          {"baseWsUrl", QStringLiteral("ws://127.0.0.1:%1").arg(live.serverPort())}}).toJson()));
        session.setToken(QStringLiteral("token-1"));
        host = std::make_unique<Host>(ResourceTable::builtIn(),
                                      Interface::Storages{local.get(), &session, nullptr, [this] { return &speaker; }});
        QVERIFY(host->start());
        QVERIFY(QTest::qWaitForWindowExposed(host->window()));
        QTRY_VERIFY(host->interface()->root()
                    && host->interface()->root()->findChild<BoardController *>(QStringLiteral("boardController")));
        board = host->interface()->root()->findChild<BoardController *>(QStringLiteral("boardController"));
        QTRY_COMPARE(board->cards()->count(), int(residents.size()));
        QTRY_VERIFY(board->connectionOk());
        QTRY_VERIFY(!subscribers.isEmpty());
    }

    QQuickItem *scene() const { return host->window()->contentItem(); }

    static QString alarmMessage(int id, const QString &name, const QString &message)
    {
        const QJsonObject m{{"customer", QJsonObject{{"id", id}, {"name", name}, {"roomCode", "101"},
                                                      {"bedCode", QString::number(id)}}},
                            {"isAlarm", true},
                            {"message", message}};
        return QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
    }
    void push(const QString &text)
    {
        for (QWebSocket *s : subscribers)
            s->sendTextMessage(text);
    }
    void pushAlarm(int id, const QString &name, const QString &message) { push(alarmMessage(id, name, message)); }

    /// Visible items named @p name, in tree order.
    QList<QQuickItem *> shown(const QString &name) const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *item : itemsNamed(scene(), name))
            if (item->isVisible() && item->opacity() > 0)
                out << item;
        return out;
    }

    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem *item) const { QTest::mouseClick(host->window(), Qt::LeftButton, {}, centreOf(item)); }
    void hover(QQuickItem *item) const { QTest::mouseMove(host->window(), centreOf(item)); }
};

/// Milliseconds of CPU time this thread has used; the wall clock where that cannot be read.
qint64 threadBusyMs(const QElapsedTimer &wall)
{
#if defined(Q_OS_LINUX)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
#endif
    return wall.elapsed();
}

QString alarmSentence(int id, const QString &name, const QString &message)
{
    return QStringLiteral("101房 %1床 ").arg(id) + name + QLatin1Char(' ') + message;
}

} // namespace

class TestBoardPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void liveBoard();
    void reloadsShareOneSpeechEngine();
    void serviceTextIsShownAsItIs();
    void notificationsStayAboveDialogs();
    void longAlarmKeepsTheWindowResponsive();
    void floodCollapsesIntoOneEntry();

private:
    QTemporaryDir dir;
};

void TestBoardPage::initTestCase()
{
    const ResourceTable &table = ResourceTable::builtIn();
    Assets::setManifest(table.assets(), [&table](const QString &key) { return table.entry(key).value_or(QByteArray()); });
    QVERIFY2(table.assets().contains(QStringLiteral("BoardPage.qml")), "BoardPage.qml is not packed");
}

void TestBoardPage::liveBoard()
{
    ServicePeer peer;
    peer.handler = [](const PeerRequest &r) {
        if (r.decodedPath() == "/bus/customer") {
            QJsonArray records;
            for (int i = 1; i <= 30; ++i)
                records.append(QJsonObject{{"id", i}, {"name", QStringLiteral("住户%1").arg(i)}, {"sex", 1},
                                           {"roomCode", "101"}, {"bedCode", QString::number(i)},
                                           {"bedAlarmStatus", 0}, {"networkStatus", "online"}});
            return ServicePeer::ok(QJsonObject{{"records", records}, {"total", 64}});
        }
        if (r.decodedPath() == "/rest/system/user/me")
            return ServicePeer::ok(QJsonObject{{"userId", 1}, {"nickname", "值班员"}, {"photo", ""},
                                               {"roles", QJsonArray{"ROLE_ADMIN"}}, {"permissions", QJsonArray{}}});
        if (r.decodedPath() == "/bus/customer/getAlarm")
            return ServicePeer::ok(QJsonObject{{"records", QJsonArray{}}, {"total", 0}});
        return ServicePeer::ok();
    };
    QWebSocketServer live(QStringLiteral("live"), QWebSocketServer::NonSecureMode);
    QVERIFY(live.listen(QHostAddress::LocalHost, 0));
    QList<QWebSocket *> subscribers;
    connect(&live, &QWebSocketServer::newConnection, this, [&] { subscribers << live.nextPendingConnection(); });

    LocalStore local(dir.filePath(QStringLiteral("local.json")));
    // The server address as the login screen leaves it, so the interface's first requests reach the peer.
    local.rawSet(QStringLiteral("useSystemInfoStore"),
                 QString::fromUtf8(QJsonDocument(QJsonObject{
                     {"baseApiUrl", peer.base()},
                     {"baseWsUrl", QStringLiteral("ws://127.0.0.1:%1").arg(live.serverPort())}}).toJson()));
    SessionStore session;
    session.setToken(QStringLiteral("token-1"));
    Host host(ResourceTable::builtIn(), Interface::Storages{&local, &session, nullptr});
    QVERIFY(host.start());
    QVERIFY(QTest::qWaitForWindowExposed(host.window()));
    AppContext *context = host.interface()->context();
    context->stores()->systemInfo()->setBaseApiUrl(peer.base());
    context->stores()->systemInfo()->setBaseWsUrl(QStringLiteral("ws://127.0.0.1:%1").arg(live.serverPort()));
    QVariantMap user = context->stores()->userInfo()->userInfo();
    user.insert(QStringLiteral("username"), QStringLiteral("值班员"));
    context->stores()->userInfo()->setUserInfo(user);

    QQmlEngine *engine = host.interface()->engine();
    QQmlComponent component(engine, QUrl(QStringLiteral("app://local")
                                         + ResourceTable::builtIn().assets().value(QStringLiteral("BoardPage.qml"))));
    QTRY_VERIFY(!component.isLoading());
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create(engine->rootContext())));
    QVERIFY2(page, qPrintable(component.errorString()));
    QQmlEngine::setObjectOwnership(page.get(), QQmlEngine::CppOwnership);
    page->setParentItem(host.window()->contentItem());
    page->setSize(host.window()->size());
    page->setZ(500);

    QTRY_VERIFY(showsText(page.get(), QStringLiteral("共 64 条")));
    QTRY_COMPARE(itemsNamed(page.get(), QStringLiteral("band")).size(), 30);
    QVERIFY(showsText(page.get(), QStringLiteral("账号：值班员")));
    // The interface's own first page may be a board too; every subscriber gets every push.
    QTRY_VERIFY(!subscribers.isEmpty());
    const auto push = [&subscribers](const QString &text) {
        for (QWebSocket *s : subscribers)
            s->sendTextMessage(text);
    };
    QTRY_VERIFY(showsText(page.get(), QStringLiteral("实时通道已连接")));

    push(QStringLiteral(R"({"customer":{"id":"3","bedAlarmStatus":2},"networkStatus":"online"})"));
    QTRY_COMPARE(itemsNamed(page.get(), QStringLiteral("band")).at(2)->property("color").value<QColor>(),
                 QColor("#ef6c00"));

    const qsizetype before = peer.requests.size();
    push(QStringLiteral(
        R"({"customer":{"id":5,"name":"住户5","roomCode":"101","bedCode":"5"},"isAlarm":true,"message":"离床超时"})"));
    // The notifications are drawn above every dialog, in the window's popup layer.
    QTRY_VERIFY(showsText(host.window()->contentItem(), QStringLiteral("101房 5床 住户5 离床超时")));
    QTRY_VERIFY(peer.requests.size() > before);
    QVERIFY(std::any_of(peer.requests.begin() + before, peer.requests.end(),
                        [](const PeerRequest &r) { return r.decodedPath() == "/bus/customer/getAlarm"; }));

    // The live channel going down is shown at once.
    for (QWebSocket *s : subscribers)
        s->close();
    QTRY_VERIFY(showsText(page.get(), QStringLiteral("实时通道已连接")) == false);
}

// Every sign-out reloads the interface; a speech engine per load would start a thread each time and
// leave one behind whenever the speech daemon is slow to let go.
void TestBoardPage::reloadsShareOneSpeechEngine()
{
    ServicePeer peer;
    peer.handler = [](const PeerRequest &r) {
        if (r.decodedPath() == "/rest/system/user/me")
            return ServicePeer::ok(QJsonObject{{"userId", 1}, {"nickname", "值班员"}, {"photo", ""},
                                               {"roles", QJsonArray{"ROLE_ADMIN"}}, {"permissions", QJsonArray{}}});
        return ServicePeer::ok(QJsonObject{{"records", QJsonArray{}}, {"total", 0}});
    };
    LocalStore local(dir.filePath(QStringLiteral("reload.json")));
    local.rawSet(QStringLiteral("useSystemInfoStore"),
                 QString::fromUtf8(QJsonDocument(QJsonObject{{"baseApiUrl", peer.base()}}).toJson()));
    SessionStore session;
    session.setToken(QStringLiteral("token-1"));

    std::unique_ptr<TextToSpeechSpeaker> speaker;
    int asked = 0;
    Interface::Storages storages{&local, &session, nullptr, [&]() -> Speaker * {
                                     ++asked;
                                     if (!speaker)
                                         speaker = std::make_unique<TextToSpeechSpeaker>();
                                     return speaker.get();
                                 }};
    Host host(ResourceTable::builtIn(), storages);
    QVERIFY(host.start());
    const auto board = [&host]() -> QObject * {
        QQuickItem *root = host.interface() ? host.interface()->root() : nullptr;
        return root ? root->findChild<QObject *>(QStringLiteral("boardController")) : nullptr;
    };
    const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };

    QTRY_VERIFY(board());
    QTRY_COMPARE(asked, 1);
    // The engine thread is counted from here on; a busy machine can take a while to start it.
    QTRY_VERIFY_WITH_TIMEOUT(speaker->isReady(), 60000);
    host.reload();
    QTRY_VERIFY(board());
    QTRY_COMPARE(asked, 2);
    const auto afterOne = threads();
    for (int i = 0; i < 9; ++i) {
        host.reload();
        QTRY_VERIFY(board());
    }
    QTRY_COMPARE(asked, 11);
    // Threads that Qt's own parts let go of a little later are given time; a leak never settles.
    QTRY_VERIFY_WITH_TIMEOUT(threads() <= afterOne, 10000);
}

// Names and messages of the service are shown as they are, wherever they appear: markup in them is
// neither drawn nor followed (an image it names is never fetched).
void TestBoardPage::serviceTextIsShownAsItIs()
{
    LiveBoardView v;
    const QString name = QStringLiteral("<b></b>&amp;三");
    const QString message = QStringLiteral("<b>离床</b><img src=\"%1/img.png\">").arg(v.peer.base());
    v.residents[0] = QJsonObject{{"id", 1}, {"name", name}, {"roomCode", "101"}, {"bedCode", "1"}, {"bedAlarmStatus", 0}};
    v.feed.append(QJsonObject{{"roomCode", "101"}, {"bedCode", "1"}, {"customerName", name}, {"content", message},
                              {"createTime", "2024-05-01 08:00:00"}});
    v.start(dir.filePath(QStringLiteral("plain.json")));
    if (QTest::currentTestFailed())
        return;
    v.board->setAlarmPanelVisible(true);
    Notifier *notifier = v.host->interface()->context()->notifier();

    v.pushAlarm(1, name, message);
    const QString sentence = alarmSentence(1, name, message);
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 1);
    v.click(v.shown(QStringLiteral("alarmNotification")).first());
    QTRY_VERIFY(v.board->alarmModalVisible());
    notifier->warning(message);
    notifier->notify(Notifier::Warning, message, name, 30000);
    v.board->confirmDelete(0);

    struct Place
    {
        const char *objectName;
        QString text;
    };
    const QList<Place> places{
        {"feedHeading", QStringLiteral("101 · 1 · ") + name},
        {"feedContent", message},
        {"notificationTitle", message},
        {"notificationBody", sentence},
        {"alarmModalText", sentence},
        {"toastText", message},
        {"noticeTitle", message},
        {"noticeBody", name},
        {"messageText", QStringLiteral("确定删除【") + name + QStringLiteral("】吗?")},
    };
    for (const Place &place : places) {
        QTRY_VERIFY2(!v.shown(QLatin1String(place.objectName)).isEmpty(), place.objectName);
        const QList<QQuickItem *> items = v.shown(QLatin1String(place.objectName));
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](QQuickItem *item) { return item->property("text").toString() == place.text; });
        QVERIFY2(it != items.end(), qPrintable(QStringLiteral("%1 does not show %2").arg(place.objectName, place.text)));
        QVERIFY2((*it)->property("textFormat").toInt() == 0 /* Text.PlainText */, place.objectName);
    }
    QTest::qWait(200);
    for (const PeerRequest &r : v.peer.requests)
        QVERIFY2(!r.decodedPath().contains("img.png"), "an image named in a service text was fetched");
}

// The corner notifications stay above every dialog and its dimmed layer: a click on one opens the
// alarm modal (a click on another replaces its text) and the pointer pauses them, whatever is open.
void TestBoardPage::notificationsStayAboveDialogs()
{
    LiveBoardView v;
    v.start(dir.filePath(QStringLiteral("above.json")));
    if (QTest::currentTestFailed())
        return;
    Notifier *notifier = v.host->interface()->context()->notifier();
    QSignalSpy activated(notifier, &Notifier::notificationActivated);
    AlarmNotificationModel *notes = v.board->notifications();
    const auto hovered = [notes](int row) { return notes->index(row).data(AlarmNotificationModel::HoveredRole).toBool(); };

    v.pushAlarm(1, QStringLiteral("住户1"), QStringLiteral("离床超时"));
    v.pushAlarm(2, QStringLiteral("住户2"), QStringLiteral("心率过高"));
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 2);

    // A dialog of the board (the sign-out box), then a confirmation box on top of it.
    QObject *logoutBox = v.board->parent()->findChild<QObject *>(QStringLiteral("logoutConfirm"));
    QVERIFY(logoutBox);
    QMetaObject::invokeMethod(logoutBox, "open");
    QTRY_VERIFY(logoutBox->property("opened").toBool());
    QSignalSpy confirm(notifier, &Notifier::confirmRequested);
    v.board->confirmDelete(0);
    QTRY_VERIFY(!v.shown(QStringLiteral("messageText")).isEmpty());
    QTest::qWait(300);
    const int boxId = confirm.first().at(0).toInt();

    v.click(v.shown(QStringLiteral("alarmNotification")).at(0));
    QTRY_VERIFY(v.board->alarmModalVisible());
    QCOMPARE(v.board->alarmModalMessage(), alarmSentence(1, QStringLiteral("住户1"), QStringLiteral("离床超时")));
    QTRY_COMPARE(v.shown(QStringLiteral("alarmModalText")).value(0) ? v.shown(QStringLiteral("alarmModalText")).first()->property("text").toString() : QString(),
                 alarmSentence(1, QStringLiteral("住户1"), QStringLiteral("离床超时")));
    QTest::qWait(300);

    // Over the open modal: the second notification replaces its text, and the modal stays.
    v.click(v.shown(QStringLiteral("alarmNotification")).at(1));
    QTRY_COMPARE(v.board->alarmModalMessage(), alarmSentence(2, QStringLiteral("住户2"), QStringLiteral("心率过高")));
    QVERIFY(v.board->alarmModalVisible());
    QTRY_COMPARE(v.shown(QStringLiteral("alarmModalText")).first()->property("text").toString(),
                 alarmSentence(2, QStringLiteral("住户2"), QStringLiteral("心率过高")));

    // The pointer pauses each notification it rests on.
    v.hover(v.shown(QStringLiteral("alarmNotification")).at(0));
    QTRY_VERIFY(hovered(0));
    QVERIFY(!hovered(1));
    v.hover(v.shown(QStringLiteral("alarmNotification")).at(1));
    QTRY_VERIFY(hovered(1));
    QTRY_VERIFY(!hovered(0));
    QTest::mouseMove(v.host->window(), QPoint(5, 5));
    QTRY_VERIFY(!hovered(1));

    // Nothing underneath took those clicks: every box is still open.
    QVERIFY(v.board->alarmModalVisible());
    QVERIFY(notifier->isPending(boxId));
    QVERIFY(logoutBox->property("opened").toBool());
    QCOMPARE(notes->count(), 2);

    // The close marks work over the boxes too; then the interface's own corner notices, same place.
    for (int i = 0; i < 2; ++i)
        v.click(itemsNamed(v.shown(QStringLiteral("alarmNotification")).first(), QStringLiteral("closeMark")).first());
    QTRY_COMPARE(notes->count(), 0);
    notifier->notify(Notifier::Warning, QStringLiteral("系统通知"), QStringLiteral("正文"), 30000);
    QTRY_COMPARE(v.shown(QStringLiteral("notification")).size(), 1);
    QTest::qWait(400); // the notice slides in
    QQuickItem *notice = v.shown(QStringLiteral("notification")).first();
    v.hover(notice);
    QTRY_VERIFY(notice->property("paused").toBool());
    v.click(notice);
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated.first().at(0).toString(), "系统通知");
    QTest::mouseMove(v.host->window(), QPoint(5, 5));
    QTRY_VERIFY(!notice->property("paused").toBool());
    QVERIFY(v.board->alarmModalVisible());
    QVERIFY(notifier->isPending(boxId));
    QVERIFY(logoutBox->property("opened").toBool());
}

// An alarm whose message is a megabyte: the interface thread never stops for long while it is
// announced, its notification clicked and the modal opened with the whole text.
void TestBoardPage::longAlarmKeepsTheWindowResponsive()
{
    LiveBoardView v;
    const QString chunk = QStringLiteral("心率过高 heart rate high ");
    const QString message = chunk.repeated(1024 * 1024 / chunk.toUtf8().size());
    v.start(dir.filePath(QStringLiteral("long.json")));
    if (QTest::currentTestFailed())
        return;
    v.board->setAlarmPanelVisible(true);
    // One ordinary alarm first, through notification and modal: what the first alarm of a board
    // builds (its popup, delegates, glyphs) is not what is measured here.
    v.pushAlarm(2, QStringLiteral("住户2"), chunk);
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 1);
    QTest::qWait(200);
    v.click(v.shown(QStringLiteral("alarmNotification")).first());
    QTRY_VERIFY(!v.shown(QStringLiteral("alarmModalText")).isEmpty());
    QTest::qWait(300);
    v.board->closeAlarmModal();
    v.board->notifications()->close(v.board->notifications()->index(0).data(AlarmNotificationModel::IdRole).toInt());
    QTRY_VERIFY(v.shown(QStringLiteral("alarmNotification")).isEmpty());
    QTest::qWait(300);

    // The peer shares this thread: its own work (building and sending the frame) is done beforehand.
    const QString frame = LiveBoardView::alarmMessage(1, QStringLiteral("住户1"), message);
    // Time this thread spent between two turns of its event loop. Counting the thread's own CPU time
    // rather than the wall clock keeps a loaded test machine, which merely delays the thread, from
    // passing for a frozen interface.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        const qint64 now = threadBusyMs(clock);
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    last = threadBusyMs(clock);
    ticker.start();

    v.push(frame);
    QTRY_COMPARE_WITH_TIMEOUT(v.shown(QStringLiteral("alarmNotification")).size(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(v.speaker.said.size(), 2, 60000);
    QVERIFY(v.speaker.said.last().size() <= AlarmText::MaxShown + 1);
    QTest::qWait(200);
    v.click(v.shown(QStringLiteral("alarmNotification")).first());
    QTRY_VERIFY_WITH_TIMEOUT(v.board->alarmModalVisible(), 60000);
    QCOMPARE(v.board->alarmModalMessage(), alarmSentence(1, QStringLiteral("住户1"), message));
    QTRY_VERIFY_WITH_TIMEOUT(!v.shown(QStringLiteral("alarmModalText")).isEmpty(), 60000);
    QTest::qWait(500); // a few frames of the modal and the notification on screen
    ticker.stop();
    // The fault this guards against froze the window for minutes; a busy test machine stays far below.
    QVERIFY2(longest < 200, qPrintable(QStringLiteral("the interface thread stopped for %1 ms").arg(longest)));
}

// More alarms than the window has room for: as many notifications as fit, and one entry for the
// rest that opens the modal with their sentences.
void TestBoardPage::floodCollapsesIntoOneEntry()
{
    constexpr int Burst = 40;
    LiveBoardView v;
    v.start(dir.filePath(QStringLiteral("flood.json")));
    if (QTest::currentTestFailed())
        return;
    for (int i = 1; i <= Burst; ++i)
        v.pushAlarm(i, QStringLiteral("住户%1").arg(i), QStringLiteral("报警%1").arg(i));
    AlarmNotificationModel *notes = v.board->notifications();
    QTRY_COMPARE(notes->count(), Burst);
    QTRY_COMPARE(v.speaker.said.size(), Burst);
    const int room = notes->capacity();
    QVERIFY(room >= 1 && room < Burst);
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), room);
    const QString moreText = QStringLiteral("还有 %1 条报警").arg(Burst - room);
    QTRY_VERIFY(showsText(v.scene(), moreText));
    // Everything drawn stays inside the window.
    QQuickItem *more = v.shown(QStringLiteral("alarmNotificationsMore")).value(0);
    QVERIFY(more);
    QVERIFY(more->mapToScene(QPointF(0, more->height())).y() <= v.host->window()->height());

    v.click(more);
    QTRY_VERIFY(v.board->alarmModalVisible());
    QStringList waiting;
    for (int i = room + 1; i <= Burst; ++i)
        waiting << alarmSentence(i, QStringLiteral("住户%1").arg(i), QStringLiteral("报警%1").arg(i));
    QCOMPARE(v.board->alarmModalMessage(), waiting.join(QLatin1Char('\n')));
    QTRY_VERIFY(showsText(v.scene(), waiting.first()));
}

QTEST_MAIN(TestBoardPage)
#include "tst_boardpage.moc"
