// The resident editor, the two reports and the change-password screen as QML views: each loads in a
// real engine with the kit, opens against a loopback peer and shows what its controller holds.
// With MATTRESS_VIEW_SHOTS set to a folder, every state is also saved there as a picture.

#include "../common/viewitems.h"
#include "appcontext.h"
#include "boardcontroller.h"
#include "editorcontroller.h"
#include "localstore.h"
#include "notifier.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "sleepreportcontroller.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "vitaltrendcontroller.h"
#include "waitfor.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

extern void qml_register_types_Mattress_Core();
extern void qml_register_types_Mattress_Kit();
extern void qml_register_types_Mattress_Monitoring();
extern void qml_register_types_Mattress_Reports();
extern void qml_register_types_Mattress_Password();

namespace {

QJsonObject sampleReply(const QString &path)
{
    if (path.endsWith(QLatin1String("getSleep05Data"))) {
        QJsonArray sessions;
        for (int i = 0; i < 3; ++i)
            sessions.append(
                QJsonObject{{QStringLiteral("id"), 100 + i},
                            {QStringLiteral("startTime"), QStringLiteral("2025-03-1%1 22:0%1:00").arg(3 + i)},
                            {QStringLiteral("endTime"), QStringLiteral("2025-03-1%1 06:3%1:00").arg(4 + i)},
                            {QStringLiteral("score"), 92 - 15 * i},
                            {QStringLiteral("smzsc"), 475},
                            {QStringLiteral("tdcs"), 23},
                            {QStringLiteral("qysc"), 12},
                            {QStringLiteral("zcqxsc"), 35},
                            {QStringLiteral("qdsmsc"), 190},
                            {QStringLiteral("zdsmsc"), 150},
                            {QStringLiteral("sdsmsc"), 100}});
        return ServicePeer::ok(sessions);
    }
    if (path.endsWith(QLatin1String("getSleep04Data"))) {
        QJsonArray t, x, h;
        for (int i = 0; i < 24; ++i) {
            t.append(QStringLiteral("03-15 %1:00").arg(i, 2, 10, QLatin1Char('0')));
            x.append(60 + (i * 7) % 25);
            h.append(14 + (i * 3) % 8);
        }
        return ServicePeer::ok(
            QJsonObject{{QStringLiteral("time"), t}, {QStringLiteral("xl"), x}, {QStringLiteral("hx"), h}});
    }
    if (path.startsWith(QLatin1String("/bus/customer/"))) {
        QJsonObject r = EditorController::defaultRecord();
        r.insert(QStringLiteral("id"), 41);
        r.insert(QStringLiteral("name"), QStringLiteral("王秀英"));
        r.insert(QStringLiteral("deviceCode"), QStringLiteral("DEV-41"));
        r.insert(QStringLiteral("roomCode"), QStringLiteral("301"));
        r.insert(QStringLiteral("bedCode"), QStringLiteral("2"));
        r.insert(QStringLiteral("birthday"), QStringLiteral("1940-05-01"));
        r.insert(QStringLiteral("sex"), 1);
        return ServicePeer::ok(r);
    }
    return ServicePeer::ok(QJsonValue::Null);
}

/// The item named @p name in the visual tree below @p root.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

const char *const Harness = R"(
import QtQuick
Window {
    color: "#f0f2f5"
    visible: true
    property alias editorDialog: editorDialog
    property alias reportDialog: reportDialog
    property alias trendDialog: trendDialog
    property alias passwordPage: passwordPage
    UpdatePasswordPage { id: passwordPage; anchors.fill: parent; visible: false }
    ResidentEditorDialog { id: editorDialog }
    SleepReportDialog { id: reportDialog }
    VitalTrendDialog { id: trendDialog }
}
)";

/// The board's own boxes: the sign-out confirmation and the notifier's boxes (delete confirmation).
const char *const BoardHarness = R"(
import QtQuick
import Mattress.Core
import Mattress.Monitoring
Window {
    color: "#f0f2f5"
    visible: true
    property alias board: board
    property alias logoutBox: logoutBox
    BoardController { id: board; context: App }
    LogoutConfirmBox { id: logoutBox; controller: board }
    AlertHost {}
}
)";

