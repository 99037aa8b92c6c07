// The resident editor as a QML view: it loads in a real engine with the kit, opens against a loopback
// peer, shows what its controller holds and sends one save per opening.
// With MATTRESS_VIEW_SHOTS set to a folder, every state is also saved there as a picture.

#include "editorcontroller.h"
#include "serviceclient.h"
#include "storedresident.h"
#include "viewharness.h"
#include "viewitems.h"
#include "waitfor.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Qt generates one such function per QML module. Calling them from initTestCase registers the
// types by hand, and the direct reference also keeps a linker from dropping a module that is
// linked in statically.
extern void qml_register_types_Mattress_Core();
extern void qml_register_types_Mattress_Monitoring();

namespace {

/// The service of one stored resident: every record asked for is this one; saves succeed.
PeerReply reply(const PeerRequest &r)
{
    // The trailing slash matters: "/bus/customer/41" is answered with the resident, while the bare
    // "/bus/customer" that a save posts to falls through to the null answer below.
    if (r.path.startsWith(QLatin1String("/bus/customer/")))
        return ServicePeer::ok(storedResident());
    return ServicePeer::ok(QJsonValue::Null);
}

} // namespace

// Each case builds its own ViewLoad, with a window and a peer of its own, so the requests counted
// in one case cannot come from another. Only the prepared view folder is shared.
class TestEditorView : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void opensAndShowsItsData_data();
    void opensAndShowsItsData();
    void editorSavesOncePerOpening_data();
    void editorSavesOncePerOpening();
    void choosersShowPlaceholdersAndKeptValues();

  private:
    ViewFolder m_views;
};

void TestEditorView::initTestCase()
{
    // The scene graph backend has to be chosen before the first QQuickWindow exists. The software
    // one draws without a GPU, so pictures can be taken on a machine that has none.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qml_register_types_Mattress_Core();
    qml_register_types_Mattress_Monitoring();
    // The alias on the root object carries the name under which the cases fetch the dialog with
    // load.child("editorDialog"). Renaming it means changing those calls too.
    QVERIFY(m_views.prepare(R"(
    property alias editorDialog: editorDialog
    ResidentEditorDialog { id: editorDialog })",
                            "import Mattress.Monitoring"));
}

void TestEditorView::opensAndShowsItsData_data()
{
    // Supplies the "size" column that the case fetches, so the whole walk through the dialog is
    // repeated for every window size.
    addWindowSizes();
}

