// The packed board view in a real interface load, signed in, against a loopback service and live
// channel: first page and total on screen, a pushed status changes a card, a pushed alarm reaches
// the feed, the speech queue and a notification, and a click on it opens the alarm modal. The board
// lives through resizes and feed toggles while readings stream in, a reading rebuilds no item of a
// card, texts stay in their boxes, and old figures are shown as old. Alarms: service texts shown as
// they are, notifications above every dialog, long texts and floods that never freeze the window.
#include "../common/viewitems.h"
#include "alarmnotificationmodel.h"
#include "alarmtext.h"
#include "appcontext.h"
#include "boardcontroller.h"
#include "host.h"
#include "interface.h"
#include "interfacefixture.h"
#include "liveboard.h"
#include "localstore.h"
#include "notifier.h"
#include "residentcardmodel.h"
#include "resourcetable.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "silentspeaker.h"
#include "speaker.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "texttospeechspeaker.h"
#include "themeconfigstore.h"
#include "unacknowledgedalarms.h"
#include "userinfostore.h"

#include <QAccessible>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>
#include <ctime>

namespace {

/// The board of four residents the alarm cases start from, with the alarms they push.
struct LiveBoardView : LiveBoard
{
    LiveBoardView()
    {
        for (int i = 1; i <= 4; ++i)
            records.append(QJsonObject{{"id", i},
                                       {"name", QStringLiteral("住户%1").arg(i)},
                                       {"sex", 1},
                                       {"roomCode", "101"},
                                       {"bedCode", QString::number(i)},
                                       {"bedAlarmStatus", 0},
                                       {"networkStatus", "online"}});
        otherData = QJsonValue::Null;
    }

    static QString alarmMessage(int id, const QString &name, const QString &message)
    {
        const QJsonObject m{
            {"customer",
             QJsonObject{{"id", id}, {"name", name}, {"roomCode", "101"}, {"bedCode", QString::number(id)}}},
            {"isAlarm", true},
            {"message", message}};
        return QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
    }
    void pushAlarm(int id, const QString &name, const QString &message)
    {
        push(alarmMessage(id, name, message));
    }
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
    void alarmClickedWhileLockedIsReadable();
    void dialogButtonsStayClearOfNotifications();
    void signOutStaysInReachWhileTheListLoads();
    void unacknowledgedAlarmsCountAndList_data();
    void unacknowledgedAlarmsCountAndList();
    void longAlarmKeepsTheWindowResponsive();
    void floodCollapsesIntoOneEntry();
    void survivesResizesAndFeedTogglesUnderReadings();
    void readingKeepsEveryItemOfTheCard();
    void cardTextsStayInTheirBoxes_data();
    void cardTextsStayInTheirBoxes();
    void boardLayout();
    void staleFiguresShowTheirAge();
};

namespace {

QString reading(int id, int bed, int heart, int breath = 16)
{
    return QStringLiteral(
               R"({"customer":{"id":%1,"bedAlarmStatus":%2},"networkStatus":"online","heartRate":%3,"breathRate":%4,"motionStatus":%5})")
        .arg(id)
        .arg(bed)
        .arg(heart)
        .arg(breath)
        .arg(heart % 4);
}

/// Every item below @p under, in tree order.
QList<QQuickItem *> allItems(QQuickItem *under)
{
    QList<QQuickItem *> out;
    const auto children = under->childItems();
    for (QQuickItem *child : children) {
        out << child;
        out << allItems(child);
    }
    return out;
}

/// Whether @p a is drawn over @p b: siblings stack by z, then by their order under the common parent.
bool drawnAbove(QQuickItem *a, QQuickItem *b)
{
    QList<QQuickItem *> pathA, pathB;
    for (QQuickItem *i = a; i; i = i->parentItem())
        pathA.prepend(i);
    for (QQuickItem *i = b; i; i = i->parentItem())
        pathB.prepend(i);
    qsizetype at = 0;
    while (at < pathA.size() && at < pathB.size() && pathA.at(at) == pathB.at(at))
        ++at;
    if (at == 0 || at >= pathA.size() || at >= pathB.size())
        return false; // one holds the other, or no common scene
    QQuickItem *branchA = pathA.at(at);
    QQuickItem *branchB = pathB.at(at);
    if (branchA->z() != branchB->z())
        return branchA->z() > branchB->z();
    const auto siblings = pathA.at(at - 1)->childItems();
    return siblings.indexOf(branchA) > siblings.indexOf(branchB);
}

/// The visible buttons below @p under that @p keep accepts, in tree order.
QList<QQuickItem *> buttonsWhere(QQuickItem *under, const std::function<bool(QQuickItem *)> &keep)
{
    QList<QQuickItem *> found;
    const auto children = under->childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && child->inherits("QQuickAbstractButton") && keep(child))
            found << child;
        found << buttonsWhere(child, keep);
    }
    return found;
}

QQuickItem *childNamed(QQuickItem *under, const char *name)
{
    return itemNamed(under, QString::fromLatin1(name));
}

} // namespace

void TestBoardPage::initTestCase()
{
    const ResourceTable &table = ResourceTable::builtIn();
    QVERIFY2(table.assets().contains(QStringLiteral("BoardPage.qml")), "BoardPage.qml is not packed");
}

