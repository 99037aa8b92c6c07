/*
 * Checks calendar and clock text against tables of fixed dates. Each table slot, ending in _data,
 * fills rows of input and expected output; Qt Test then runs its partner slot once per row, which
 * fetches the row, makes one call to FormatTime and compares the result. The dates are built in
 * local time by at(), since the functions read a time in the local zone, and so the expected text
 * need not name a zone. One check has no table: it passes a UTC time to prove that conversion.
 * Nothing is carried from one row to the next.
 */
#include "formattime.h"

#include <QTest>

namespace {
// Leaving out the time gives midnight, so at(2025, 3, 17) is the first instant of that Monday, the
// edge on which the week number changes.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); // local time
}
} // namespace

// Qt Test runs the private slots in the order declared and pairs a table with its check by name
// alone: renaming one of the two without the other leaves the check without rows.
class TestFormatTime : public QObject
{
    Q_OBJECT
  private slots:
    void formatPattern_data();
    void formatPattern();
    void weekOfYear_data();
    void weekOfYear();
    void greeting_data();
    void greeting();
    void readsTheInstantInLocalTime();
    void parsesPickerText_data();
    void parsesPickerText();
};

void TestFormatTime::formatPattern_data()
{
    // Values are streamed into a row in the order of these columns and must have the column's
    // type; a plain string literal is taken as UTF-8 text for a QString column.
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // A Sunday whose month, hour, minute and second are single digits, so padded and unpadded
    // output differ in four places.
    const QDateTime sunday = at(2025, 3, 16, 9, 5, 7);
    QTest::newRow("padded date and time") << sunday << "YYYY-mm-dd HH:MM:SS"
                                          << "2025-03-16 09:05:07";
    QTest::newRow("unpadded date and time") << sunday << "Y-m-d H:M:S"
                                            << "2025-3-16 9:5:7";
    QTest::newRow("weekday numeral") << sunday << "W"
                                     << "日";
    QTest::newRow("weekday short") << sunday << "WW"
                                   << "周日";
    QTest::newRow("weekday long") << sunday << "WWW"
                                  << "星期日";
    QTest::newRow("weekday longer run") << sunday << "WWWWW"
                                        << "星期日";
    QTest::newRow("month, day and weekday") << sunday << "mm月dd日，WWW"
                                            << "03月16日，星期日";
    QTest::newRow("monday numeral") << at(2025, 3, 17) << "WW"
                                    << "周一";
    QTest::newRow("saturday numeral") << at(2025, 3, 22) << "W"
                                      << "六";
    QTest::newRow("quarter long") << sunday << "QQQQ"
                                  << "第一季度";
    QTest::newRow("quarter numeral") << sunday << "Q"
                                     << "一";
    // Only the run of four gives the long quarter name; three letters still give the bare numeral,
    // unlike the weekday, which turns long at three.
    QTest::newRow("quarter three letters") << sunday << "QQQ"
                                           << "一";
    QTest::newRow("quarter number") << sunday << "q"
                                    << "1";
    QTest::newRow("quarter padded") << sunday << "qq"
                                    << "01";
    // April is the first month of the second quarter. Both tokens are replaced in one pattern,
    // because Q and q count as different letters.
    QTest::newRow("second quarter") << at(2025, 4, 1) << "QQQQ q"
                                    << "第二季度 2";
    // The last day of September and, in the next row, the first of October hold the border between
    // quarters three and four.
    QTest::newRow("third quarter") << at(2025, 9, 30) << "Q"
                                   << "三";
    QTest::newRow("fourth quarter") << at(2025, 10, 1) << "QQQQ"
                                    << "第四季度";
    // Three letters wrap the week number in words, while one or two give the number alone.
    QTest::newRow("week ordinal") << at(2025, 3, 17) << "ZZZ"
                                  << "第11周";
    QTest::newRow("week plain") << at(2025, 3, 17) << "Z"
                                << "11";
    // Sunday 16 March still belongs to the week that began on Monday the 10th, hence 10 and not
    // the 11 of the following day.
    QTest::newRow("week two letters") << at(2025, 3, 16) << "ZZ"
                                      << "10";
    // Only the first run of a letter is a token. The second YYYY stays as literal text.
    QTest::newRow("only first run of a letter") << sunday << "YYYY/YYYY"
                                                << "2025/YYYY";
    QTest::newRow("only first run of m") << sunday << "m-m"
                                         << "3-m";
    // The run length is a minimum width: two letters do not shorten 2025 to 25.
    QTest::newRow("padding never cuts the year") << sunday << "YY"
                                                 << "2025";
    // Zeros fill up to the run length: six places make 2025 into 002025, three make month 3 into
    // 003.
    QTest::newRow("padding wider than the number") << sunday << "YYYYYY mmm"
                                                   << "002025 003";
    // M is the minute (5) and m the month (3), so mixing up the case gives a wrong but plausible
    // number.
    QTest::newRow("letters are case-sensitive") << sunday << "M m"
                                                << "5 3";
    QTest::newRow("no tokens") << sunday << "abc，中文"
                               << "abc，中文";
    QTest::newRow("midnight") << at(2025, 1, 1) << "HH:MM:SS"
                              << "00:00:00";
    QTest::newRow("replaced text is not read again") << at(2025, 3, 17, 13, 45) << "WWW H"
                                                     << "星期一 13";
}