/// One interface load with the views' harness of @p file, against a loopback peer.
struct ViewLoad
{
    explicit ViewLoad(const QString &harness)
    {
        peer.handler = [](const PeerRequest &r) -> PeerReply { return PeerReply(sampleReply(r.path)); };
        session.setToken(QStringLiteral("t"));
        context.stores()->systemInfo()->setBaseApiUrl(peer.base());
        context.attach(&engine);
        QQmlComponent component(&engine, QUrl::fromLocalFile(harness));
        object.reset(component.create());
        error = component.errorString();
        window = qobject_cast<QQuickWindow *>(object.get());
    }
    QObject *child(const char *name) const { return object->property(name).value<QObject *>(); }
    /// The one visible item named @p name anywhere in the window, popups included.
    QQuickItem *item(const QString &name) const
    {
        QList<QQuickItem *> shown;
        for (QQuickItem *i : itemsNamed(window->contentItem(), name)) {
            if (i->isVisible())
                shown << i;
        }
        return shown.size() == 1 ? shown.first() : nullptr;
    }
    void click(QQuickItem *item) const
    {
        QTest::mouseClick(window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    qsizetype requestsTo(const QString &path, const QByteArray &method = QByteArray()) const
    {
        return std::count_if(peer.requests.begin(), peer.requests.end(), [&](const PeerRequest &r) {
            return r.path == path && (method.isEmpty() || r.method == method);
        });
    }

    ServicePeer peer;
    QTemporaryDir dir;
    LocalStore local{dir.filePath(QStringLiteral("local.json"))};
    SessionStore session;
    AppContext context{&local, &session, nullptr};
    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    QQuickWindow *window = nullptr;
    QString error;
};

} // namespace

class TestViews : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void viewsOpenAndShowTheirData_data();
    void viewsOpenAndShowTheirData();
    void editorSavesOncePerOpening_data();
    void editorSavesOncePerOpening();
    void choosersShowPlaceholdersAndKeptValues();
    void logoutBoxStartsFreshAfterAFailure();
    void logoutBoxStaysWhileTheSignOutRuns();
    void deleteConfirmationWarnsAndShowsTheNameAsText();
    void trendTooltipFollowsThePointer();
    void trendAxisLabelsStayInTheBox_data();
    void trendAxisLabelsStayInTheBox();
    void stageLabelsNeverOverlap_data();
    void stageLabelsNeverOverlap();

  private:
    void shot(QQuickWindow *window, const QString &name);
    QTemporaryDir m_views;
};

void TestViews::initTestCase()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qml_register_types_Mattress_Core();
    qml_register_types_Mattress_Kit();
    qml_register_types_Mattress_Monitoring();
    qml_register_types_Mattress_Reports();
    qml_register_types_Mattress_Password();
    // The app serves every view from one folder; the test does the same with copies.
    const QString root = QStringLiteral(MATTRESS_SOURCE_DIR);
    for (const char *dir :
         {"/src/kit/qml", "/src/monitoring/qml/editor", "/src/reports/qml", "/src/password/qml"}) {
        const QDir source(root + QLatin1String(dir));
        for (const QString &file : source.entryList({QStringLiteral("*.qml")}, QDir::Files))
            QVERIFY(QFile::copy(source.filePath(file), m_views.filePath(file)));
    }
    QVERIFY(QFile::copy(root + QStringLiteral("/src/monitoring/qml/LogoutConfirmBox.qml"),
                        m_views.filePath(QStringLiteral("LogoutConfirmBox.qml"))));
    QFile harness(m_views.filePath(QStringLiteral("Harness.qml")));
    QVERIFY(harness.open(QIODevice::WriteOnly));
    harness.write(Harness);
    QFile boardHarness(m_views.filePath(QStringLiteral("BoardHarness.qml")));
    QVERIFY(boardHarness.open(QIODevice::WriteOnly));
    boardHarness.write(BoardHarness);
}

void TestViews::shot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("MATTRESS_VIEW_SHOTS");
    if (dir.isEmpty()) {
        QVERIFY(waitForFrame(window)); // drawn as it stands
    } else {
        // A picture kept for a person to look at: the opening animations have ended.
        QTest::qWait(400);
    }
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    if (!dir.isEmpty())
        QVERIFY(image.save(QDir(dir).filePath(
            name + QStringLiteral("-%1x%2.png").arg(window->width()).arg(window->height()))));
}

