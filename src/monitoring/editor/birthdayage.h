#pragma once

#include <QDate>
#include <optional>

/// @brief Age in completed years from a date of birth.
class BirthdayAge
{
  public:
    BirthdayAge() = delete;

    /**
     * Whole years completed between @p birth and @p today; nothing when @p birth lies after
     * @p today. Someone born on 29 February completes a year on 28 February in common years.
     */
    static std::optional<int> ageOn(const QDate &birth, const QDate &today);
    /// A "YYYY-MM-DD" text as a date; an invalid date when it is not one.
    static QDate parse(const QString &text);
};