void TestFormatTime::formatPattern()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatTime::formatPattern(time, pattern), expected);
}

// The expected rule: weeks start on Monday, week 1 starts on the year's first Monday, and days
// before it are week 0. The year that counts is that of the week's Saturday.
void TestFormatTime::weekOfYear_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("week");

    // 2024 begins on a Monday: its first Monday after 1 January is the 8th.
    QTest::newRow("2024-01-01") << at(2024, 1, 1, 12) << 0;
    // The last second of Sunday and the midnight after it, in the next row, pin the change of week
    // to the start of Monday.
    QTest::newRow("2024-01-07 late") << at(2024, 1, 7, 23, 59, 59) << 0;
    QTest::newRow("2024-01-08 midnight") << at(2024, 1, 8) << 1;
    QTest::newRow("2024-01-14") << at(2024, 1, 14, 8) << 1;
    QTest::newRow("2024-01-15") << at(2024, 1, 15) << 2;
    // 2025 begins on a Wednesday.
    QTest::newRow("2025-01-01") << at(2025, 1, 1) << 0;
    QTest::newRow("2025-01-05") << at(2025, 1, 5, 18) << 0;
    QTest::newRow("2025-01-06") << at(2025, 1, 6) << 1;
    // The same Sunday in the morning and at midnight gives the same week: the time of day must not
    // shift the count.
    QTest::newRow("2025-03-16 morning") << at(2025, 3, 16, 9, 5, 7) << 10;
    QTest::newRow("2025-03-16 midnight") << at(2025, 3, 16) << 10;
    QTest::newRow("2025-03-17") << at(2025, 3, 17) << 11;
    // From the first Monday, 6 January, to 28 December are 356 days, that is 50 full weeks, so
    // this day lies in week 51.
    QTest::newRow("2025-12-28") << at(2025, 12, 28, 12) << 51;
    // Its Saturday lies in 2026, before that year's first Monday.
    QTest::newRow("2025-12-29") << at(2025, 12, 29) << 0;
    QTest::newRow("2025-12-31") << at(2025, 12, 31, 23) << 0;
    // 2023 begins on a Sunday: the first Monday after it is 2 January.
    // 1 January 2023 is a Sunday: its Saturday is the last day of 2022.
    QTest::newRow("2023-01-01") << at(2023, 1, 1) << 52;
    QTest::newRow("2023-01-02") << at(2023, 1, 2) << 1;
}

void TestFormatTime::weekOfYear()
{
    QFETCH(QDateTime, time);
    QFETCH(int, week);
    QCOMPARE(FormatTime::weekOfYear(time), week);
}