void TestViews::viewsOpenAndShowTheirData_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TestViews::viewsOpenAndShowTheirData()
{
    QFETCH(QSize, size);
    ServicePeer peer;
    peer.handler = [](const PeerRequest &r) -> PeerReply { return PeerReply(sampleReply(r.path)); };
    QTemporaryDir dir;
    LocalStore local(dir.filePath(QStringLiteral("local.json")));
    SessionStore session;
    session.setToken(QStringLiteral("t"));
    AppContext context(&local, &session, nullptr);
    context.stores()->systemInfo()->setBaseApiUrl(peer.base());

    QQmlEngine engine;
    context.attach(&engine);
    QQmlComponent component(&engine, QUrl::fromLocalFile(m_views.filePath(QStringLiteral("Harness.qml"))));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    QVERIFY(window);
    window->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QVariantMap idRecord{{QStringLiteral("id"), 41}};
    const QVariantMap resident{{QStringLiteral("deviceCode"), QStringLiteral("DEV-41")}};
    auto dialog = [&](const char *name) { return object->property(name).value<QObject *>(); };
    auto opened = [](QObject *popup) { return popup->property("opened").toBool(); };

    // Resident editor, new resident.
    QObject *editorDialog = dialog("editorDialog");
    auto *editor = editorDialog->property("editor").value<EditorController *>();
    QVERIFY(editor);
    QMetaObject::invokeMethod(editorDialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QVERIFY(waitFor([&] { return opened(editorDialog); }));
    QCOMPARE(editorDialog->property("title").toString(), QStringLiteral("新增"));
    shot(window, QStringLiteral("editor-insert"));

    // The midday end chooser greys out every entry up to and including the start.
    editor->setValue(QStringLiteral("noonSleepBeginTime"), QStringLiteral("13:30"));
    auto *noonEnd = findItem(editorDialog->property("contentItem").value<QQuickItem *>(),
                             QStringLiteral("field-noonSleepEndTime"));
    QVERIFY(noonEnd);
    auto disabled = [noonEnd](int minute) {
        QVariant result;
        QMetaObject::invokeMethod(noonEnd, "entryDisabled", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, QVariant(QVariantMap{{QStringLiteral("minute"), minute}})));
        return result.toBool();
    };
    QVERIFY(disabled(0));
    QVERIFY(disabled(13 * 60 + 30));
    QVERIFY(!disabled(13 * 60 + 31));
    QMetaObject::invokeMethod(noonEnd, "open");
    shot(window, QStringLiteral("editor-noon-chooser"));
    QMetaObject::invokeMethod(noonEnd, "close");

    // A fraction typed into a number box is stored as the nearest whole number.
    auto *breath = findItem(editorDialog->property("contentItem").value<QQuickItem *>(),
                            QStringLiteral("field-breathInterval"));
    QVERIFY(breath);
    auto *breathInput = findItem(breath, QStringLiteral("input"));
    QVERIFY(breathInput);
    breathInput->setProperty("text", QStringLiteral("72.6"));
    QMetaObject::invokeMethod(breath, "commit");
    QCOMPARE(editor->valueAt(QStringLiteral("breathInterval")).toInt(), 73);
    QCOMPARE(breathInput->property("text").toString(), QStringLiteral("73"));

    editor->close();
    QVERIFY(waitFor([&] { return !opened(editorDialog); }));
    QMetaObject::invokeMethod(editorDialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QVERIFY(waitFor([&] { return opened(editorDialog); }));
    QCOMPARE(editor->valueAt(QStringLiteral("breathInterval")).toInt(), 30);
    auto *birthday = findItem(editorDialog->property("contentItem").value<QQuickItem *>(),
                              QStringLiteral("field-birthday"));
    QVERIFY(birthday);
    QMetaObject::invokeMethod(birthday, "open");
    shot(window, QStringLiteral("editor-birthday-picker"));
    QMetaObject::invokeMethod(birthday, "close");
    // Pressing save on the empty form marks the required fields under them.
    QVERIFY(!editor->onSubmit());
    shot(window, QStringLiteral("editor-required"));

    // Resident editor, an existing resident.
    QMetaObject::invokeMethod(editorDialog, "openDialog", Q_ARG(QVariant, 1),
                              Q_ARG(QVariant, QVariant(idRecord)));
    QVERIFY(waitFor([&] { return editor->ready(); }));
    QCOMPARE(editorDialog->property("title").toString(), QStringLiteral("修改"));
    shot(window, QStringLiteral("editor-update"));
    editor->close();
    QVERIFY(waitFor([&] { return !opened(editorDialog); }));

    // Sleep quality report.
    QObject *reportDialog = dialog("reportDialog");
    QMetaObject::invokeMethod(reportDialog, "openDialog", Q_ARG(QVariant, QVariant(resident)));
    QVERIFY(waitFor([&] { return opened(reportDialog); }));
    shot(window, QStringLiteral("report"));
    reportDialog->property("report").value<SleepReportController *>()->close();
    QVERIFY(waitFor([&] { return !opened(reportDialog); }));

    // Vital-sign trend.
    QObject *trendDialog = dialog("trendDialog");
    auto *trend = trendDialog->property("trend").value<VitalTrendController *>();
    QMetaObject::invokeMethod(trendDialog, "openDialog", Q_ARG(QVariant, QVariant(resident)));
    QVERIFY(waitFor([&] { return opened(trendDialog); }));
    QVERIFY(waitFor([&] { return trend->times().size() == 24; }));
    shot(window, QStringLiteral("trend"));
    trend->close();
    QVERIFY(waitFor([&] { return !opened(trendDialog); }));

    // Change-password screen.
    dialog("passwordPage")->setProperty("visible", true);
    shot(window, QStringLiteral("password"));
}

void TestViews::editorSavesOncePerOpening_data()
{
    QTest::addColumn<int>("presses");
    QTest::newRow("double click") << 2;
    QTest::newRow("three clicks") << 3;
}

void TestViews::editorSavesOncePerOpening()
{
    QFETCH(int, presses);
    ViewLoad load(m_views.filePath(QStringLiteral("Harness.qml")));
    QVERIFY2(load.window, qPrintable(load.error));
    load.window->resize(1200, 800);
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
    QObject *dialog = load.child("editorDialog");
    auto *editor = dialog->property("editor").value<EditorController *>();
    QSignalSpy refresh(editor, &EditorController::refresh);
    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QTRY_VERIFY(dialog->property("opened").toBool());
    for (const char *key : {"name", "deviceCode", "roomCode", "bedCode"})
        editor->setValue(QString::fromLatin1(key), QStringLiteral("a"));
    QQuickItem *save = load.item(QStringLiteral("saveButton"));
    QVERIFY(save);
    QVERIFY(save->isEnabled());

    load.click(save);
    QTRY_COMPARE(refresh.size(), 1);
    // Fading out, the dialog still shows "保 存", which takes no further press.
    QVERIFY(save->isVisible());
    QVERIFY(!save->isEnabled());
    for (int i = 1; i < presses; ++i) {
        QTest::qWait(80); // presses spread over the fade-out
        load.click(save);
    }
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(load.context.client()->inFlight(), 0); // nothing else is on its way
    QCOMPARE(load.requestsTo(QStringLiteral("/bus/customer"), "POST"), 1);

    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(save->isEnabled());
}

void TestViews::choosersShowPlaceholdersAndKeptValues()
{
    ViewLoad load(m_views.filePath(QStringLiteral("Harness.qml")));
    QVERIFY2(load.window, qPrintable(load.error));
    load.window->resize(1200, 800);
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
    QObject *dialog = load.child("editorDialog");
    auto *editor = dialog->property("editor").value<EditorController *>();
    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QTRY_VERIFY(dialog->property("opened").toBool());
    auto *content = dialog->property("contentItem").value<QQuickItem *>();

    // Emptied, each chooser and the drop-down show their own prompt.
    const QList<std::pair<QString, QString>> prompts{
        {QStringLiteral("noonSleepBeginTime"), QStringLiteral("请选择午休开始时间")},
        {QStringLiteral("noonSleepEndTime"), QStringLiteral("请选择午休结束时间")},
        {QStringLiteral("nightSleepBeginTime"), QStringLiteral("请选择夜休开始时间")},
        {QStringLiteral("nightSleepEndTime"), QStringLiteral("请选择夜休结束时间")},
        {QStringLiteral("status"), QStringLiteral("请选择身体状态")}};
    for (const auto &[key, prompt] : prompts)
        editor->setValue(key, QString());
    for (const auto &[key, prompt] : prompts) {
        QQuickItem *field = itemNamed(content, QStringLiteral("field-") + key);
        QVERIFY2(field, qPrintable(key));
        QQuickItem *placeholder = itemNamed(field, QStringLiteral("placeholder"));
        QVERIFY2(placeholder, qPrintable(key));
        QTRY_VERIFY2(placeholder->isVisible(), qPrintable(key));
        QCOMPARE(placeholder->property("text").toString(), prompt);
    }
    QQuickItem *birthday = itemNamed(content, QStringLiteral("field-birthday"));
    QVERIFY(birthday && showsText(birthday, QStringLiteral("请选择出生日期")));
    shot(load.window, QStringLiteral("editor-placeholders"));

    // Opened and left without a choice, a chooser shows the time it keeps.
    editor->setValue(QStringLiteral("noonSleepEndTime"), QStringLiteral("14:00"));
    QQuickItem *noonEnd = itemNamed(content, QStringLiteral("field-noonSleepEndTime"));
    QQuickItem *input = itemNamed(noonEnd, QStringLiteral("selectInput"));
    QVERIFY(input);
    QTRY_COMPARE(input->property("text").toString(), QStringLiteral("14:00"));
    load.click(noonEnd);
    QTRY_VERIFY(noonEnd->property("opened").toBool());
    QTest::keyClick(load.window, Qt::Key_Escape);
    QTRY_VERIFY(!noonEnd->property("opened").toBool());
    QCOMPARE(input->property("text").toString(), QStringLiteral("14:00"));
    QVERIFY(!itemNamed(noonEnd, QStringLiteral("placeholder"))->isVisible());
    QVERIFY(dialog->property("opened").toBool());
    QCOMPARE(editor->valueAt(QStringLiteral("noonSleepEndTime")).toString(), QStringLiteral("14:00"));
}

void TestViews::logoutBoxStartsFreshAfterAFailure()
{
    ViewLoad load(m_views.filePath(QStringLiteral("BoardHarness.qml")));
    // The service has already dropped the session: sign-out answers 10000.
    load.peer.handler = [](const PeerRequest &r) -> PeerReply {
        if (r.path == QLatin1String("/rest/system/user/logout"))
            return PeerReply({{"code", 10000}, {"message", "登录已过期"}, {"data", QJsonValue::Null}});
        else
            return PeerReply(sampleReply(r.path));
    };
    QVERIFY2(load.window, qPrintable(load.error));
    load.window->resize(800, 600);
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
    QSignalSpy reloads(&load.context, &AppContext::reloadRequested);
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
    QVERIFY(!load.session.token());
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
void TestViews::logoutBoxStaysWhileTheSignOutRuns()
{
    ViewLoad load(m_views.filePath(QStringLiteral("BoardHarness.qml")));
    QVERIFY2(load.window, qPrintable(load.error));
    load.window->resize(800, 600);
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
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

void TestViews::deleteConfirmationWarnsAndShowsTheNameAsText()
{
    ViewLoad load(m_views.filePath(QStringLiteral("BoardHarness.qml")));
    const QString name = QStringLiteral("<b>x</b><img src=\"a.png\">");
    load.peer.handler = [name](const PeerRequest &r) -> PeerReply {
        if (r.path == QLatin1String("/bus/customer") && r.method == "GET")
            return PeerReply(ServicePeer::ok(
                QJsonObject{{"records", QJsonArray{QJsonObject{{"id", 9}, {"name", name}}}}, {"total", 1}}));
        else
            return PeerReply(sampleReply(r.path));
    };
    QVERIFY2(load.window, qPrintable(load.error));
    load.window->resize(800, 600);
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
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

void TestViews::trendTooltipFollowsThePointer()
{
    ViewLoad load(m_views.filePath(QStringLiteral("Harness.qml")));
    QVERIFY2(load.window, qPrintable(load.error));
    load.window->resize(1200, 800);
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
    QObject *dialog = load.child("trendDialog");
    auto *trend = dialog->property("trend").value<VitalTrendController *>();
    const QVariantMap resident{{QStringLiteral("deviceCode"), QStringLiteral("DEV-41")}};
    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, QVariant(resident)));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTRY_COMPARE(trend->times().size(), 24);
    QQuickItem *layer = load.item(QStringLiteral("trendHover"));
    QVERIFY(layer);
    QQuickItem *tooltip = nullptr;
    for (QQuickItem *i : itemsNamed(load.window->contentItem(), QStringLiteral("trendTooltip")))
        tooltip = i;
    QVERIFY(tooltip);
    QVERIFY(!tooltip->isVisible());

    // Over the middle of the plot, then near its right end: the tooltip names the time point below.
    QTest::mouseMove(load.window,
                     layer->mapToScene(QPointF(layer->width() / 2, layer->height() / 2)).toPoint());
    QTRY_VERIFY(tooltip->isVisible());
    QQuickItem *tip = itemNamed(tooltip, QStringLiteral("trendTooltipText"));
    QVERIFY(tip->property("text").toString().startsWith(QStringLiteral("03-15 1")));
    const QString middle = tip->property("text").toString();
    shot(load.window, QStringLiteral("trend-tooltip"));
    const QRectF plot = layer->property("plot").toRectF();
    QTest::mouseMove(load.window, layer->mapToScene(QPointF(plot.right() - 3, plot.center().y())).toPoint());
    QTRY_VERIFY(tip->property("text").toString() != middle);
    QVERIFY(tip->property("text").toString().startsWith(QStringLiteral("03-15 23:00")));
    // The tooltip stays inside the chart box at the right end.
    const QRectF tipRect = tooltip->mapRectToScene(QRectF(0, 0, tooltip->width(), tooltip->height()));
    const QRectF boxRect = layer->parentItem()->mapRectToScene(
        QRectF(0, 0, layer->parentItem()->width(), layer->parentItem()->height()));
    QVERIFY(boxRect.contains(tipRect));

    // A series hidden through the legend is shown again at the next opening.
    const auto entries = itemsNamed(load.window->contentItem(), QStringLiteral("legendEntry"));
    QCOMPARE(entries.size(), 2);
    load.click(entries.first());
    QTRY_VERIFY(!trend->heartVisible());
    QVERIFY(!entries.first()->property("shown").toBool());
    trend->close();
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, QVariant(resident)));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(entries.first()->property("shown").toBool());
}

