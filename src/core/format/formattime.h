#pragma once

#include <QDateTime>
#include <QString>

/**
 * @brief Turns points in time into text by letter-run patterns, counts weeks of the year and picks
 * the greeting for the hour. Everything is read in the local time zone; nothing keeps state.
 */
class FormatTime
{
  public:
    FormatTime() = delete;

    /**
     * Replaces the first run of each token letter of @p pattern, in the order W (weekday),
     * Q (quarter numeral), Z (week of the year), Y m d H M S q (numbers, zero-padded to the run's
     * length but never cut). Later runs of a letter that was already handled stay as they are.
     */
    static QString formatPattern(const QDateTime &time, const QString &pattern);

    /// Week number, 0 for the days before the first full Monday-to-Sunday week of the year.
    static int weekOfYear(const QDateTime &time);

    /// One of the eight greetings for the local hour of @p time.
    static QString greetingForHour(const QDateTime &time);

    /**
     * The local point in time that the date pickers' text names: "YYYY-MM-DD" (midnight), or with
     * @p withTime "YYYY-MM-DD HH:MM:SS". Anything else, a day or time that does not exist included
     * ("2025-02-30", "24:00:00"), gives an invalid QDateTime: it is never moved to a neighbouring day.
     */
    static QDateTime parsePickerText(const QString &text, bool withTime);
};
