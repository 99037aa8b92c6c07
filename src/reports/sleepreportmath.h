#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantList>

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

    /// Where the outside label of one ring slice goes. Coordinates are relative to the ring's centre,
    /// y pointing down; the ring starts at twelve o'clock and runs clockwise.
    struct RingLabel
    {
        int slice = -1;
        bool right = true; ///< the label stands right of the ring (left otherwise)
        double edgeX = 0;  ///< where the leader line leaves the slice, on the outer edge
        double edgeY = 0;
        double bendX = 0;  ///< where the leader line turns level, outside the ring
        double labelY = 0; ///< the label's vertical centre
    };
    /**
     * Outside labels of a ring of outer radius @p radius, one per slice with a positive value, laid
     * out so that none overlaps another: each side's labels are stacked at least @p labelHeight apart
     * and kept between @p top and @p bottom. When a side cannot hold all its labels, those of its
     * smallest slices are left out. Slices without a value get no label.
     */
    static QList<RingLabel> ringLabels(const QList<double> &values, double radius, double arm,
                                       double labelHeight, double top, double bottom);
};
