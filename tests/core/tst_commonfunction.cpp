/*
 * Checks the cell formatters, number formatting and clipboard copy of CommonFunction, first as
 * direct static calls and at the end from QML, where they are reached through Format. Functions
 * ending in _data fill a table, and Qt Test runs the function of the same name once for each row.
 * The expected local times depend on main() setting the zone before the application object exists;
 * initTestCase() confirms it before other tests run. The copy tests share the application's
 * clipboard, so each one copies a text that differs from what it held before.
 */
#include "appcontext.h"
#include "clipboardfailure.h"
#include "commonfunction.h"
#include "loadbuilder.h"
#include "localstore.h"
#include "notifier.h"
#include "sessionstore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

// Registration function generated for the core QML module.
void qml_register_types_Mattress_Core();

using CellFormatter = QString (*)(const QVariant &, const QVariant &, const QVariant &);
// Makes the function pointer a metatype, so that a test table can hold a formatter as a column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(CellFormatter)

class TestCommonFunction : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void cellFormatters_data();
    void cellFormatters();
    void dateFormatHMS_data();
    void dateFormatHMS();
    void scaleFormat_data();
    void scaleFormat();
    void scaleDefaults();
    void copyText_data();
    void copyText();
    void copyTextFromQml();
};

// Qt Test runs this first, and a failure here stops the remaining tests. A zone that did not take
// effect is thus reported once instead of as many wrong times.
void TestCommonFunction::initTestCase()
{
    // Without this registration the import of Mattress.Core in copyTextFromQml() would not
    // resolve.
    qml_register_types_Mattress_Core();
    // The fixed zone of main() makes local times predictable.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(0).time(), QTime(8, 0));
}

