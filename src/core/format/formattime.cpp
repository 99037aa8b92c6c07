/*
 * Fills date patterns, counts weeks, picks greetings and reads the date pickers' text.
 * formatPattern converts the time to local once, then rewrites a copy of the pattern letter by
 * letter, with replaceFirstRun finding each run and a callback turning its length into text. It
 * relies on weekOfYear for the week token and on FormatTexts for the wording.
 */
#include "formattime.h"

#include "formattexts.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace {

/// The first run of @p letter in @p text: start index and length (length 0 when absent).
struct Run
{
    qsizetype start = -1;
    qsizetype length = 0;
};

Run firstRun(const QString &text, QChar letter)
{
    Run run;
    run.start = text.indexOf(letter);
    if (run.start < 0)
        return run;
    qsizetype end = run.start;
    while (end < text.size() && text.at(end) == letter)
        ++end;
    run.length = end - run.start;
    return run;
}

// The callback receives the run's length, because the length selects the form or the padding:
// "YYYY" passes 4. A letter that is absent leaves the text untouched and the callback uncalled.
template <typename Replace> void replaceFirstRun(QString &text, QChar letter, Replace replacement)
{
    const Run run = firstRun(text, letter);
    if (run.length > 0)
        text.replace(run.start, run.length, replacement(run.length));
}

int quarterOf(const QDate &date)
{
    // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2. An invalid date
    // gives 0.
    return date.isValid() ? (date.month() - 1) / 3 + 1 : 0;
}

QString padded(int value, qsizetype width)
{
    // 7 at width 2 gives "07", while 2025 at width 2 stays "2025".
    const QString digits = QString::number(value);
    // A run of one letter asks for no padding; longer runs pad but never cut the number.
    return width < 2 ? digits : digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString FormatTime::formatPattern(const QDateTime &time, const QString &pattern)
{
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    const QTime clock = local.time();
    QString text = pattern;

    replaceFirstRun(text, QLatin1Char('W'), [&](qsizetype length) {
        const QString &numeral = FormatTexts::weekdayNumeral(date.dayOfWeek());
        if (length == 1)
            return numeral;
        if (length == 2)
            return FormatTexts::weekdayShortPrefix() + numeral;
        return FormatTexts::weekdayLongPrefix() + numeral;
    });
    replaceFirstRun(text, QLatin1Char('Q'), [&](qsizetype length) {
        const QString &numeral = FormatTexts::quarterNumeral(quarterOf(date));
        // Only a run of exactly four gives the full phrase, such as "第二季度" for May; other lengths
        // give the bare numeral.
        return length == 4 ? FormatTexts::ordinalPrefix() + numeral + FormatTexts::quarterSuffix() : numeral;
    });
    replaceFirstRun(text, QLatin1Char('Z'), [&](qsizetype length) {
        const QString number = QString::number(weekOfYear(local));
        return length == 3 ? FormatTexts::ordinalPrefix() + number + FormatTexts::weekSuffix() : number;
    });

    // Case matters: "m" is the month and "M" the minute, "Q" the quarter as a numeral and "q" as
    // digits.
    const std::pair<QChar, int> numbers[] = {
        {QLatin1Char('Y'), date.year()},     {QLatin1Char('m'), date.month()},
        {QLatin1Char('d'), date.day()},      {QLatin1Char('H'), clock.hour()},
        {QLatin1Char('M'), clock.minute()},  {QLatin1Char('S'), clock.second()},
        {QLatin1Char('q'), quarterOf(date)},
    };
    // Replacements insert only digits and Chinese characters, so a later letter never matches text
    // that an earlier step put in.
    for (const auto &[letter, value] : numbers) {
        const int number = value < 0 ? 0 : value; // QTime reports -1 for an invalid time
        replaceFirstRun(text, letter, [number](qsizetype length) { return padded(number, length); });
    }
    return text;
}

int FormatTime::weekOfYear(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    if (!local.isValid())
        return 0;
    // Sunday is weekday 7, so adding 6 - 7 = -1 days leads back to the Saturday of the same
    // Monday-to-Sunday week.
    const QDate date = local.date();
    // Weeks run Monday to Sunday; the week is placed in the year of its Saturday.
    const QDate saturday = date.addDays(6 - date.dayOfWeek());
    const QDateTime saturdayAt(saturday, local.time());

    // Counting starts at a Monday after this day: 2025 begins on a Wednesday, so its week 1 starts
    // on 6 January; 2024 begins on a Monday, so its week 1 starts on 8 January. Late December can
    // belong to the next year: 29 December 2025 has its Saturday on 3 January 2026 and gives 0.
    const QDate newYear(saturday.year(), 1, 1);
    const int newYearWeekday = newYear.dayOfWeek();
    // The first Monday strictly after 1 January.
    const QDate firstMonday = newYearWeekday == 7 ? newYear.addDays(1) : newYear.addDays(8 - newYearWeekday);
    const QDateTime firstMondayAt(firstMonday, QTime(0, 0));

    constexpr double msPerDay = 86'400'000.0;
    // For 8 January 2025 at noon, Saturday the 11th is 5.5 days after Monday the 6th; that rounds
    // up to 6 days, and 6 / 7 rounds up to week 1. Saturday is never close to the end of a
    // seven-day span, so an hour of daylight saving shift cannot change the week.
    const double days = std::ceil(double(firstMondayAt.msecsTo(saturdayAt)) / msPerDay);
    const int week = int(std::ceil(days / 7.0));
    return week > 0 ? week : 0;
}

QString FormatTime::greetingForHour(const QDateTime &time)
{
    const int hour = time.toLocalTime().time().hour();
    // Each bound is exclusive, so 09:00 is already forenoon. An invalid time has hour -1 and lands
    // in this first branch.
    if (hour < 6)
        return FormatTexts::greetingEarlyMorning();
    if (hour < 9)
        return FormatTexts::greetingMorning();
    if (hour < 12)
        return FormatTexts::greetingForenoon();
    if (hour < 14)
        return FormatTexts::greetingNoon();
    if (hour < 17)
        return FormatTexts::greetingAfternoon();
    if (hour < 19)
        return FormatTexts::greetingDusk();
    if (hour < 22)
        return FormatTexts::greetingEvening();
    return FormatTexts::greetingNight();
}

QDateTime FormatTime::parsePickerText(const QString &text, bool withTime)
{
    static const QRegularExpression dayOnly(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    static const QRegularExpression dayAndTime(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = (withTime ? dayAndTime : dayOnly).match(text);
    if (!m.hasMatch())
        return {};
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time = withTime ? QTime(number(4), number(5), number(6)) : QTime(0, 0);
    // The patterns check only the digits and separators, so month 13 or hour 25 gets past them and
    // is stopped here.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}
