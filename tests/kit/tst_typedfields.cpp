// What the kit's typed fields take. The date pickers read the texts they are given and the texts
// typed into them as the formatting helpers do: a day or a moment that does not exist is refused,
// never rolled over into the next month. The number box keeps a number within its range: nothing
// typed wraps or changes sign.
#include "host.h"
#include "hoststart.h"
#include "interface.h"
#include "localstore.h"
#include "resourcetable.h"
#include "sessionstore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Drives the kit's input controls from QML snippets created in a started host's engine, and
// compares what they report through their signals with what their fields then show. A test calls
// make() once, which fills the fixture members, then sets a field's text or invokes a control's
// method by name in place of real key presses. The snippet's handler pushes each report into an
// array on the root item, and the test reads that array back. cleanup() takes the host and its
// stores down again after each data row, so no control state passes from one row to the next.
class TestTypedFields : public QObject
{
    Q_OBJECT
  private slots:
    void cleanup();
    void rangePickerTakesOnlyMomentsThatExist_data();
    void rangePickerTakesOnlyMomentsThatExist();
    void datePickerStepsFromTheDayItShows_data();
    void datePickerStepsFromTheDayItShows();
    void numberBoxKeepsItsRange_data();
    void numberBoxKeepsItsRange();
    void colourPanelIsOpaqueUnderItsContent();

  private:
    /// Makes @p qml (kit types by name) in a real interface load's engine.
    QObject *make(const QString &qml);

    // Lives as long as the test object, so the rows share one directory and the same store.json
    // path while the store objects are made anew.
    QTemporaryDir dir;
    // The four pointers stand in order of dependence. Members are destroyed in reverse, so even
    // without cleanup() the view goes before the host, and the host before its stores.
    std::unique_ptr<LocalStore> local;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<Host> host;
    std::unique_ptr<QObject> view;
};

// Qt Test calls this after every data row, also after a failed one. The order is the reverse of
// make(): the view's objects belong to the host's engine, and the host was given plain pointers to
// both stores.
void TestTypedFields::cleanup()
{
    view.reset();
    host.reset();
    session.reset();
    local.reset();
}

// Returns null when the host does not start or the QML does not compile, so callers check the
// result first. The object stays owned by the view member and is valid until cleanup(). Call it
// once per test: a second call would replace the stores while the earlier host still points to
// them.
QObject *TestTypedFields::make(const QString &qml)
{
    local = std::make_unique<LocalStore>(dir.filePath(QStringLiteral("store.json")));
    session = std::make_unique<SessionStore>();
    // The host gets raw pointers here, so both stores must exist first and outlive it.
    host = std::make_unique<Host>(ResourceTable::builtIn(),
                                  Interface::Storages{local.get(), session.get(), nullptr});
    if (!startHost(*host))
        return nullptr;
    QQmlComponent component(host->interface()->engine());
    component.setData(QStringLiteral("import QtQuick\nimport Mattress.Kit\n%1\n").arg(qml).toUtf8(),
                      QUrl(QStringLiteral("qrc:/typedfields/Probe.qml")));
    // The component is local and ends with this method; the created object does not depend on it
    // and is kept by the view member.
    view.reset(component.create());
    // The callers only see a null pointer, so the QML error is logged here, where it is still
    // known.
    if (!view)
        qWarning() << component.errorString();
    return view.get();
}

// Only the begin text is typed, so the second half of each expected report is the unchanged end,
// 2025-03-20 00:00:00.
void TestTypedFields::rangePickerTakesOnlyMomentsThatExist_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reported"); // empty: nothing reported, the field shows the old value again

    QTest::newRow("a moment") << "2025-03-16 09:05:07"
                              << "2025-03-16 09:05:07|2025-03-20 00:00:00";
    QTest::newRow("29 February of a leap year") << "2024-02-29 10:00:00"
                                                << "2024-02-29 10:00:00|2025-03-20 00:00:00";
    QTest::newRow("30 February") << "2025-02-30 10:00:00"
                                 << "";
    QTest::newRow("29 February of a common year") << "2025-02-29 10:00:00"
                                                  << "";
    // The hour runs from 0 to 23. Hour 24 must be refused, not read as midnight of 17 March.
    QTest::newRow("hour 24") << "2025-03-16 24:00:00"
                             << "";
    QTest::newRow("a day without its time") << "2025-03-16"
                                            << "";
}