void TestEditorView::opensAndShowsItsData()
{
    QFETCH(QSize, size);
    ViewLoad load(m_views.harness(), reply);
    QVERIFY2(load.show(size), qPrintable(load.error));
    QQuickWindow *window = load.window;

    // Just an id, as the peer answers any id with the same stored resident; the fields shown for
    // an existing resident come from that answer.
    const QVariantMap idRecord{{QStringLiteral("id"), 41}};

    // A new resident.
    QObject *editorDialog = load.child("editorDialog");
    auto *editor = editorDialog->property("editor").value<EditorController *>();
    QVERIFY(editor);
    // The first argument picks the form: 0 adds a resident, 1 edits the one in the second
    // argument, as the two titles checked below show. invokeMethod finds the QML function by name
    // and its result is not looked at, so a wrong name or argument type shows up as a timeout of
    // the next wait.
    QMetaObject::invokeMethod(editorDialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QVERIFY(waitFor([&] { return editorDialog->property("opened").toBool(); }));
    QCOMPARE(editorDialog->property("title").toString(), QStringLiteral("新增"));
    shot(window, QStringLiteral("editor-insert"));

    // The midday end chooser greys out every entry up to and including the start.
    editor->setValue(QStringLiteral("noonSleepBeginTime"), QStringLiteral("13:30"));
    auto *noonEnd = itemsNamed(editorDialog->property("contentItem").value<QQuickItem *>(),
                               QStringLiteral("field-noonSleepEndTime"))
                        .value(0);
    QVERIFY(noonEnd);
    // Asks the chooser about one entry, given as minutes since midnight. With the start at 13:30,
    // minute 810 is still refused and 811 is the first one allowed; minute 0 is refused as well,
    // being before the start.
    auto disabled = [noonEnd](int minute) {
        QVariant result;
        QMetaObject::invokeMethod(noonEnd, "entryDisabled", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, QVariant(QVariantMap{{QStringLiteral("minute"), minute}})));
        return result.toBool();
    };
    QVERIFY(disabled(0));
    QVERIFY(disabled(13 * 60 + 30));
    QVERIFY(!disabled(13 * 60 + 31));
    // Opened for the picture and closed again, so that it does not cover the dialog in later ones.
    QMetaObject::invokeMethod(noonEnd, "open");
    shot(window, QStringLiteral("editor-noon-chooser"));
    QMetaObject::invokeMethod(noonEnd, "close");

    // A fraction typed into a number box is stored as the nearest whole number.
    auto *breath = itemsNamed(editorDialog->property("contentItem").value<QQuickItem *>(),
                              QStringLiteral("field-breathInterval"))
                       .value(0);
    QVERIFY(breath);
    auto *breathInput = itemsNamed(breath, QStringLiteral("input")).value(0);
    QVERIFY(breathInput);
    // Setting the property bypasses the keyboard, so nothing has told the box that typing ended;
    // commit has to be called for the text to be taken over. 72.6 then reaches the controller as
    // 73, and the box rewrites its own text to match.
    breathInput->setProperty("text", QStringLiteral("72.6"));
    QMetaObject::invokeMethod(breath, "commit");
    QCOMPARE(editor->valueAt(QStringLiteral("breathInterval")).toInt(), 73);
    QCOMPARE(breathInput->property("text").toString(), QStringLiteral("73"));

    // Closing without a save must drop what was entered: after the next opening the 73 is gone and
    // breathInterval is back at 30, the value of a new form. The wait in between keeps the
    // reopening from running into the closing.
    editor->close();
    QVERIFY(waitFor([&] { return !editorDialog->property("opened").toBool(); }));
    QMetaObject::invokeMethod(editorDialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QVERIFY(waitFor([&] { return editorDialog->property("opened").toBool(); }));
    QCOMPARE(editor->valueAt(QStringLiteral("breathInterval")).toInt(), 30);
    auto *birthday = itemsNamed(editorDialog->property("contentItem").value<QQuickItem *>(),
                                QStringLiteral("field-birthday"))
                         .value(0);
    QVERIFY(birthday);
    QMetaObject::invokeMethod(birthday, "open");
    shot(window, QStringLiteral("editor-birthday-picker"));
    QMetaObject::invokeMethod(birthday, "close");
    // Pressing save on the empty form marks the required fields under them.
    QVERIFY(!editor->onSubmit());
    shot(window, QStringLiteral("editor-required"));

    // An existing resident.
    QMetaObject::invokeMethod(editorDialog, "openDialog", Q_ARG(QVariant, 1),
                              Q_ARG(QVariant, QVariant(idRecord)));
    QVERIFY(waitFor([&] { return editor->ready(); }));
    QCOMPARE(editorDialog->property("title").toString(), QStringLiteral("修改"));
    shot(window, QStringLiteral("editor-update"));
    editor->close();
    QVERIFY(waitFor([&] { return !editorDialog->property("opened").toBool(); }));
}

void TestEditorView::editorSavesOncePerOpening_data()
{
    // Counts all presses, the first one included.
    QTest::addColumn<int>("presses");
    QTest::newRow("double click") << 2;
    QTest::newRow("three clicks") << 3;
}

void TestEditorView::editorSavesOncePerOpening()
{
    QFETCH(int, presses);
    ViewLoad load(m_views.harness(), reply);
    QVERIFY2(load.show(QSize(1200, 800)), qPrintable(load.error));
    QObject *dialog = load.child("editorDialog");
    auto *editor = dialog->property("editor").value<EditorController *>();
    QSignalSpy refresh(editor, &EditorController::refresh);
    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QTRY_VERIFY(dialog->property("opened").toBool());
    // These four are enough for the form to pass its check; left empty, onSubmit() would refuse
    // and no request would go out.
    for (const char *key : {"name", "deviceCode", "roomCode", "bedCode"})
        editor->setValue(QString::fromLatin1(key), QStringLiteral("a"));
    QQuickItem *save = load.item(QStringLiteral("saveButton"));
    QVERIFY(save);
    QVERIFY(save->isEnabled());

    load.click(save);
    // refresh marks the first save as done. The button is looked at after that, while the dialog
    // is still on its way out.
    QTRY_COMPARE(refresh.size(), 1);
    // Fading out, the dialog still shows "保 存", which takes no further press.
    QVERIFY(save->isVisible());
    QVERIFY(!save->isEnabled());
    // Starts at 1 because one press has been made: "double click" adds one about 80 ms later,
    // "three clicks" adds two.
    for (int i = 1; i < presses; ++i) {
        QTest::qWait(80); // presses spread over the fade-out
        load.click(save);
    }
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Checked before the count, since a second save still under way might not have reached the
    // peer yet and would be missed.
    QCOMPARE(load.client()->inFlight(), 0); // nothing else is on its way
    QCOMPARE(load.requestsTo(QStringLiteral("/bus/customer"), "POST"), 1);

    // The lock belongs to one opening. Reopening has to release it, or the next resident could not
    // be saved.
    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, 0), Q_ARG(QVariant, QVariant()));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(save->isEnabled());
}