void TestBoardPage::liveBoard()
{
    LiveBoardView v;
    v.records = LiveBoard::residents(30);
    v.total = 64;
    v.start();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *page = v.ui.root()->findChild<QQuickItem *>(QStringLiteral("boardPage"));
    QVERIFY(page);
    // The loading veil takes clicks until it has faded out.
    QQuickItem *overlay = itemNamed(page, QStringLiteral("loadingOverlay"));
    QVERIFY(overlay);
    QTRY_VERIFY(!overlay->isVisible());

    QTRY_VERIFY(showsText(page, QStringLiteral("共 64 条")));
    QTRY_COMPARE(itemsNamed(page, QStringLiteral("band")).size(), 30);
    QTRY_VERIFY(showsText(page, QStringLiteral("账号：值班员")));
    QTRY_VERIFY(showsText(page, QStringLiteral("实时通道已连接")));

    v.push(QStringLiteral(R"({"customer":{"id":"3","bedAlarmStatus":2},"networkStatus":"online"})"));
    QTRY_COMPARE(itemsNamed(page, QStringLiteral("band")).at(2)->property("color").value<QColor>(),
                 QColor("#ef6c00"));

    // An alarm is spoken, shown in a corner notification and reloads the feed.
    const qsizetype before = v.peer.requests.size();
    v.pushAlarm(5, QStringLiteral("住户5"), QStringLiteral("离床超时"));
    const QString sentence = alarmSentence(5, QStringLiteral("住户5"), QStringLiteral("离床超时"));
    // The notifications are drawn above every dialog, in the window's popup layer.
    QTRY_VERIFY(showsText(v.scene(), sentence));
    QTRY_COMPARE(v.speaker.said, QStringList{sentence});
    QTRY_VERIFY(std::any_of(v.peer.requests.begin() + before, v.peer.requests.end(),
                            [](const PeerRequest &r) { return r.path == "/bus/customer/getAlarm"; }));

    // A click on the notification opens the alarm modal with the sentence.
    QVERIFY(!v.controller()->alarmModalVisible());
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 1);
    v.click(v.shown(QStringLiteral("alarmNotification")).first());
    QTRY_VERIFY(v.controller()->alarmModalVisible());
    QCOMPARE(v.controller()->alarmModalMessage(), sentence);
    QTRY_COMPARE(v.shown(QStringLiteral("alarmModalText")).size(), 1);
    QCOMPARE(v.shown(QStringLiteral("alarmModalText")).first()->property("text").toString(), sentence);

    // Alarms one after another are spoken in the order they came, each once.
    v.pushAlarm(6, QStringLiteral("住户6"), QStringLiteral("心率过高"));
    v.pushAlarm(7, QStringLiteral("住户7"), QStringLiteral("呼吸过低"));
    QTRY_COMPARE(v.speaker.said.size(), 3);
    QCOMPARE(v.speaker.said,
             (QStringList{sentence, alarmSentence(6, QStringLiteral("住户6"), QStringLiteral("心率过高")),
                          alarmSentence(7, QStringLiteral("住户7"), QStringLiteral("呼吸过低"))}));

    // The live channel going down is shown at once.
    for (QWebSocket *s : std::as_const(v.live.subscribers))
        s->close();
    QTRY_VERIFY(!showsText(page, QStringLiteral("实时通道已连接")));
}

// Every sign-out reloads the interface; a speech engine per load would start a thread each time and
// leave one behind whenever the speech daemon is slow to let go.
void TestBoardPage::reloadsShareOneSpeechEngine()
{
    ServicePeer peer;
    peer.handler = [](const PeerRequest &r) {
        if (r.path == "/rest/system/user/me")
            return ServicePeer::ok(QJsonObject{{"userId", 1},
                                               {"nickname", "值班员"},
                                               {"photo", ""},
                                               {"roles", QJsonArray{"ROLE_ADMIN"}},
                                               {"permissions", QJsonArray{}}});
        return ServicePeer::ok(QJsonObject{{"records", QJsonArray{}}, {"total", 0}});
    };
    InterfaceFixture ui;
    ui.setServer(peer.base());
    ui.setToken(QStringLiteral("token-1"));

    // The process's speech output, as the host's owner makes it: once, on first use.
    std::unique_ptr<TextToSpeechSpeaker> speaker;
    int asked = 0;
    ui.setSpeaker([&]() -> Speaker * {
        ++asked;
        if (!speaker)
            speaker = std::make_unique<TextToSpeechSpeaker>();
        return speaker.get();
    });
    QVERIFY(ui.start());
    const auto board = [&ui]() -> QObject * {
        return ui.root() ? ui.root()->findChild<QObject *>(QStringLiteral("boardController")) : nullptr;
    };
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };

    QTRY_VERIFY(board());
    QTRY_COMPARE(asked, 1);
    // The engine thread is counted from here on; a busy machine can take a while to start it. An
    // engine that never starts has no thread to keep or leak, so there is nothing to observe.
    if (!QTest::qWaitFor([&] { return speaker->isReady(); }, 60000))
        QSKIP("the speech engine did not start within 60 s (speech daemon not answering)");
    QVERIFY(ui.host()->reload());
    QTRY_VERIFY(board());
    QTRY_COMPARE(asked, 2);
    const auto afterOne = threads();
    for (int i = 0; i < 9; ++i) {
        QVERIFY(ui.host()->reload());
        QTRY_VERIFY(board());
    }
    // Every load asked for the process's speech output; none made an engine of its own.
    QTRY_COMPARE(asked, 11);
    QVERIFY(speaker->isReady());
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
    v.records[0] =
        QJsonObject{{"id", 1}, {"name", name}, {"roomCode", "101"}, {"bedCode", "1"}, {"bedAlarmStatus", 0}};
    v.feed.append(QJsonObject{{"roomCode", "101"},
                              {"bedCode", "1"},
                              {"customerName", name},
                              {"content", message},
                              {"createTime", "2024-05-01 08:00:00"}});
    v.start();
    if (QTest::currentTestFailed())
        return;
    v.controller()->setAlarmPanelVisible(true);
    Notifier *notifier = v.ui.context()->notifier();

    v.pushAlarm(1, name, message);
    const QString sentence = alarmSentence(1, name, message);
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 1);
    v.click(v.shown(QStringLiteral("alarmNotification")).first());
    QTRY_VERIFY(v.controller()->alarmModalVisible());
    notifier->warning(message);
    notifier->notify(Notifier::Warning, message, name, 30000);
    v.controller()->confirmDelete(0);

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
        const auto it = std::find_if(items.begin(), items.end(), [&](QQuickItem *item) {
            return item->property("text").toString() == place.text;
        });
        QVERIFY2(it != items.end(),
                 qPrintable(QStringLiteral("%1 does not show %2").arg(place.objectName, place.text)));
        QVERIFY2((*it)->property("textFormat").toInt() == 0 /* Text.PlainText */, place.objectName);
    }
    QTest::qWait(200); // an image load the markup would start is sent within a frame or two
    for (const PeerRequest &r : v.peer.requests)
        QVERIFY2(!r.path.contains("img.png"), "an image named in a service text was fetched");
}