void TestTypedFields::rangePickerTakesOnlyMomentsThatExist()
{
    QFETCH(QString, typed);
    QFETCH(QString, reported);
    // The handler joins both ends with "|", so one string comparison checks the begin and the end
    // of the period together.
    QObject *root = make(QStringLiteral(R"(Item {
        property var reports: []
        KitDateTimeRangePicker {
            objectName: "range"; width: 400; height: 32
            begin: "2025-03-01 08:00:00"; end: "2025-03-20 00:00:00"
            onPeriodPicked: (b, e) => parent.reports.push(b + "|" + e)
        }
    })"));
    QVERIFY(root);
    auto *item = qobject_cast<QQuickItem *>(root);
    // The field is found by its placeholder. An item may carry the same placeholder text without
    // being the editor, so the candidate must also have the editingFinished signal.
    QQuickItem *beginInput = nullptr;
    for (QQuickItem *candidate : item->findChildren<QQuickItem *>()) {
        if (candidate->property("placeholderText").toString() == QStringLiteral("开始时间") &&
            candidate->metaObject()->indexOfSignal("editingFinished()") >= 0)
            beginInput = candidate;
    }
    QVERIFY(beginInput);
    // Fixes the starting text, which the refused rows expect to see again at the end.
    QCOMPARE(beginInput->property("text").toString(), QStringLiteral("2025-03-01 08:00:00"));

    // Setting the property does not count as finishing an edit, so the signal is emitted by hand,
    // as Enter or leaving the field would do.
    beginInput->setProperty("text", typed);
    QVERIFY(QMetaObject::invokeMethod(beginInput, "editingFinished"));

    const QStringList reports = root->property("reports").toStringList();
    // A refusal has two parts: no report at all, and the old text back in the field. An accepted
    // moment must be reported exactly once, since the whole list is compared.
    if (reported.isEmpty()) {
        QCOMPARE(reports, QStringList());
        QCOMPARE(beginInput->property("text").toString(), QStringLiteral("2025-03-01 08:00:00"));
    } else {
        QCOMPARE(reports, QStringList{reported});
    }
}

void TestTypedFields::datePickerStepsFromTheDayItShows_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("nextDay");

    // The rows without a usable day fall back to today, so their expected value depends on the
    // date of the run: if today is 2025-03-16, one step gives 2025-03-17.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    QTest::newRow("within a month") << "2025-03-16"
                                    << "2025-03-17";
    QTest::newRow("into 29 February") << "2024-02-28"
                                      << "2024-02-29";
    QTest::newRow("over the end of February") << "2025-02-28"
                                              << "2025-03-01";
    // A day that does not exist is no day to step from: the keyboard starts from today.
    QTest::newRow("from 30 February") << "2025-02-30" << tomorrow;
    QTest::newRow("from nothing") << "" << tomorrow;
}

void TestTypedFields::datePickerStepsFromTheDayItShows()
{
    QFETCH(QString, date);
    QFETCH(QString, nextDay);
    QObject *root = make(QStringLiteral(R"(Item {
        property var picks: []
        KitDatePicker {
            objectName: "day"; width: 240; height: 32; date: "%1"
            onDatePicked: (d) => parent.picks.push(d)
        }
    })")
                             .arg(date));
    QVERIFY(root);
    QObject *picker = root->findChild<QObject *>(QStringLiteral("day"));
    QVERIFY(picker);
    // QML functions with untyped parameters take QVariant arguments, and invokeMethod finds them
    // only when the arguments are passed as such. The first call moves the keyboard's day by one,
    // the second reports it: 2024-02-28 becomes 2024-02-29.
    QVERIFY(QMetaObject::invokeMethod(picker, "moveKeyDay", Q_ARG(QVariant, 1), Q_ARG(QVariant, 0)));
    QVERIFY(QMetaObject::invokeMethod(picker, "takeKeyDay"));
    QCOMPARE(root->property("picks").toStringList(), QStringList{nextDay});
}