// The three formatters share one signature, so a single table drives them all, with the function
// itself as a column.
void TestCommonFunction::cellFormatters_data()
{
    QTest::addColumn<CellFormatter>("formatter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    const CellFormatter percent = &CommonFunction::percentFormat;
    const CellFormatter ymd = &CommonFunction::dateFormatYMD;
    const CellFormatter ymdhms = &CommonFunction::dateFormatYMDHMS;
    // The stamp counts milliseconds: 1742087107 seconds is 01:05:07 UTC, and eight hours more give
    // 09:05:07.
    const qint64 stamp = 1742087107000; // 2025-03-16 09:05:07 in UTC+8

    // Numeric zero, false, an invalid value and empty text all count as no value and give a dash.
    // The text "0" further down is not empty and gives "0%".
    QTest::newRow("percent of zero") << percent << QVariant(0) << "-";
    QTest::newRow("percent of 0.0") << percent << QVariant(0.0) << "-";
    QTest::newRow("percent of nothing") << percent << QVariant() << "-";
    QTest::newRow("percent of empty text") << percent << QVariant(QString()) << "-";
    QTest::newRow("percent of false") << percent << QVariant(false) << "-";
    QTest::newRow("percent of 12.5") << percent << QVariant(12.5) << "12.5%";
    QTest::newRow("percent of whole number") << percent << QVariant(3) << "3%";
    // The sum is not exactly 0.3. The row requires the shortest digits that read back as the same
    // double, so a fixed precision would fail it.
    QTest::newRow("percent of a double sum") << percent << QVariant(0.1 + 0.2) << "0.30000000000000004%";
    QTest::newRow("percent of text") << percent << QVariant(QStringLiteral("45")) << "45%";
    QTest::newRow("percent of text zero") << percent << QVariant(QStringLiteral("0")) << "0%";
    QTest::newRow("ymd of zero") << ymd << QVariant(0) << "-";
    QTest::newRow("ymd of nothing") << ymd << QVariant() << "-";
    QTest::newRow("ymd of stamp") << ymd << QVariant(stamp) << "2025-03-16";
    // JavaScript numbers are doubles. The stamp lies far below 2^53, so the conversion loses no
    // millisecond.
    QTest::newRow("ymd of stamp as double") << ymd << QVariant(double(stamp)) << "2025-03-16";
    QTest::newRow("ymd of date text") << ymd << QVariant(QStringLiteral("2025-03-16")) << "2025-03-16";
    QTest::newRow("ymdhms of stamp") << ymdhms << QVariant(stamp) << "2025-03-16 09:05:07";
    // Text without a zone is read as local time, so the clock reading comes back unchanged.
    QTest::newRow("ymdhms of local text")
        << ymdhms << QVariant(QStringLiteral("2025-03-16 09:05:07")) << "2025-03-16 09:05:07";
    QTest::newRow("ymdhms of slashed text")
        << ymdhms << QVariant(QStringLiteral("2025/03/16 09:05:07")) << "2025-03-16 09:05:07";
    // The Z marks UTC, so 01:05:07 moves eight hours ahead to 09:05:07. The offset row below names
    // the same instant.
    QTest::newRow("ymdhms of UTC text")
        << ymdhms << QVariant(QStringLiteral("2025-03-16T01:05:07Z")) << "2025-03-16 09:05:07";
    QTest::newRow("ymdhms of offset text")
        << ymdhms << QVariant(QStringLiteral("2025-03-16T09:05:07+08:00")) << "2025-03-16 09:05:07";
    QTest::newRow("ymdhms of empty text") << ymdhms << QVariant(QString()) << "-";
}

void TestCommonFunction::cellFormatters()
{
    QFETCH(CellFormatter, formatter);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    // Row and column stay the same in all cases, so only the value can account for a difference in
    // the result.
    const QVariantMap row{{QStringLiteral("id"), 1}};
    QCOMPARE(formatter(row, QStringLiteral("column"), value), expected);
}

// Values here are seconds since the epoch, not milliseconds, and only the local time of day is
// shown. As the zone is UTC+8, second 0 would read 08:00:00.
void TestCommonFunction::dateFormatHMS_data()
{
    QTest::addColumn<QVariant>("row");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    const QVariant record = QVariantMap{{QStringLiteral("seconds"), 3600}};
    QTest::newRow("zero") << record << QVariant(0) << "-";
    // A missing value gives a dash even though the row is a usable number; the row is no
    // substitute for nothing or for empty text.
    QTest::newRow("nothing") << QVariant(7200) << QVariant() << "-";
    QTest::newRow("empty text") << QVariant(7200) << QVariant(QString()) << "-";
    QTest::newRow("one hour") << record << QVariant(3600) << "09:00:00";
    // The value 60 gives 08:01:00; had the row's 7200 been used, the result would be 10:00:00.
    QTest::newRow("value wins over a numeric row") << QVariant(7200) << QVariant(60) << "08:01:00";
    // The fraction is cut, not rounded: 45296 seconds is 12:34:56 UTC, thus 20:34:56 local.
    // Rounding up would end in 57.
    QTest::newRow("fractional seconds") << record << QVariant(45296.9) << "20:34:56";
    QTest::newRow("past midnight local") << record << QVariant(86399) << "07:59:59";
    // Text that is no number passes the choice on to a numeric row: 7200 seconds is 02:00 UTC,
    // shown as 10:00:00.
    QTest::newRow("text value takes a numeric row")
        << QVariant(7200) << QVariant(QStringLiteral("x")) << "10:00:00";
    // A record is not a number either, and its "seconds" field is not looked up: 3600 would give
    // 09:00:00, but the result is that of second 0.
    QTest::newRow("text value and record row") << record << QVariant(QStringLiteral("x")) << "08:00:00";
}

void TestCommonFunction::dateFormatHMS()
{
    QFETCH(QVariant, row);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(CommonFunction::dateFormatHMS(row, QVariant(), value), expected);
}

// The longest number at the start of the text counts, after leading blanks, and what follows is
// ignored. Text that does not start with a number gives "NaN".
void TestCommonFunction::scaleFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    QTest::newRow("pi to four") << "3.14159" << 4 << "3.1416";
    QTest::newRow("whole number to two") << "2" << 2 << "2.00";
    QTest::newRow("leading blanks and unit") << "  12.5kg" << 4 << "12.5000";
    QTest::newRow("negative") << "-0.5" << 4 << "-0.5000";
    QTest::newRow("plus sign, no integer part") << "+.25" << 2 << "0.25";
    QTest::newRow("exponent") << "1e3x" << 4 << "1000.0000";
    QTest::newRow("negative exponent") << "2.5e-1" << 4 << "0.2500";
    QTest::newRow("exponent without digits stops before e") << "1e" << 2 << "1.00";
    QTest::newRow("second point ends the number") << "1.2.3" << 2 << "1.20";
    QTest::newRow("trailing point") << "7." << 1 << "7.0";
    // Rounding half to even would give 2 here.
    QTest::newRow("tie rounds away from zero") << "2.5" << 0 << "3";
    // The double nearest to 1.005 is slightly smaller than 1.005, so it is no tie and rounds down.
    QTest::newRow("binary value below the tie") << "1.005" << 2 << "1.00";
    QTest::newRow("too large") << "1e999" << 2 << "Infinity";
    QTest::newRow("letters first") << "abc" << 4 << "NaN";
    QTest::newRow("empty") << "" << 4 << "NaN";
    QTest::newRow("point alone") << "." << 4 << "NaN";
    QTest::newRow("sign alone") << "-" << 2 << "NaN";
    QTest::newRow("number after text") << "kg 12" << 2 << "NaN";
}

