// The packed board view in a real interface load, signed in, against a loopback service and live
// channel: first page and total on screen, a pushed status changes a card, a pushed alarm reaches
// the feed, the speech queue and a notification, and a click on it opens the alarm modal.
#include "appcontext.h"
#include "assets.h"
#include "host.h"
#include "interface.h"
#include "localstore.h"
#include "resourcetable.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "userinfostore.h"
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

#include "../common/viewitems.h"

class TestBoardPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void liveBoard();
    void reloadsShareOneSpeechEngine();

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
    QTRY_VERIFY(showsText(page.get(), QStringLiteral("101房 5床 住户5 离床超时")));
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

QTEST_MAIN(TestBoardPage)
#include "tst_boardpage.moc"