// The bounds are QML source put into the control's declaration. An empty text leaves the control's
// own default range in force.
void TestTypedFields::numberBoxKeepsItsRange_data()
{
    QTest::addColumn<QString>("bounds");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reported"); // "undefined" for an emptied box
    QTest::addColumn<QString>("shown");

    const QString lockTime = QStringLiteral("minimum: 1; maximum: 9999");
    QTest::newRow("within range") << lockTime << "120"
                                  << "120"
                                  << "120";
    // Rounding goes to the nearest whole number, so 7.6 gives 8; cutting off the fraction would
    // give 7.
    QTest::newRow("fraction rounded") << lockTime << "7.6"
                                      << "8"
                                      << "8";
    QTest::newRow("above the range") << lockTime << "100000"
                                     << "9999"
                                     << "9999";
    QTest::newRow("below the range") << lockTime << "-5"
                                     << "1"
                                     << "1";
    // Twenty digits exceed even a 64-bit integer, so the limit has to be applied before the number
    // is narrowed to a counter type.
    QTest::newRow("past any counter") << lockTime << "99999999999999999999"
                                      << "9999"
                                      << "9999";
    // An emptied box is a value of its own: it reports undefined and stays empty, and is not
    // raised to the minimum of 1.
    QTest::newRow("emptied") << lockTime << ""
                             << "undefined"
                             << "";
    // The expected ends of the default range are those of a signed 32-bit integer, where a wrapped
    // value would show up with the wrong sign.
    QTest::newRow("default range: huge stays positive") << QString() << "99999999999999999999"
                                                        << "2147483647"
                                                        << "2147483647";
    QTest::newRow("default range: huge negative stays negative") << QString() << "-99999999999999999999"
                                                                 << "-2147483648"
                                                                 << "-2147483648";
}

void TestTypedFields::numberBoxKeepsItsRange()
{
    QFETCH(QString, bounds);
    QFETCH(QString, typed);
    QFETCH(QString, reported);
    QFETCH(QString, shown);
    // The starting value 30 is not the expected result of any row, so an edit that was ignored
    // cannot pass. The handler spells out undefined, which keeps it apart from an empty text in
    // the list.
    QObject *root = make(QStringLiteral(R"(Item {
        property var reports: []
        KitNumberBox {
            objectName: "box"; width: 120; height: 32; value: 30; %1
            onValueEdited: (v) => parent.reports.push(v === undefined ? "undefined" : String(v))
        }
    })")
                             .arg(bounds));
    QVERIFY(root);
    QObject *box = root->findChild<QObject *>(QStringLiteral("box"));
    // Guards the second lookup, so the one check below covers a missing box as well as a missing
    // input.
    QObject *input = box ? box->findChild<QObject *>(QStringLiteral("input")) : nullptr;
    QVERIFY(input);
    input->setProperty("text", typed);
    QVERIFY(QMetaObject::invokeMethod(box, "commit"));
    QCOMPARE(root->property("reports").toStringList(), QStringList{reported});
    QCOMPARE(input->property("text").toString(), shown);

    // The steppers stay in the range as well (the owner took the edit: the box holds it).
    if (!bounds.isEmpty() && reported == QLatin1String("9999")) {
        // The snippet's handler only records edits and never writes them back, so the test sets
        // the value itself before stepping. Two rows get here, 100000 and the twenty-digit number.
        // A step up from 9999 must leave 9999 as the last report; 10000 would fail.
        box->setProperty("value", 9999);
        QVERIFY(QMetaObject::invokeMethod(box, "stepBy", Q_ARG(QVariant, 1)));
        QCOMPARE(root->property("reports").toStringList().last(), QStringLiteral("9999"));
    }
}

// The colour panel opens over other rows (the settings drawer's): its background must cover all
// of its swatches and its text field, or those rows show through it.
void TestTypedFields::colourPanelIsOpaqueUnderItsContent()
{
    QObject *root = make(QStringLiteral(R"(Item {
        width: 400; height: 400
        KitColorPicker { objectName: "picker"; x: 150; width: 40; height: 32; value: "#409eff" }
    })"));
    QVERIFY(root);
    // A popup opens only in a window.
    qobject_cast<QQuickItem *>(root)->setParentItem(host->window()->contentItem());
    QObject *panel = root->findChild<QObject *>(QStringLiteral("colorPanel"));
    QVERIFY(panel);
    QVERIFY(QMetaObject::invokeMethod(panel, "open"));
    // A popup is opened only when its enter transition has ended, so the sizes below are the final
    // ones.
    QTRY_VERIFY(panel->property("opened").toBool());
    auto *background = panel->property("background").value<QQuickItem *>();
    auto *content = panel->property("contentItem").value<QQuickItem *>();
    QVERIFY(background && content);
    // Without this, a panel whose content had not been laid out would pass the next check with a
    // height near zero.
    QVERIFY(content->height() > 50);
    // Compares bottom edges inside the popup: content starting at 12 px and 200 px high needs a
    // background of at least 212 px.
    QVERIFY2(background->height() >= content->y() + content->height(),
             qPrintable(QStringLiteral("background %1 px, content ends at %2 px")
                            .arg(background->height())
                            .arg(content->y() + content->height())));
}

QTEST_MAIN(TestTypedFields)
#include "tst_typedfields.moc"
