#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

/// @brief The sleep report's arithmetic: durations, the rating, and the stage shares.
class SleepReportMath
{
public:
    SleepReportMath() = delete;

    /// Minutes as "H小时M分钟" (hours do not wrap at 24, fractions of a minute are dropped); a
    /// missing or non-numeric value counts as 0.
    static QString formatSleepDuration(const QJsonValue &minutes);
    /// The rating of a score, bounds inclusive: 90, 80 and 70 start the upper bands.
    static QString rating(double score);
    /// A score as a number; missing or non-numeric counts as 0.
    static double scoreOf(const QJsonValue &score);
    /// The score as the service sent it ("85", "85.5"); 0 when missing.
    static QString scoreText(const QJsonValue &score);

    /**
     * Each value's share of the total in hundredths of a per cent, rounded so that the shares add
     * up to exactly 10000 (largest remainders get the leftover hundredths, earlier values first on
     * ties). Negative values count as 0; an all-zero list gives all zeros.
     */
    static QList<int> shares(const QList<double> &values);
    /// Hundredths of a per cent as text with at most two decimals: 4000 → "40", 1250 → "12.5".
    static QString shareText(int hundredths);
};