// The corner notifications stay above every dialog and its dimmed layer: a click on one opens the
// alarm modal (a click on another replaces its text) and the pointer pauses them, whatever is open.
void TestBoardPage::notificationsStayAboveDialogs()
{
    LiveBoardView v;
    v.start();
    if (QTest::currentTestFailed())
        return;
    // Wide enough for the boxes to leave the notifications' column alone: at narrower sizes the
    // notifications keep clear of the boxes' buttons (dialogButtonsStayClearOfNotifications).
    v.ui.window()->resize(1280, 1000);
    QTRY_COMPARE(v.scene()->width(), 1280.0);
    Notifier *notifier = v.ui.context()->notifier();
    QSignalSpy activated(notifier, &Notifier::notificationActivated);
    AlarmNotificationModel *notes = v.controller()->notifications();
    const auto hovered = [notes](int row) {
        return notes->index(row).data(AlarmNotificationModel::HoveredRole).toBool();
    };

    v.pushAlarm(1, QStringLiteral("住户1"), QStringLiteral("离床超时"));
    v.pushAlarm(2, QStringLiteral("住户2"), QStringLiteral("心率过高"));
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 2);

    // A dialog of the board (the sign-out box), then a confirmation box on top of it.
    QObject *logoutBox = v.controller()->parent()->findChild<QObject *>(QStringLiteral("logoutConfirm"));
    QVERIFY(logoutBox);
    QMetaObject::invokeMethod(logoutBox, "open");
    QTRY_VERIFY(logoutBox->property("opened").toBool());
    QSignalSpy confirm(notifier, &Notifier::confirmRequested);
    v.controller()->confirmDelete(0);
    QTRY_VERIFY(!v.shown(QStringLiteral("messageText")).isEmpty());
    // Its opening transition is over.
    QTRY_VERIFY(popupOpened(v.shown(QStringLiteral("messageText")).first()));
    const int boxId = confirm.first().at(0).toInt();

    v.click(v.shown(QStringLiteral("alarmNotification")).at(0));
    QTRY_VERIFY(v.controller()->alarmModalVisible());
    QCOMPARE(v.controller()->alarmModalMessage(),
             alarmSentence(1, QStringLiteral("住户1"), QStringLiteral("离床超时")));
    QTRY_COMPARE(v.shown(QStringLiteral("alarmModalText")).value(0)
                     ? v.shown(QStringLiteral("alarmModalText")).first()->property("text").toString()
                     : QString(),
                 alarmSentence(1, QStringLiteral("住户1"), QStringLiteral("离床超时")));
    // Its opening transition is over.
    QTRY_VERIFY(popupOpened(v.shown(QStringLiteral("alarmModalText")).first()));

    // Over the open modal: the second notification replaces its text, and the modal stays. The
    // notes have moved clear of the modal's buttons; both are still drawn.
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 2);
    QVERIFY(waitForFrame(v.ui.window()));
    v.click(v.shown(QStringLiteral("alarmNotification")).at(1));
    QTRY_COMPARE(v.controller()->alarmModalMessage(),
                 alarmSentence(2, QStringLiteral("住户2"), QStringLiteral("心率过高")));
    QVERIFY(v.controller()->alarmModalVisible());
    QTRY_COMPARE(v.shown(QStringLiteral("alarmModalText")).first()->property("text").toString(),
                 alarmSentence(2, QStringLiteral("住户2"), QStringLiteral("心率过高")));

    // The pointer pauses each notification it rests on.
    v.hover(v.shown(QStringLiteral("alarmNotification")).at(0));
    QTRY_VERIFY(hovered(0));
    QVERIFY(!hovered(1));
    v.hover(v.shown(QStringLiteral("alarmNotification")).at(1));
    QTRY_VERIFY(hovered(1));
    QTRY_VERIFY(!hovered(0));
    QTest::mouseMove(v.ui.window(), QPoint(5, 5));
    QTRY_VERIFY(!hovered(1));

    // Nothing underneath took those clicks: every box is still open.
    QVERIFY(v.controller()->alarmModalVisible());
    QVERIFY(notifier->isPending(boxId));
    QVERIFY(logoutBox->property("opened").toBool());
    QCOMPARE(notes->count(), 2);

    // The close marks work over the boxes too; then the interface's own corner notices, same place.
    for (int i = 0; i < 2; ++i)
        v.click(itemsNamed(v.shown(QStringLiteral("alarmNotification")).first(), QStringLiteral("closeMark"))
                    .first());
    QTRY_COMPARE(notes->count(), 0);
    notifier->notify(Notifier::Warning, QStringLiteral("系统通知"), QStringLiteral("正文"), 30000);
    QTRY_COMPARE(v.shown(QStringLiteral("notification")).size(), 1);
    QQuickItem *notice = v.shown(QStringLiteral("notification")).first();
    // It slides in from the right as it fades in, both in one animation: faded in is in place, and
    // only then does the pointer go to it.
    QTRY_COMPARE(notice->opacity(), 1.0);
    v.hover(notice);
    QTRY_VERIFY(notice->property("paused").toBool());
    v.click(notice);
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated.first().at(0).toString(), "系统通知");
    QTest::mouseMove(v.ui.window(), QPoint(5, 5));
    QTRY_VERIFY(!notice->property("paused").toBool());
    QVERIFY(v.controller()->alarmModalVisible());
    QVERIFY(notifier->isPending(boxId));
    QVERIFY(logoutBox->property("opened").toBool());
}

