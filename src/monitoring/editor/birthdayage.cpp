/*
 * Counts completed years from calendar parts and reads dates in one fixed format.
 */
#include "birthdayage.h"

#include <QString>

std::optional<int> BirthdayAge::ageOn(const QDate &birth, const QDate &today)
{
    if (!birth.isValid() || !today.isValid() || birth > today)
        return std::nullopt;
    int age = today.year() - birth.year();
    int month = birth.month();
    int day = birth.day();
    if (month == 2 && day == 29 && !QDate::isLeapYear(today.year()))
        day = 28;
    // Born 2000-02-29, on 2023-02-28: day is 28 by now, so the age stays 23.
    if (today.month() < month || (today.month() == month && today.day() < day))
        --age;
    return age;
}

QDate BirthdayAge::parse(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}