void TestCommonFunction::scaleFormat()
{
    QFETCH(QString, text);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(CommonFunction::scaleFormat(text, digits), expected);
    // scale2Format() must agree with scaleFormat() at two digits, so the rows with that count
    // check both.
    if (digits == 2)
        QCOMPARE(CommonFunction::scale2Format(text), expected);
}

void TestCommonFunction::scaleDefaults()
{
    QCOMPARE(CommonFunction::scaleFormat(), QStringLiteral("0.0000"));
    QCOMPARE(CommonFunction::scale2Format(), QStringLiteral("0.00"));
}

void TestCommonFunction::copyText_data()
{
    QTest::addColumn<bool>("withClipboard");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain text") << true << QStringLiteral("{\"layout\":\"defaults\"}");
    QTest::newRow("chinese text") << true << QStringLiteral("布局配置");
    QTest::newRow("no clipboard") << false << QStringLiteral("lost");
}

void TestCommonFunction::copyText()
{
    QFETCH(bool, withClipboard);
    QFETCH(QString, text);

    Notifier notifier(nullptr);
    // The spy must be connected before the copy, because the toast is already expected when the
    // call returns.
    QSignalSpy toasts(&notifier, &Notifier::toastRequested);
    QClipboard *clipboard = withClipboard ? QGuiApplication::clipboard() : nullptr;
    if (clipboard)
        clipboard->setText(QStringLiteral("before"));

    // The future must be finished on return, for success and failure alike; no event loop runs in
    // between.
    QFuture<QString> copied = CommonFunction::copyTextTo(clipboard, text, &notifier);
    QVERIFY(copied.isFinished());

    QCOMPARE(toasts.size(), 1);
    const auto kind = toasts.first().at(0).value<Notifier::Kind>();
    const QString message = toasts.first().at(1).toString();
    if (withClipboard) {
        QCOMPARE(kind, Notifier::Success);
        QCOMPARE(message, QStringLiteral("复制成功!"));
        QCOMPARE(copied.result(), text);
        QCOMPARE(clipboard->text(), text);
    } else {
        QCOMPARE(kind, Notifier::Error);
        QCOMPARE(message, QStringLiteral("复制失败!"));
        // The failure travels inside the future as an exception, and waiting on it throws that
        // exception again.
        QVERIFY_THROWS_EXCEPTION(ClipboardFailure, copied.waitForFinished());
    }
}

// Runs the same helpers through the QML singleton, where the toast has to reach the notifier of
// the context attached to the engine.
void TestCommonFunction::copyTextFromQml()
{
    QTemporaryDir dir;
    LocalStore local(dir.filePath(QStringLiteral("local.json")));
    SessionStore session;
    // The stores are declared before the context and the engine after it, so destruction runs from
    // engine to context to stores.
    const auto owned = LoadBuilder::build({&local, &session});
    AppContext &context = *owned;
    QQmlEngine engine;
    context.attach(&engine);
    QSignalSpy toasts(context.notifier(), &Notifier::toastRequested);

    // JavaScript months start at 0, so month 2 in the dates below is March.
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Mattress.Core
        QtObject {
            property bool copied: Format.copyText("已复制")
            property string stamp: Format.formatPattern(new Date(2025, 2, 16, 9, 5, 7), "YYYY-mm-dd WWW ZZZ")
            property string greeting: Format.greeting(new Date(2025, 2, 16, 22, 0, 0))
        }
    )",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));

    QVERIFY(object->property("copied").toBool());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("已复制"));
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("复制成功!"));
    // The expected week is 10, while ISO 8601 puts this day in week 11; QDate::weekNumber() would
    // therefore not give this text.
    QCOMPARE(object->property("stamp").toString(), QStringLiteral("2025-03-16 星期日 第10周"));
    QCOMPARE(object->property("greeting").toString(), QStringLiteral("夜里好"));
}

int main(int argc, char **argv)
{
    // Local times below are written for UTC+8 without daylight saving (the operators' zone).
    qputenv("TZ", "Asia/Shanghai");
#if defined(Q_OS_WIN)
    // The C runtime has to read TZ again after it was changed, before local times are worked out.
    _tzset();
#else
    tzset();
#endif
    QGuiApplication app(argc, argv);
    TestCommonFunction test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commonfunction.moc"