// While the program is locked an alarm still reaches the operator: its notification shows above the
// lock, the modal opens above it with the sentence, "我知道了" closes it back to the lock, and the lock
// then lets itself be pushed up as before.
void TestBoardPage::alarmClickedWhileLockedIsReadable()
{
    LiveBoardView v;
    v.start();
    if (QTest::currentTestFailed())
        return;
    QQuickWindow *window = v.ui.window();
    window->resize(800, 600);
    ThemeConfigStore *theme = v.ui.context()->stores()->themeConfig();
    QVERIFY(theme->setField(QStringLiteral("lockScreenTime"), 1));
    QVERIFY(theme->setField(QStringLiteral("isLockScreen"), true));
    QQuickItem *lock = nullptr;
    QTRY_VERIFY((lock = itemNamed(v.scene(), QStringLiteral("lockScreen"))) && lock->isVisible());

    v.pushAlarm(1, QStringLiteral("住户1"), QStringLiteral("离床超时"));
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 1);
    QQuickItem *note = v.shown(QStringLiteral("alarmNotification")).first();
    QTRY_COMPARE(note->opacity(), 1.0);
    QVERIFY(waitForFrame(window));
    v.click(note);
    QTRY_VERIFY(v.controller()->alarmModalVisible());
    QTRY_VERIFY(!v.shown(QStringLiteral("alarmModalText")).isEmpty() &&
                popupOpened(v.shown(QStringLiteral("alarmModalText")).first()));
    QQuickItem *text = v.shown(QStringLiteral("alarmModalText")).first();
    QCOMPARE(text->property("text").toString(),
             alarmSentence(1, QStringLiteral("住户1"), QStringLiteral("离床超时")));
    QVERIFY2(drawnAbove(text, lock), "the alarm modal is hidden behind the lock");
    // A screen reader reads the sentence whole, not only the title and the button.
    QQuickItem *body = itemNamed(v.scene(), QStringLiteral("alarmModalPieces"))->parentItem();
    QAccessibleInterface *readOut = QAccessible::queryAccessibleInterface(body);
    QVERIFY(readOut);
    QCOMPARE(readOut->text(QAccessible::Name),
             alarmSentence(1, QStringLiteral("住户1"), QStringLiteral("离床超时")));
    QPointer<QObject> modal = popupOf(text);
    QVERIFY(modal);

    // "我知道了", pressed where it is drawn.
    const auto buttons = buttonsWhere(v.scene(), [](QQuickItem *b) {
        return b->property("text").toString() == QStringLiteral("我知道了");
    });
    QCOMPARE(buttons.size(), 1);
    v.click(buttons.first());
    QTRY_VERIFY(!v.controller()->alarmModalVisible());
    QVERIFY(lock->isVisible());
    QTRY_VERIFY(!modal->property("visible").toBool()); // its closing transition is over

    // Nothing left over blocks the unlock: the cover follows the pointer up to the panel.
    QVERIFY(waitForFrame(window));
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(200, 550));
    for (int i = 1; i <= 20; ++i)
        QTest::mouseMove(window, QPoint(200, 550 - 25 * i));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(200, 50));
    QQuickItem *panel = itemNamed(v.scene(), QStringLiteral("lockPanel"));
    QTRY_VERIFY2(panel && panel->isVisible(), "the lock could not be pushed up after the alarm modal");
}

// At the smallest window with five alarms, no notification lies over a button of the alarm modal or
// of the expired-session alert: each of their buttons, pressed where it is drawn, closes its box.
void TestBoardPage::dialogButtonsStayClearOfNotifications()
{
    LiveBoardView v;
    v.start();
    if (QTest::currentTestFailed())
        return;
    QQuickWindow *window = v.ui.window();
    window->resize(800, 600);
    QTRY_COMPARE(v.scene()->width(), 800.0);
    for (int i = 1; i <= 4; ++i)
        v.pushAlarm(i, QStringLiteral("住户%1").arg(i), QStringLiteral("离床超时"));
    v.pushAlarm(1, QStringLiteral("住户1"), QStringLiteral("心率过高"));
    QTRY_COMPARE(v.controller()->notifications()->count(), 5);

    // What the notifications cover, and the buttons of the box that @p inside is drawn in.
    const auto notes = [&v] {
        QList<QRectF> out;
        for (const char *name : {"alarmNotification", "alarmNotificationsMore", "unacknowledgedCount"})
            for (QQuickItem *item : v.shown(QLatin1String(name)))
                out << item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return out;
    };
    const auto buttonsOf = [&v](QObject *popup) {
        return buttonsWhere(v.scene(), [popup](QQuickItem *b) { return popupOf(b) == popup; });
    };
    const auto pressEachButton = [&](const std::function<QObject *()> &open, const char *what) {
        QObject *popup = open();
        QVERIFY2(popup, what);
        const int count = int(buttonsOf(popup).size());
        QVERIFY2(count >= 2, what); // its close mark and its footer's button
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                popup = open();
            QVERIFY(waitForFrame(window));
            QQuickItem *button = buttonsOf(popup).at(i);
            const QRectF rect = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            for (const QRectF &note : notes())
                QVERIFY2(!note.intersects(rect),
                         qPrintable(QStringLiteral("%1: a notification covers the button %2")
                                        .arg(QLatin1String(what), button->property("text").toString())));
            QPointer<QObject> box = popup;
            v.click(button);
            // A message box goes away with its answer; a dialog only closes.
            QTRY_VERIFY2(!box || !box->property("visible").toBool(), what);
        }
    };

    // The notes close up with a short animation when one goes: clicked once they stand still, as an
    // operator's pointer would find them.
    const auto settledFirstNote = [&]() -> QQuickItem * {
        qreal lastY = -1;
        QQuickItem *note = nullptr;
        const bool settled = QTest::qWaitFor([&] {
            const auto notes = v.shown(QStringLiteral("alarmNotification"));
            note = notes.isEmpty() ? nullptr : notes.first();
            const qreal y = note ? note->mapToScene(QPointF(0, 0)).y() : -1;
            const bool still = note && y == lastY;
            lastY = y;
            return still && waitForFrame(window);
        });
        return settled ? note : nullptr;
    };
    pressEachButton(
        [&]() -> QObject * {
            QQuickItem *note = settledFirstNote();
            if (!note)
                return nullptr;
            v.click(note);
            if (!QTest::qWaitFor([&] {
                    const auto texts = v.shown(QStringLiteral("alarmModalText"));
                    return !texts.isEmpty() && popupOpened(texts.first());
                }))
                return nullptr;
            return popupOf(v.shown(QStringLiteral("alarmModalText")).first());
        },
        "the alarm modal");
    // Each closing acknowledged the alarm shown, whose notification went with it; the others stay.
    QCOMPARE(v.controller()->notifications()->count(), 3);
    QCOMPARE(v.controller()->unacknowledged()->count(), 3);

    Notifier *notifier = v.ui.context()->notifier();
    pressEachButton(
        [&]() -> QObject * {
            notifier->alert(QStringLiteral("提示"), QStringLiteral("您已被登出，请重新登录！"));
            if (!QTest::qWaitFor([&] {
                    const auto texts = v.shown(QStringLiteral("messageText"));
                    return !texts.isEmpty() && popupOpened(texts.first());
                }))
                return nullptr;
            return popupOf(v.shown(QStringLiteral("messageText")).first());
        },
        "the expired-session alert");
}

