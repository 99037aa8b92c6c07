/*
 * Turns the raw numbers of a sleep report into texts, whole-number shares and label positions for
 * a ring chart. The functions keep no state between calls, so they can be used in any order.
 * shares and ringLabels clean their input by the same rule: a value that is not finite or not
 * above 0 counts as 0, so both work from the same total. Where a function lays out or rounds
 * several values, the result still follows the input's order.
 */
#include "sleepreportmath.h"

#include "reporttexts.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

QString SleepReportMath::formatSleepDuration(const QJsonValue &minutes)
{
    double value = minutes.isDouble()   ? minutes.toDouble()
                   : minutes.isString() ? minutes.toString().toDouble()
                                        : 0;
    if (!std::isfinite(value) || value < 0)
        value = 0;
    const qint64 whole = static_cast<qint64>(std::floor(value));
    // 125.9 minutes become 125 whole ones, shown as 2 hours and 5 minutes.
    return QString::number(whole / 60) + ReportTexts::Hours + QString::number(whole % 60) +
           ReportTexts::Minutes;
}

QString SleepReportMath::rating(double score)
{
    // The tests run from the highest band down, so each relies on the ones above having failed.
    // NaN fails them all and lands in the lowest band.
    if (score >= 90)
        return ReportTexts::RatingExcellent;
    if (score >= 80)
        return ReportTexts::RatingGood;
    if (score >= 70)
        return ReportTexts::RatingFair;
    return ReportTexts::RatingPoor;
}

double SleepReportMath::scoreOf(const QJsonValue &score)
{
    // For null, an object or another kind, toString() is empty, which converts to 0.
    const double value = score.isDouble() ? score.toDouble() : score.toString().toDouble();
    return std::isfinite(value) ? value : 0;
}

QString SleepReportMath::scoreText(const QJsonValue &score)
{
    // Text is passed on untouched, so "85.0" keeps its zero and no number format is applied.
    if (score.isString() && !score.toString().isEmpty())
        return score.toString();
    if (!score.isDouble())
        return QStringLiteral("0");
    // The shortest digits that read back as the same double: 85.5 stays "85.5", without a tail of
    // binary rounding.
    return QString::number(score.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QList<int> SleepReportMath::shares(const QList<double> &values)
{
    QList<double> clean;
    for (double v : values)
        clean.append(std::isfinite(v) && v > 0 ? v : 0);
    const double total = std::accumulate(clean.cbegin(), clean.cend(), 0.0);
    QList<int> result(clean.size(), 0);
    if (total <= 0)
        return result;

    constexpr int Whole = 10000;
    QList<double> remainders(clean.size());
    int given = 0;
    // Three equal values give 3333.33 each: the floors add up to 9999, and the one hundredth left
    // goes to the first.
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const double exact = clean.at(i) * Whole / total;
        result[i] = static_cast<int>(std::floor(exact));
        remainders[i] = exact - result.at(i);
        given += result.at(i);
    }
    // Sorts indexes instead of the remainders themselves, so result stays in input order.
    QList<qsizetype> order(clean.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort is what favours earlier values on ties.
    std::stable_sort(order.begin(), order.end(),
                     [&remainders](qsizetype a, qsizetype b) { return remainders.at(a) > remainders.at(b); });
    // Each floor drops less than one, so the leftover is smaller than the number of values and one
    // pass hands it out.
    for (qsizetype k = 0; given < Whole && k < order.size(); ++k, ++given)
        ++result[order.at(k)];
    return result;
}

QString SleepReportMath::shareText(int hundredths)
{
    QString text = QString::number(hundredths / 100);
    const int fraction = std::abs(hundredths % 100);
    if (fraction != 0) {
        // Padding to two digits keeps 1205 at "12.05"; without it the text would read "12.5",
        // which is 1250.
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

QList<SleepReportMath::RingLabel> SleepReportMath::ringLabels(const QList<double> &values, double radius,
                                                              double arm, double labelHeight, double top,
                                                              double bottom)
{
    double total = 0;
    for (double v : values)
        total += std::isfinite(v) && v > 0 ? v : 0;
    QList<RingLabel> labels;
    if (total <= 0 || labelHeight <= 0)
        return labels;

    // Labels aim for this wider circle, arm beyond the ring's edge.
    const double outer = radius + arm;
    double before = 0;
    QList<RingLabel> sides[2];
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double v = std::isfinite(values.at(i)) && values.at(i) > 0 ? values.at(i) : 0;
        if (v <= 0)
            continue;
        // The slice's middle as a clockwise angle from twelve o'clock. For values 1, 1 and 2 the
        // middles are at 1/8, 3/8 and 3/4 of the turn, so the third goes left.
        const double mid = (before + v / 2) / total * 2 * M_PI;
        before += v;
        RingLabel label;
        // The index counts skipped slices too, so it still points into values.
        label.slice = static_cast<int>(i);
        // Slices at six o'clock and at twelve go to the right, like those just past them.
        label.right = std::sin(mid) > -1e-9;
        label.edgeX = radius * std::sin(mid);
        label.edgeY = -radius * std::cos(mid);
        label.labelY = -outer * std::cos(mid);
        sides[label.right ? 0 : 1].append(label);
    }

    // Limits for label centres, half a height inside top and bottom so that the whole label fits.
    const double lowest = top + labelHeight / 2;
    const double highest = bottom - labelHeight / 2;
    for (QList<RingLabel> &side : sides) {
        std::sort(side.begin(), side.end(),
                  [](const RingLabel &a, const RingLabel &b) { return a.labelY < b.labelY; });
        // Leave out the smallest slices' labels while the side cannot hold them all.
        while (!side.isEmpty() && (side.size() - 1) * labelHeight > highest - lowest + 1e-9) {
            // With limits -40 and 40 and a height of 20, five labels fit and a sixth drops one. If
            // the space is lower than one label, the side ends up empty.
            auto smallest =
                std::min_element(side.begin(), side.end(), [&values](const RingLabel &a, const RingLabel &b) {
                    return values.at(a.slice) < values.at(b.slice);
                });
            side.erase(smallest);
        }
        // Push each down past the one above, then back up from the bottom edge.
        for (qsizetype i = 0; i < side.size(); ++i) {
            // std::clamp needs its bounds in order, and the tolerance above lets highest fall a
            // hair below lowest.
            double y = std::clamp(side[i].labelY, lowest, std::max(lowest, highest));
            if (i > 0)
                y = std::max(y, side[i - 1].labelY + labelHeight);
            side[i].labelY = y;
        }
        // With the same limits, wishes of 30 and 35 become 30 and 50 on the way down, then 20 and
        // 40 here.
        for (qsizetype i = side.size() - 1; i >= 0; --i) {
            const double limit = i + 1 < side.size() ? side[i + 1].labelY - labelHeight : highest;
            side[i].labelY = std::min(side[i].labelY, limit);
        }
        for (RingLabel &label : side) {
            // Turn level on the circle just outside the ring, at the label's height, so the line
            // never crosses the ring; beyond the circle's height, straight above or below the edge.
            const double level =
                std::abs(label.labelY) < outer ? std::sqrt(outer * outer - label.labelY * label.labelY) : 0;
            const double bend = std::max(std::abs(label.edgeX), level);
            label.bendX = label.right ? bend : -bend;
            labels.append(label);
        }
    }
    // The labels were gathered side by side and by height; this brings back slice order.
    std::sort(labels.begin(), labels.end(),
              [](const RingLabel &a, const RingLabel &b) { return a.slice < b.slice; });
    return labels;
}