void TestEditorView::choosersShowPlaceholdersAndKeptValues()
{
    ViewLoad load(m_views.harness(), reply);
    QVERIFY2(load.show(QSize(1200, 800)), qPrintable(load.error));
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
        // Every field holds an item named "placeholder", so the search has to start at the field
        // and not at the dialog's content.
        QQuickItem *field = itemNamed(content, QStringLiteral("field-") + key);
        QVERIFY2(field, qPrintable(key));
        QQuickItem *placeholder = itemNamed(field, QStringLiteral("placeholder"));
        QVERIFY2(placeholder, qPrintable(key));
        QTRY_VERIFY2(placeholder->isVisible(), qPrintable(key));
        QCOMPARE(placeholder->property("text").toString(), prompt);
    }
    // The birthday is not emptied above: a new form starts without one, so its prompt must already
    // be there.
    QQuickItem *birthday = itemNamed(content, QStringLiteral("field-birthday"));
    QVERIFY(birthday && showsText(birthday, QStringLiteral("请选择出生日期")));
    shot(load.window, QStringLiteral("editor-placeholders"));

    // Opened and left without a choice, a chooser shows the time it keeps.
    editor->setValue(QStringLiteral("noonSleepEndTime"), QStringLiteral("14:00"));
    QQuickItem *noonEnd = itemNamed(content, QStringLiteral("field-noonSleepEndTime"));
    QQuickItem *input = itemNamed(noonEnd, QStringLiteral("selectInput"));
    QVERIFY(input);
    QTRY_COMPARE(input->property("text").toString(), QStringLiteral("14:00"));
    // Escape has to close the chooser alone. The checks after it make sure that the kept time is
    // still shown and stored, that no prompt covers it, and that the dialog behind did not take
    // the same key press as its own.
    load.click(noonEnd);
    QTRY_VERIFY(noonEnd->property("opened").toBool());
    QTest::keyClick(load.window, Qt::Key_Escape);
    QTRY_VERIFY(!noonEnd->property("opened").toBool());
    QCOMPARE(input->property("text").toString(), QStringLiteral("14:00"));
    QVERIFY(!itemNamed(noonEnd, QStringLiteral("placeholder"))->isVisible());
    QVERIFY(dialog->property("opened").toBool());
    QCOMPARE(editor->valueAt(QStringLiteral("noonSleepEndTime")).toString(), QStringLiteral("14:00"));
}

QTEST_MAIN(TestEditorView)
#include "tst_editorview.moc"