// A service that does not answer keeps the list loading for up to a minute: the loading veil covers
// the cards, not the header, and the account menu's "退出登录" opens its confirmation meanwhile.
void TestBoardPage::signOutStaysInReachWhileTheListLoads()
{
    LiveBoardView v;
    v.start();
    if (QTest::currentTestFailed())
        return;
    v.peer.holdReplies();
    v.controller()->search();
    QQuickItem *overlay = v.ui.item(QStringLiteral("loadingOverlay"));
    QVERIFY(overlay);
    QTRY_VERIFY(overlay->isVisible() && overlay->opacity() == 1.0);
    QVERIFY(waitForFrame(v.ui.window()));
    v.click(v.shown(QStringLiteral("accountButton")).first());
    QTRY_VERIFY(!v.shown(QStringLiteral("logoutMenuItem")).isEmpty());
    QVERIFY(waitForFrame(v.ui.window()));
    v.click(v.shown(QStringLiteral("logoutMenuItem")).first());
    QTRY_VERIFY(!v.shown(QStringLiteral("logoutConfirmButton")).isEmpty() &&
                popupOpened(v.shown(QStringLiteral("logoutConfirmButton")).first()));
    QVERIFY(v.controller()->loading());
    v.peer.holdReplies(false);
}

void TestBoardPage::unacknowledgedAlarmsCountAndList_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

// The count of unacknowledged alarms in the header and at the top of the notes; its list, newest
// first, acknowledged one by one or all at once, each press where it is drawn.
void TestBoardPage::unacknowledgedAlarmsCountAndList()
{
    QFETCH(QSize, size);
    LiveBoardView v;
    v.start();
    if (QTest::currentTestFailed())
        return;
    QQuickWindow *window = v.ui.window();
    window->resize(size);
    QTRY_COMPARE(v.scene()->size(), QSizeF(size));
    for (int i = 1; i <= 3; ++i)
        v.pushAlarm(i, QStringLiteral("住户%1").arg(i), QStringLiteral("离床超时"));
    QTRY_COMPARE(v.controller()->unacknowledged()->count(), 3);
    QTRY_VERIFY(!v.shown(QStringLiteral("unacknowledgedButton")).isEmpty());
    QCOMPARE(v.shown(QStringLiteral("unacknowledgedButton")).first()->property("text").toString(),
             QStringLiteral("未确认报警 3"));
    QTRY_VERIFY(!v.shown(QStringLiteral("unacknowledgedCount")).isEmpty());

    QQuickItem *count = v.shown(QStringLiteral("unacknowledgedCount")).first();
    QTRY_COMPARE(count->opacity(), 1.0);
    QVERIFY(waitForFrame(window));
    v.click(count);
    QTRY_VERIFY(!v.shown(QStringLiteral("unacknowledgedSentence")).isEmpty() &&
                popupOpened(v.shown(QStringLiteral("unacknowledgedSentence")).first()));
    QStringList sentences;
    for (QQuickItem *item : v.shown(QStringLiteral("unacknowledgedSentence")))
        sentences << item->property("text").toString();
    QCOMPARE(sentences, QStringList({alarmSentence(3, QStringLiteral("住户3"), QStringLiteral("离床超时")),
                                     alarmSentence(2, QStringLiteral("住户2"), QStringLiteral("离床超时")),
                                     alarmSentence(1, QStringLiteral("住户1"), QStringLiteral("离床超时"))}));
    QVERIFY(waitForFrame(window));

    // One, with a double click: the rows close up under the pointer, and the second press must not
    // acknowledge the next alarm unseen. It leaves the list, the count and the notes.
    QQuickItem *first = v.shown(QStringLiteral("acknowledgeOne")).first();
    const QPoint at = v.centreOf(first);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    QTRY_COMPARE(v.controller()->unacknowledged()->count(), 2);
    QTRY_COMPARE(v.controller()->notifications()->count(), 2);
    QTRY_COMPARE(v.shown(QStringLiteral("unacknowledgedButton")).first()->property("text").toString(),
                 QStringLiteral("未确认报警 2"));

    // All: the list closes, the count goes.
    QVERIFY(waitForFrame(window));
    v.click(v.shown(QStringLiteral("acknowledgeAll")).first());
    QTRY_COMPARE(v.controller()->unacknowledged()->count(), 0);
    QTRY_VERIFY(v.shown(QStringLiteral("unacknowledgedSentence")).isEmpty());
    QTRY_VERIFY(v.shown(QStringLiteral("unacknowledgedButton")).isEmpty());
    QTRY_VERIFY(v.shown(QStringLiteral("unacknowledgedCount")).isEmpty());
    QCOMPARE(v.controller()->notifications()->count(), 0);
}