void TestViews::trendAxisLabelsStayInTheBox_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("format");
    QTest::newRow("800 px, two days of long labels")
        << QSize(800, 600) << 300 << QStringLiteral("yyyy-MM-dd HH:mm");
    QTest::newRow("800 px, a few points") << QSize(800, 600) << 4 << QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QTest::newRow("800 px, one point") << QSize(800, 600) << 1 << QStringLiteral("yyyy-MM-dd HH:mm");
    QTest::newRow("1920 px") << QSize(1920, 1080) << 300 << QStringLiteral("MM-dd HH:mm");
}

void TestViews::trendAxisLabelsStayInTheBox()
{
    QFETCH(QSize, size);
    QFETCH(int, points);
    QFETCH(QString, format);
    ViewLoad load(m_views.filePath(QStringLiteral("Harness.qml")));
    QStringList times;
    load.peer.handler = [&times, points, format](const PeerRequest &) -> PeerReply {
        QJsonArray t, x, h;
        const QDateTime from(QDate(2025, 3, 14), QTime(0, 0));
        for (int i = 0; i < points; ++i) {
            times << from.addSecs(600 * i).toString(format);
            t.append(times.last());
            x.append(60 + i % 20);
            h.append(14 + i % 6);
        }
        return PeerReply(ServicePeer::ok(QJsonObject{{"time", t}, {"xl", x}, {"hx", h}}));
    };
    QVERIFY2(load.window, qPrintable(load.error));
    load.window->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
    QObject *dialog = load.child("trendDialog");
    auto *trend = dialog->property("trend").value<VitalTrendController *>();
    QMetaObject::invokeMethod(
        dialog, "openDialog",
        Q_ARG(QVariant, QVariant(QVariantMap{{QStringLiteral("deviceCode"), QStringLiteral("D")}})));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTRY_COMPARE(trend->times().size(), points);
    QQuickItem *layer = load.item(QStringLiteral("trendHover"));
    QVERIFY(layer);
    QQuickItem *box = layer->parentItem();
    QList<QQuickItem *> labels;
    QTRY_VERIFY(!(labels = itemsNamed(box, QStringLiteral("timeLabel"))).isEmpty());
    QVERIFY(waitForFrame(load.window)); // the axis lays its labels out once more after they appear
    labels = itemsNamed(box, QStringLiteral("timeLabel"));
    shot(load.window, QStringLiteral("trend-axis-%1").arg(points));
    const QRectF boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QRectF a = labels[i]->mapRectToScene(QRectF(0, 0, labels[i]->width(), labels[i]->height()));
        QVERIFY2(a.left() >= boxRect.left() && a.right() <= boxRect.right(),
                 qPrintable(labels[i]->property("text").toString()));
        // Not wider than it needs: a label shows its whole text.
        QVERIFY(labels[i]->property("contentWidth").toReal() <= labels[i]->width() + 0.5);
        if (i > 0) {
            const QRectF b =
                labels[i - 1]->mapRectToScene(QRectF(0, 0, labels[i - 1]->width(), labels[i - 1]->height()));
            QVERIFY2(!a.intersects(b), qPrintable(labels[i]->property("text").toString()));
        }
    }
    QCOMPARE(labels.first()->property("text").toString(), times.first());
    QCOMPARE(labels.last()->property("text").toString(), times.last());
}

