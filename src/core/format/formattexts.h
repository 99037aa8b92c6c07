/*
 * Holds the Chinese wording that FormatTime puts into patterns and greetings and that
 * CommonFunction shows in its copy toasts. The numeral lookups return references to static arrays,
 * which stay valid for the callers; the other functions return a new string.
 */
#pragma once

#include <QString>

/// Every operator-visible text of the formatting helpers, in one place.
namespace FormatTexts {

/// Weekday numerals, Monday first (QDate::dayOfWeek() - 1 indexes them).
inline const QString &weekdayNumeral(int dayOfWeek)
{
    static const QString numerals[] = {
        QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
        QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日"),
    };
    // An invalid QDate reports weekday 0, which is treated as 7 and picks index 6, so the lookup
    // stays inside the array.
    return numerals[(dayOfWeek >= 1 && dayOfWeek <= 7 ? dayOfWeek : 7) - 1];
}

inline const QString &quarterNumeral(int quarter)
{
    static const QString numerals[] = {
        QStringLiteral("一"),
        QStringLiteral("二"),
        QStringLiteral("三"),
        QStringLiteral("四"),
    };
    // Quarter 0, which stands for an invalid date, falls back to the first numeral.
    return numerals[(quarter >= 1 && quarter <= 4 ? quarter : 1) - 1];
}

inline QString weekdayShortPrefix()
{
    return QStringLiteral("周");
}
inline QString weekdayLongPrefix()
{
    return QStringLiteral("星期");
}
// Opens both the quarter and the week phrase, as in "第二季度" and "第12周".
inline QString ordinalPrefix()
{
    return QStringLiteral("第");
}
inline QString quarterSuffix()
{
    return QStringLiteral("季度");
}
inline QString weekSuffix()
{
    return QStringLiteral("周");
}

inline QString greetingEarlyMorning()
{
    return QStringLiteral("凌晨好");
}
inline QString greetingMorning()
{
    return QStringLiteral("早上好");
}
inline QString greetingForenoon()
{
    return QStringLiteral("上午好");
}
inline QString greetingNoon()
{
    return QStringLiteral("中午好");
}
inline QString greetingAfternoon()
{
    return QStringLiteral("下午好");
}
inline QString greetingDusk()
{
    return QStringLiteral("傍晚好");
}
inline QString greetingEvening()
{
    return QStringLiteral("晚上好");
}
inline QString greetingNight()
{
    return QStringLiteral("夜里好");
}

inline QString copySucceeded()
{
    return QStringLiteral("复制成功!");
}
inline QString copyFailed()
{
    return QStringLiteral("复制失败!");
}

} // namespace FormatTexts