// An alarm whose message is a megabyte: the interface thread never stops for long while it is
// announced, its notification clicked and the modal opened with the whole text.
void TestBoardPage::longAlarmKeepsTheWindowResponsive()
{
    LiveBoardView v;
    const QString chunk = QStringLiteral("心率过高 heart rate high ");
    const QString message = chunk.repeated(1024 * 1024 / chunk.toUtf8().size());
    v.start();
    if (QTest::currentTestFailed())
        return;
    v.controller()->setAlarmPanelVisible(true);
    // One ordinary alarm first, through notification and modal: what the first alarm of a board
    // builds (its popup, delegates, glyphs) is not what is measured here.
    v.pushAlarm(2, QStringLiteral("住户2"), chunk);
    QTRY_COMPARE(v.shown(QStringLiteral("alarmNotification")).size(), 1);
    QObject *stack = popupOf(v.shown(QStringLiteral("alarmNotification")).first());
    QVERIFY(stack);
    QTRY_VERIFY(stack->property("opened").toBool()); // in place before it is clicked
    v.click(v.shown(QStringLiteral("alarmNotification")).first());
    QTRY_VERIFY(!v.shown(QStringLiteral("alarmModalText")).isEmpty());
    QTRY_VERIFY(popupOpened(v.shown(QStringLiteral("alarmModalText")).first()));
    v.controller()->closeAlarmModal();
    v.controller()->notifications()->close(
        v.controller()->notifications()->index(0).data(AlarmNotificationModel::IdRole).toInt());
    QTRY_VERIFY(v.shown(QStringLiteral("alarmNotification")).isEmpty());
    QTRY_VERIFY(!stack->property("visible").toBool()); // the notifications' layer has closed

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
    QVERIFY(v.speaker.said.last().size() <= 500 + 1); // 500 characters and the ellipsis
    QTRY_VERIFY(stack->property("opened").toBool());  // in place before it is clicked
    v.click(v.shown(QStringLiteral("alarmNotification")).first());
    QTRY_VERIFY_WITH_TIMEOUT(v.controller()->alarmModalVisible(), 60000);
    QCOMPARE(v.controller()->alarmModalMessage(), alarmSentence(1, QStringLiteral("住户1"), message));
    QTRY_VERIFY_WITH_TIMEOUT(!v.shown(QStringLiteral("alarmModalText")).isEmpty(), 60000);
    // A few frames of the opened modal and the notification on screen.
    QTRY_VERIFY_WITH_TIMEOUT(popupOpened(v.shown(QStringLiteral("alarmModalText")).first()), 60000);
    for (int i = 0; i < 3; ++i)
        QVERIFY(waitForFrame(v.ui.window()));
    ticker.stop();
    // The fault this guards against froze the window for minutes; a busy test machine stays far below.
    QVERIFY2(longest < 200,
             qPrintable(QStringLiteral("the interface thread stopped for %1 ms").arg(longest)));
}

// More alarms than the window has room for: as many notifications as fit, and one entry for the
// rest that opens the modal with their sentences.
void TestBoardPage::floodCollapsesIntoOneEntry()
{
    constexpr int Burst = 40;
    LiveBoardView v;
    v.start();
    if (QTest::currentTestFailed())
        return;
    for (int i = 1; i <= Burst; ++i)
        v.pushAlarm(i, QStringLiteral("住户%1").arg(i), QStringLiteral("报警%1").arg(i));
    AlarmNotificationModel *notes = v.controller()->notifications();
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
    QVERIFY(more->mapToScene(QPointF(0, more->height())).y() <= v.ui.window()->height());

    v.click(more);
    QTRY_VERIFY(v.controller()->alarmModalVisible());
    QStringList waiting;
    for (int i = room + 1; i <= Burst; ++i)
        waiting << alarmSentence(i, QStringLiteral("住户%1").arg(i), QStringLiteral("报警%1").arg(i));
    QCOMPARE(v.controller()->alarmModalMessage(), waiting.join(QLatin1Char('\n')));
    QTRY_VERIFY(showsText(v.scene(), waiting.first()));
}

// Readings at about 300 a second flip cards in and out of bed while the window is resized between
// its smallest and a full-HD size and the alarm feed is toggled from its bell. The board must come
// through alive and still showing what the channel sends.
void TestBoardPage::survivesResizesAndFeedTogglesUnderReadings()
{
    LiveBoard board;
    board.records = LiveBoard::residents(30);
    board.total = 64;
    board.start();
    if (QTest::currentTestFailed())
        return;

    int sent = 0;
    QTimer stream;
    stream.setInterval(10);
    connect(&stream, &QTimer::timeout, this, [&] {
        for (int i = 0; i < 3; ++i, ++sent) {
            static const int beds[] = {0, 0, 1, 0, 2};
            board.push(reading(1 + sent % 30, beds[sent % 5], 60 + sent % 50));
        }
    });
    stream.start();

    QQuickItem *bell = childNamed(board.page(), "alarmToggle");
    QVERIFY(bell);
    const QList<QSize> sizes{{1920, 1080}, {800, 600},   {1366, 768}, {1920, 1080}, {1024, 768},
                             {800, 600},   {1920, 1080}, {1200, 700}, {800, 600},   {1920, 1080}};
    bool feed = board.controller()->alarmPanelVisible();
    for (const QSize &size : sizes) {
        board.resize(size.width(), size.height());
        QTest::qWait(60); // readings stream in at the new size
        for (int toggle = 0; toggle < 3; ++toggle) {
            board.click(bell);
            feed = !feed;
            QTRY_COMPARE(board.controller()->alarmPanelVisible(), feed);
            QTest::qWait(25); // and between the toggles
        }
    }
    stream.stop();
    QVERIFY2(sent > 300, qPrintable(QStringLiteral("only %1 readings were sent").arg(sent)));

    // Still the same page, still following the channel.
    QCOMPARE(board.cards().size(), 30);
    board.push(reading(7, 0, 123, 19));
    QTRY_VERIFY(showsText(board.cards().at(6), QStringLiteral("心率:123/分钟")));
    QVERIFY(showsText(board.cards().at(6), QStringLiteral("呼吸:19/分钟")));
    // Six cards a row at 1920 px: the seventh starts the second row.
    QCOMPARE(board.cards().at(6)->x(), board.cards().at(0)->x());
    QVERIFY(board.cards().at(6)->y() > board.cards().at(0)->y());
}

