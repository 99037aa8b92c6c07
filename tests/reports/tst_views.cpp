// The resident editor, the two reports and the change-password screen as QML views: each loads in a
// real engine with the kit, opens against a loopback peer and shows what its controller holds.
// With MATTRESS_VIEW_SHOTS set to a folder, every state is also saved there as a picture.

#include "appcontext.h"
#include "coreparts.h"
#include "editorcontroller.h"
#include "localstore.h"
#include "sessionstore.h"
#include "sleepreportcontroller.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "testpeer.h"
#include "themeparts.h"
#include "vitaltrendcontroller.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

extern void qml_register_types_Mattress_Core();
extern void qml_register_types_Mattress_Monitoring();
extern void qml_register_types_Mattress_Reports();
extern void qml_register_types_Mattress_Password();

namespace {

bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(10);
    return condition();
}

QJsonObject ok(const QJsonValue &data)
{
    return {{QStringLiteral("code"), QStringLiteral("ok")}, {QStringLiteral("message"), QString()},
            {QStringLiteral("data"), data}};
}

QJsonObject sampleReply(const QString &path)
{
    if (path.endsWith(QLatin1String("getSleep05Data"))) {
        QJsonArray sessions;
        for (int i = 0; i < 3; ++i)
            sessions.append(QJsonObject{{QStringLiteral("id"), 100 + i},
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
        return ok(sessions);
    }
    if (path.endsWith(QLatin1String("getSleep04Data"))) {
        QJsonArray t, x, h;
        for (int i = 0; i < 24; ++i) {
            t.append(QStringLiteral("03-15 %1:00").arg(i, 2, 10, QLatin1Char('0')));
            x.append(60 + (i * 7) % 25);
            h.append(14 + (i * 3) % 8);
        }
        return ok(QJsonObject{{QStringLiteral("time"), t}, {QStringLiteral("xl"), x}, {QStringLiteral("hx"), h}});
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
        return ok(r);
    }
    return ok(QJsonValue::Null);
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
    Chart05Dialog { id: reportDialog }
    Chart04Dialog { id: trendDialog }
}
)";

} // namespace

class TestViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void viewsOpenAndShowTheirData_data();
    void viewsOpenAndShowTheirData();

private:
    void shot(QQuickWindow *window, const QString &name);
    QTemporaryDir m_views;
};

void TestViews::initTestCase()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qml_register_types_Mattress_Core();
    qml_register_types_Mattress_Monitoring();
    qml_register_types_Mattress_Reports();
    qml_register_types_Mattress_Password();
    // The app serves every view from one folder; the test does the same with copies.
    const QString root = QStringLiteral(MATTRESS_SOURCE_DIR);
    for (const char *dir : {"/src/kit/qml", "/src/monitoring/qml/editor", "/src/reports/qml", "/src/password/qml"}) {
        const QDir source(root + QLatin1String(dir));
        for (const QString &file : source.entryList({QStringLiteral("*.qml")}, QDir::Files))
            QVERIFY(QFile::copy(source.filePath(file), m_views.filePath(file)));
    }
    QFile harness(m_views.filePath(QStringLiteral("Harness.qml")));
    QVERIFY(harness.open(QIODevice::WriteOnly));
    harness.write(Harness);
}

void TestViews::shot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("MATTRESS_VIEW_SHOTS");
    QTest::qWait(400);
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    if (!dir.isEmpty())
        QVERIFY(image.save(QDir(dir).filePath(name + QStringLiteral("-%1x%2.png").arg(window->width()).arg(window->height()))));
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
    TestPeer peer;
    peer.handler = [](const RecordedRequest &r, QHttpServerResponder &responder) {
        TestPeer::replyJson(responder, sampleReply(r.path));
    };
    QTemporaryDir dir;
    LocalStore local(dir.filePath(QStringLiteral("local.json")));
    SessionStore session;
    session.setToken(QStringLiteral("t"));
    AppContext context(&local, &session, nullptr);
    context.stores()->systemInfo()->setBaseApiUrl(peer.base());
    installCoreParts(&context);
    installThemeParts(&context);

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
    auto *noonEnd = findItem(editorDialog->property("contentItem").value<QQuickItem *>(), QStringLiteral("field-noonSleepEndTime"));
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
    auto *breath = findItem(editorDialog->property("contentItem").value<QQuickItem *>(), QStringLiteral("field-breathInterval"));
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
    auto *birthday = findItem(editorDialog->property("contentItem").value<QQuickItem *>(), QStringLiteral("field-birthday"));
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
    QMetaObject::invokeMethod(reportDialog, "openDialog",
                              Q_ARG(QVariant, QVariant(resident)));
    QVERIFY(waitFor([&] { return opened(reportDialog); }));
    shot(window, QStringLiteral("report"));
    reportDialog->property("report").value<SleepReportController *>()->close();
    QVERIFY(waitFor([&] { return !opened(reportDialog); }));

    // Vital-sign trend.
    QObject *trendDialog = dialog("trendDialog");
    auto *trend = trendDialog->property("trend").value<VitalTrendController *>();
    QMetaObject::invokeMethod(trendDialog, "openDialog",
                              Q_ARG(QVariant, QVariant(resident)));
    QVERIFY(waitFor([&] { return opened(trendDialog); }));
    QVERIFY(waitFor([&] { return trend->times().size() == 24; }));
    shot(window, QStringLiteral("trend"));
    trend->close();
    QVERIFY(waitFor([&] { return !opened(trendDialog); }));

    // Change-password screen.
    dialog("passwordPage")->setProperty("visible", true);
    shot(window, QStringLiteral("password"));
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
