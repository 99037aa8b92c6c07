// The board's own boxes as QML views, in a real engine with the kit against a loopback peer: the
// sign-out confirmation after a failed and during a running sign-out, and the delete confirmation.
// With MATTRESS_VIEW_SHOTS set to a folder, every state is also saved there as a picture.

#include "appcontext.h"
#include "boardcontroller.h"
#include "sessionstore.h"
#include "viewharness.h"
#include "viewitems.h"
#include "waitfor.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

extern void qml_register_types_Mattress_Core();
extern void qml_register_types_Mattress_Monitoring();

namespace {

/// Every answer a plain success: the board's list is empty until a case says otherwise.
PeerReply reply(const PeerRequest &)
{
    return ServicePeer::ok(QJsonValue::Null);
}

} // namespace

class TestBoardBoxes : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void logoutBoxStartsFreshAfterAFailure();
    void logoutBoxStaysWhileTheSignOutRuns();
    void deleteConfirmationWarnsAndShowsTheNameAsText();

  private:
    ViewFolder m_views;
};

void TestBoardBoxes::initTestCase()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qml_register_types_Mattress_Core();
    qml_register_types_Mattress_Monitoring();
    // The board's own boxes: the sign-out confirmation and the notifier's boxes (delete confirmation).
    QVERIFY(m_views.prepare(R"(
    property alias board: board
    property alias logoutBox: logoutBox
    BoardController {
        id: board
        client: App.client; stores: App.stores; session: App.session; account: App.account
        notifier: App.notifier; loadingScreen: App.loading; speaker: App.speaker; attention: App.attention
        staleAfterSeconds: App.staleAfterSeconds; remindUnacknowledgedMinutes: App.remindUnacknowledgedMinutes
    }
    LogoutConfirmBox { id: logoutBox; controller: board }
    AlertHost {})",
                            "import Mattress.Core\nimport Mattress.Monitoring"));
}

void TestBoardBoxes::logoutBoxStartsFreshAfterAFailure()
{
    ViewLoad load(m_views.harness(), reply);
    // The service has already dropped the session: sign-out answers 10000.
    load.peer.handler = [](const PeerRequest &r) -> PeerReply {
        if (r.path == QLatin1String("/rest/system/user/logout"))
            return PeerReply(ServicePeer::envelope(10000, "登录已过期"));
        else
            return reply(r);
    };
    QVERIFY2(load.show(QSize(800, 600)), qPrintable(load.error));
    QSignalSpy reloads(load.context(), &AppContext::reloadRequested);
    auto *board = load.child("board");
    QObject *box = load.child("logoutBox");
    const QString logoutPath = QStringLiteral("/rest/system/user/logout");

    QMetaObject::invokeMethod(box, "open");
    QTRY_VERIFY(box->property("opened").toBool());
    QQuickItem *confirm = load.item(QStringLiteral("logoutConfirmButton"));
    QVERIFY(confirm);
    QCOMPARE(confirm->property("text").toString(), QStringLiteral("确定"));
    load.click(confirm);
    QTRY_COMPARE(load.requestsTo(logoutPath), 1);
    // The attempt has ended: signed out here all the same, and the box no longer busy.
    QTRY_VERIFY(!board->property("logoutBusy").toBool());
    QVERIFY(!load.load.session()->token());
    QTRY_VERIFY(reloads.size() >= 1);
    if (QQuickItem *cancel = load.item(QStringLiteral("logoutCancelButton")))
        load.click(cancel);
    QTRY_VERIFY(!box->property("visible").toBool());

    QMetaObject::invokeMethod(box, "open");
    QTRY_VERIFY(box->property("opened").toBool());
    confirm = load.item(QStringLiteral("logoutConfirmButton"));
    QVERIFY(confirm);
    QCOMPARE(confirm->property("busy").toBool(), false);
    QCOMPARE(confirm->property("text").toString(), QStringLiteral("确定"));
    load.click(confirm);
    QTRY_COMPARE(load.requestsTo(logoutPath), 2);
}

// Once sent, the sign-out lands whatever the box does: neither Escape nor "取消" takes the box away
// while it runs, so the reload that follows never comes unannounced.
void TestBoardBoxes::logoutBoxStaysWhileTheSignOutRuns()
{
    ViewLoad load(m_views.harness(), reply);
    QVERIFY2(load.show(QSize(800, 600)), qPrintable(load.error));
    auto *board = load.child("board");
    QObject *box = load.child("logoutBox");
    QMetaObject::invokeMethod(box, "open");
    QTRY_VERIFY(box->property("opened").toBool());
    load.peer.holdReplies();
    load.click(load.item(QStringLiteral("logoutConfirmButton")));
    QTRY_COMPARE(load.peer.heldCount(), 1);
    QVERIFY(board->property("logoutBusy").toBool());
    QQuickItem *confirm = load.item(QStringLiteral("logoutConfirmButton"));
    QCOMPARE(confirm->property("text").toString(), QStringLiteral("退出中"));

    QTest::keyClick(load.window, Qt::Key_Escape);
    QQuickItem *cancel = load.item(QStringLiteral("logoutCancelButton"));
    QVERIFY(cancel);
    QVERIFY(!cancel->isEnabled());
    load.click(cancel);
    QVERIFY(waitForFrame(load.window));
    QVERIFY(box->property("visible").toBool());
    QCOMPARE(confirm->property("text").toString(), QStringLiteral("退出中"));

    // The sign-out ends: the box goes with it.
    load.peer.release(0);
    QTRY_VERIFY(!board->property("logoutBusy").toBool());
    QTRY_VERIFY(!box->property("visible").toBool());
}

void TestBoardBoxes::deleteConfirmationWarnsAndShowsTheNameAsText()
{
    ViewLoad load(m_views.harness(), reply);
    const QString name = QStringLiteral("<b>x</b><img src=\"a.png\">");
    load.peer.handler = [name](const PeerRequest &r) -> PeerReply {
        if (r.path == QLatin1String("/bus/customer") && r.method == "GET")
            return PeerReply(ServicePeer::ok(
                QJsonObject{{"records", QJsonArray{QJsonObject{{"id", 9}, {"name", name}}}}, {"total", 1}}));
        else
            return reply(r);
    };
    QVERIFY2(load.show(QSize(800, 600)), qPrintable(load.error));
    auto *board = qobject_cast<BoardController *>(load.child("board"));
    QVERIFY(board);
    QTRY_COMPARE(board->property("total").toInt(), 1);
    QMetaObject::invokeMethod(board, "confirmDelete", Q_ARG(int, 0));
    QQuickItem *text = nullptr;
    QTRY_VERIFY((text = load.item(QStringLiteral("messageText"))));
    QCOMPARE(text->property("text").toString(),
             QStringLiteral("确定删除【") + name + QStringLiteral("】吗?"));
    QCOMPARE(text->property("textFormat").toInt(), 0); // Text.PlainText
    QQuickItem *icon = load.item(QStringLiteral("messageIcon"));
    QVERIFY(icon);
    QCOMPARE(icon->property("name").toString(), QStringLiteral("WarningFilled"));
    shot(load.window, QStringLiteral("delete-confirmation"));
}

QTEST_MAIN(TestBoardBoxes)
#include "tst_boardboxes.moc"