// A reading only changes texts, colours and visibility: every item of the card is the one it was.
void TestBoardPage::readingKeepsEveryItemOfTheCard()
{
    LiveBoard board;
    board.records = LiveBoard::residents(12);
    board.total = 12;
    board.start();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *card = board.cards().at(2);
    const QList<QQuickItem *> before = allItems(card);
    QVERIFY(before.size() > 10);
    QList<QPointer<QQuickItem>> kept(before.begin(), before.end());
    int destroyed = 0;
    for (QQuickItem *item : before)
        connect(item, &QObject::destroyed, this, [&destroyed] { ++destroyed; });
    QQuickItem *outOfBed = childNamed(card, "outOfBedFigure");
    QVERIFY(outOfBed);
    // Whatever runs on time (the figures' age, the frame's changes) runs once for the board.
    const QList<QObject *> objects = card->findChildren<QObject *>();
    QVERIFY(std::none_of(objects.begin(), objects.end(), [](QObject *o) {
        return qstrcmp(o->metaObject()->className(), "QQmlTimer") == 0 || qobject_cast<QTimer *>(o);
    }));

    const QStringList steps{
        reading(3, 0, 88), reading(3, 2, 0), reading(3, 0, 91, 22),
        QStringLiteral(R"({"customer":{"id":3,"bedAlarmStatus":1},"networkStatus":"offline"})"),
        reading(3, 0, 64)};
    const QStringList shown{"心率:88/分钟", "离床", "呼吸:22/分钟", "设备离线,离床", "心率:64/分钟"};
    for (qsizetype i = 0; i < steps.size(); ++i) {
        board.push(steps.at(i));
        QTRY_VERIFY2(showsText(card, shown.at(i)), qPrintable(shown.at(i)));
        // A screen reader reads the same after the card's name.
        QAccessibleInterface *readOut = QAccessible::queryAccessibleInterface(card);
        QVERIFY(readOut);
        QCOMPARE(readOut->text(QAccessible::Name), QStringLiteral("住户3"));
        QVERIFY2(readOut->text(QAccessible::Description).contains(shown.at(i)),
                 qPrintable(readOut->text(QAccessible::Description)));
        if (i == 1)
            QVERIFY(outOfBed->isVisible());
    }
    // Whatever the readings released is deleted now: a frame's polish and then the deferred deletions.
    QVERIFY(waitForFrame(board.window()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(destroyed, 0);
    QVERIFY(std::all_of(kept.begin(), kept.end(), [](const QPointer<QQuickItem> &p) { return !p.isNull(); }));
    QCOMPARE(allItems(card), before);
}

void TestBoardPage::cardTextsStayInTheirBoxes_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("nameElided");
    QTest::addColumn<bool>("motionWhole");

    const auto resident = [](const QString &name, const QString &room, const QString &bed) {
        return QJsonObject{
            {"id", 1},
            {"name", name},
            {"sex", 0},
            {"roomCode", room},
            {"bedCode", bed},
            {"bedAlarmStatus", 0},
            {"networkStatus", "online"},
            {"monitor", QJsonObject{{"heartRate", 70}, {"breathRate", 15}, {"motionStatus", 2}}}};
    };
    QTest::newRow("short name") << resident("王芳", "101", "3") << false << true;
    QTest::newRow("markup in the name") << resident("<b></b>&amp;三", "101", "3") << false << true;
    // The place is kept whole first; the motion text shares what is left with the name.
    QTest::newRow("long room and bed") << resident("欧阳娜娜", "12086", "128") << false << false;
    QTest::newRow("16K name") << resident(QString(16384, QChar(0x5F20)), "1208", "12") << true << true;
    QTest::newRow("long latin name") << resident(QString(300, QLatin1Char('W')), "1208", "12") << true
                                     << true;
}

// At 1920 px with the feed open the cards are at their narrowest (six a row in 80 % of the width).
void TestBoardPage::cardTextsStayInTheirBoxes()
{
    QFETCH(QJsonObject, record);
    LiveBoard board;
    board.records = LiveBoard::residents(12);
    board.records.replace(0, record);
    board.total = 12;
    board.start();
    if (QTest::currentTestFailed())
        return;
    board.resize(1920, 1080);
    board.click(childNamed(board.page(), "alarmToggle"));
    QTRY_VERIFY(board.controller()->alarmPanelVisible());
    QTRY_VERIFY(board.cards().at(0)->width() < 250);

    QQuickItem *card = board.cards().at(0);
    QQuickItem *name = childNamed(card, "cardName");
    QQuickItem *sex = childNamed(card, "cardSex");
    QQuickItem *motion = childNamed(card, "cardMotion");
    QQuickItem *place = childNamed(card, "cardPlace");
    QVERIFY(name && sex && motion && place);
    // Shown as the service sent it, never as markup: a name longer than any card is cut before it
    // is laid out (a page of such names would hold the window for seconds).
    QCOMPARE(name->property("text").toString(), AlarmText::field(record.value("name").toString()));
    QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(sex->property("text").toString(), QStringLiteral("(男)"));
    QVERIFY(motion->isVisible());
    QCOMPARE(motion->property("text").toString(), QStringLiteral("设备学习中"));
    // Room and bed are shown whole.
    QCOMPARE(place->property("text").toString(), AlarmText::field(record.value("roomCode").toString()) + '(' +
                                                     AlarmText::field(record.value("bedCode").toString()) +
                                                     ')');
    QCOMPARE(place->property("truncated").toBool(), false);
    QFETCH(bool, motionWhole);
    if (motionWhole)
        QCOMPARE(motion->property("truncated").toBool(), false);
    QFETCH(bool, nameElided);
    if (nameElided)
        QVERIFY(name->property("truncated").toBool());

    // Left to right, inside the card, overlapping nothing.
    const auto left = [card](QQuickItem *i) { return i->mapToItem(card, QPointF(0, 0)).x(); };
    const auto right = [card](QQuickItem *i) { return i->mapToItem(card, QPointF(i->width(), 0)).x(); };
    QVERIFY(left(name) >= 10);
    // The name's box may be wider than what it paints once shrunk or elided; sex follows the paint.
    const qreal namePainted = std::min(name->width(), name->property("contentWidth").toReal());
    QVERIFY(left(name) + namePainted <= left(sex) + 0.5);
    QVERIFY(right(name) <= left(motion));
    QVERIFY(right(sex) <= left(motion));
    QVERIFY(right(motion) <= left(place));
    QVERIFY(right(place) <= card->width() - 10 + 0.5);
    const QList<QQuickItem *> labels = itemsNamed(card, QStringLiteral("figureLabel"));
    for (QQuickItem *label : labels)
        QVERIFY(right(label) <= card->width() + 0.5);
}

// The overlay's veil, the header's and the cards' hover shadows, 5 px between rows of cards, a
// banner of one height in both states, and the account drop-down over the banner.
void TestBoardPage::boardLayout()
{
    LiveBoard board;
    board.records = LiveBoard::residents(8);
    board.total = 8;
    board.start();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *page = board.page();

    QQuickItem *overlay = childNamed(page, "loadingOverlay");
    QVERIFY(overlay);
    QCOMPARE(overlay->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.3f));

    // 800 px: two a row.
    const QList<QQuickItem *> cards = board.cards();
    QCOMPARE(cards.at(1)->y(), cards.at(0)->y());
    QCOMPARE(cards.at(2)->y() - (cards.at(0)->y() + cards.at(0)->height()), 5.0);
    QCOMPARE(cards.at(1)->x() - (cards.at(0)->x() + cards.at(0)->width()), 15.0);

    // Hover shadows.
    QQuickItem *header = childNamed(page, "boardHeader");
    QQuickItem *headerShadow = childNamed(page, "headerShadow");
    QQuickItem *cardShadow = childNamed(cards.at(1), "cardShadow");
    QVERIFY(header && headerShadow && cardShadow);
    QVERIFY(!headerShadow->isVisible());
    QVERIFY(!cardShadow->isVisible());
    QTest::mouseMove(board.window(), header->mapToScene(QPointF(header->width() / 2, 10)).toPoint());
    QTRY_VERIFY(headerShadow->isVisible());
    QVERIFY(!cardShadow->isVisible());
    QTest::mouseMove(board.window(), cards.at(1)->mapToScene(QPointF(40, 100)).toPoint());
    QTRY_VERIFY(cardShadow->isVisible());
    QTRY_VERIFY(!headerShadow->isVisible());

    // The account drop-down draws over the banner below the header.
    QQuickItem *banner = childNamed(page, "connectionBanner");
    QQuickItem *menu = childNamed(page, "accountMenu");
    QVERIFY(banner && menu);
    QVERIFY(drawnAbove(menu, banner));

    // The pointer resting on the account button opens the menu; a click there then keeps it open
    // (it used to close it again), and the pointer leaving closes it.
    QQuickItem *account = childNamed(page, "accountButton");
    QVERIFY(account);
    board.hover(account);
    QTRY_VERIFY(menu->isVisible());
    board.click(account);
    QVERIFY(waitForFrame(board.window()));
    QVERIFY(menu->isVisible());
    board.hover(cards.at(0));
    QTRY_VERIFY(!menu->isVisible());

    // The banner keeps its height when the link goes down, so the cards stay where they are.
    const qreal height = banner->height();
    const QPointF firstCard = cards.at(0)->mapToScene(QPointF(0, 0));
    for (const QPointer<QWebSocket> &s : std::as_const(board.live.subscribers))
        if (s)
            s->close();
    QTRY_VERIFY(!board.controller()->connectionOk());
    QVERIFY(waitForFrame(board.window())); // the banner's new text is laid out
    QCOMPARE(banner->height(), height);
    QCOMPARE(cards.at(0)->mapToScene(QPointF(0, 0)), firstCard);
}