// Each greeting has two rows, its first and its last minute, so moving any border by an hour or a
// minute breaks a row.
void TestFormatTime::greeting_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("greeting");

    QTest::newRow("00:00") << 0 << 0 << "凌晨好";
    QTest::newRow("05:59") << 5 << 59 << "凌晨好";
    QTest::newRow("06:00") << 6 << 0 << "早上好";
    QTest::newRow("08:59") << 8 << 59 << "早上好";
    QTest::newRow("09:00") << 9 << 0 << "上午好";
    QTest::newRow("11:59") << 11 << 59 << "上午好";
    QTest::newRow("12:00") << 12 << 0 << "中午好";
    QTest::newRow("13:59") << 13 << 59 << "中午好";
    QTest::newRow("14:00") << 14 << 0 << "下午好";
    QTest::newRow("16:59") << 16 << 59 << "下午好";
    QTest::newRow("17:00") << 17 << 0 << "傍晚好";
    QTest::newRow("18:59") << 18 << 59 << "傍晚好";
    QTest::newRow("19:00") << 19 << 0 << "晚上好";
    QTest::newRow("21:59") << 21 << 59 << "晚上好";
    QTest::newRow("22:00") << 22 << 0 << "夜里好";
    QTest::newRow("23:59") << 23 << 59 << "夜里好";
}

void TestFormatTime::greeting()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, greeting);
    // The date is fixed, as only the clock time varies between rows.
    QCOMPARE(FormatTime::greetingForHour(at(2025, 3, 16, hour, minute)), greeting);
}

void TestFormatTime::readsTheInstantInLocalTime()
{
    // The same instant given in UTC is formatted in the local zone.
    const QDateTime local = at(2025, 3, 16, 9, 5, 7);
    // At eight hours east of UTC this instant reads 01:05:07 in UTC; without conversion the text
    // would show that hour, and the greeting below would be the one for the small hours.
    QCOMPARE(FormatTime::formatPattern(local.toUTC(), QStringLiteral("YYYY-mm-dd HH:MM:SS")),
             QStringLiteral("2025-03-16 09:05:07"));
    QCOMPARE(FormatTime::greetingForHour(local.toUTC()), QStringLiteral("上午好"));
}

void TestFormatTime::parsesPickerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QDateTime>("expected"); // invalid: the text names no point in time

    // Without a time the result is midnight at the start of the day.
    QTest::newRow("day") << "2025-03-16" << false << at(2025, 3, 16);
    QTest::newRow("leap day") << "2024-02-29" << false << at(2024, 2, 29);
    QTest::newRow("day and time") << "2025-03-16 09:05:07" << true << at(2025, 3, 16, 9, 5, 7);
    QTest::newRow("last second of a year") << "2025-12-31 23:59:59" << true << at(2025, 12, 31, 23, 59, 59);
    // A day that does not exist is refused, never rolled over into the next month.
    QTest::newRow("30 February") << "2025-02-30" << false << QDateTime();
    QTest::newRow("29 February of a common year") << "2025-02-29 10:00:00" << true << QDateTime();
    QTest::newRow("month 13") << "2025-13-01" << false << QDateTime();
    QTest::newRow("day 0") << "2025-03-00" << false << QDateTime();
    QTest::newRow("hour 24") << "2025-03-16 24:00:00" << true << QDateTime();
    QTest::newRow("minute 60") << "2025-03-16 10:60:00" << true << QDateTime();
    // Only the exact shape the pickers write.
    QTest::newRow("empty") << "" << false << QDateTime();
    QTest::newRow("unpadded") << "2025-3-16" << false << QDateTime();
    QTest::newRow("trailing blank") << "2025-03-16 " << false << QDateTime();
    // The flag alone decides which shape is required; the text is not inspected to choose one, so
    // this row and the next are refused although each would be valid under the other flag.
    QTest::newRow("time where a day is read") << "2025-03-16 09:05:07" << false << QDateTime();
    QTest::newRow("day where a time is read") << "2025-03-16" << true << QDateTime();
    // These Arabic-Indic digits spell 2025-03-16, yet only the digits 0 to 9 are accepted.
    QTest::newRow("other digits") << QString::fromUtf8("٢٠٢٥-٠٣-١٦") << false << QDateTime();
}

void TestFormatTime::parsesPickerText()
{
    QFETCH(QString, text);
    QFETCH(bool, withTime);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = FormatTime::parsePickerText(text, withTime);
    // Validity is compared first. Rows that expect a refusal end here, and the point in time is
    // compared only where there is one.
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(parsed, expected);
}

QTEST_GUILESS_MAIN(TestFormatTime)
#include "tst_formattime.moc"