void TestViews::stageLabelsNeverOverlap_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1200x800, half-width rings") << QSize(1200, 800);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TestViews::stageLabelsNeverOverlap()
{
    ViewLoad load(m_views.filePath(QStringLiteral("Harness.qml")));
    // Two tiny stages next to each other, and one more beside the largest.
    load.peer.handler = [](const PeerRequest &r) -> PeerReply {
        if (!r.path.endsWith(QLatin1String("getSleep05Data"))) {
            return PeerReply(sampleReply(r.path));
        }
        const QJsonObject session{{"id", 1},
                                  {"startTime", "2025-03-13 22:00:00"},
                                  {"endTime", "2025-03-14 06:30:00"},
                                  {"score", 83},
                                  {"smzsc", 475},
                                  {"tdcs", 23},
                                  {"qysc", 1},
                                  {"zcqxsc", 2},
                                  {"qdsmsc", 300},
                                  {"zdsmsc", 3},
                                  {"sdsmsc", 150}};
        return PeerReply(ServicePeer::ok(QJsonArray{session}));
    };
    QVERIFY2(load.window, qPrintable(load.error));
    QFETCH(QSize, size);
    load.window->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
    QObject *dialog = load.child("reportDialog");
    QMetaObject::invokeMethod(
        dialog, "openDialog",
        Q_ARG(QVariant, QVariant(QVariantMap{{QStringLiteral("deviceCode"), QStringLiteral("D")}})));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem *chart = load.item(QStringLiteral("stageChart"));
    QVERIFY(chart);
    QList<QQuickItem *> labels;
    QTRY_COMPARE((labels = itemsNamed(chart, QStringLiteral("stageLabel"))).size(), 5);
    shot(load.window, QStringLiteral("report-small-stages"));
    // Taken again after the events the screenshot ran: the ring may have rebuilt its labels meanwhile,
    // and nothing below lets events run.
    labels = itemsNamed(chart, QStringLiteral("stageLabel"));
    QCOMPARE(labels.size(), 5);
    const QRectF box = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QRectF a = labels[i]->mapRectToScene(QRectF(0, 0, labels[i]->width(), labels[i]->height()));
        QVERIFY2(box.contains(a), qPrintable(QStringLiteral("label %1 leaves its box").arg(i)));
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            const QRectF b = labels[j]->mapRectToScene(QRectF(0, 0, labels[j]->width(), labels[j]->height()));
            QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(i).arg(j)));
        }
    }
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