// Figures older than the threshold are greyed with the time they date from on the band; the next
// reading brings them back. The band keeps the colour of the bed state.
void TestBoardPage::staleFiguresShowTheirAge()
{
    LiveBoard board;
    board.records = LiveBoard::residents(4);
    board.total = 4;
    board.start(45);
    if (QTest::currentTestFailed())
        return;
    ResidentCardModel *model = board.controller()->cards();
    QCOMPARE(model->staleAfterSeconds(), 45);
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    model->setClock([&now] { return now; });

    QQuickItem *card = board.cards().at(1);
    QQuickItem *heart = nullptr;
    for (QQuickItem *label : itemsNamed(card, QStringLiteral("figureLabel")))
        if (label->property("text").toString().startsWith(QStringLiteral("心率")))
            heart = label;
    QVERIFY(heart);
    QQuickItem *note = childNamed(card, "cardUpdated");
    QQuickItem *band = childNamed(card, "band");
    QVERIFY(note && band);
    const QColor fresh = heart->property("color").value<QColor>();
    const QColor bandColour = band->property("color").value<QColor>();
    QVERIFY(!note->isVisible());

    now += 46 * 1000;
    model->checkStale();
    QTRY_VERIFY(note->isVisible());
    QVERIFY(note->property("text").toString().startsWith(QStringLiteral("更新于 ")));
    QCOMPARE(heart->property("color").value<QColor>(), QColor("#c0c4cc"));
    QCOMPARE(band->property("color").value<QColor>(), bandColour);

    board.push(reading(2, 0, 77));
    QTRY_VERIFY(!note->isVisible());
    QCOMPARE(heart->property("text").toString(), QStringLiteral("心率:77/分钟"));
    QCOMPARE(heart->property("color").value<QColor>(), fresh);
}

QTEST_MAIN(TestBoardPage)
#include "tst_boardpage.moc"
