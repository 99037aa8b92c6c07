#include "sleepreportmath.h"

#include "reporttexts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

QString SleepReportMath::formatSleepDuration(const QJsonValue &minutes)
{
    double value = minutes.isDouble() ? minutes.toDouble() : minutes.isString() ? minutes.toString().toDouble() : 0;
    if (!std::isfinite(value) || value < 0)
        value = 0;
    const qint64 whole = static_cast<qint64>(std::floor(value));
    return QString::number(whole / 60) + ReportTexts::Hours + QString::number(whole % 60) + ReportTexts::Minutes;
}

QString SleepReportMath::rating(double score)
{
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
    const double value = score.isDouble() ? score.toDouble() : score.toString().toDouble();
    return std::isfinite(value) ? value : 0;
}

QString SleepReportMath::scoreText(const QJsonValue &score)
{
    if (score.isString() && !score.toString().isEmpty())
        return score.toString();
    if (!score.isDouble())
        return QStringLiteral("0");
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
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const double exact = clean.at(i) * Whole / total;
        result[i] = static_cast<int>(std::floor(exact));
        remainders[i] = exact - result.at(i);
        given += result.at(i);
    }
    QList<qsizetype> order(clean.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&remainders](qsizetype a, qsizetype b) { return remainders.at(a) > remainders.at(b); });
    for (qsizetype k = 0; given < Whole && k < order.size(); ++k, ++given)
        ++result[order.at(k)];
    return result;
}

QString SleepReportMath::shareText(int hundredths)
{
    QString text = QString::number(hundredths / 100);
    const int fraction = std::abs(hundredths % 100);
    if (fraction != 0) {
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}
