// The sleep report's arithmetic: durations, ratings, the score ring and the stage shares.

#include "reporttexts.h"
#include "sleepreportcontroller.h"
#include "sleepreportmath.h"
#include "vitaltrendcontroller.h"

#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numeric>

// Checks the calculations behind the sleep report and the trend axis by passing plain values to
// functions that need no controller object, service or event loop. Most tests are tables: a _data
// function lists inputs with exact expected results, and the test of the same name runs once per
// row. The label layout is checked by its rules instead of exact positions, because many
// placements would be valid. Shares are handled as whole hundredths of a percent, so 10000 stands
// for 100 % and sums can be compared exactly.
class TestSleepReportMath : public QObject
{
    Q_OBJECT

  private slots:
    void formatSleepDuration_data();
    void formatSleepDuration();
    void rating_data();
    void rating();
    void scoreRing_data();
    void scoreRing();
    void sharesAddUpToHundred_data();
    void sharesAddUpToHundred();
    void shareText_data();
    void shareText();
    void stageLabels();
    void ringLabelsNeverOverlap_data();
    void ringLabelsNeverOverlap();
    void niceAxisMax_data();
    void niceAxisMax();
};

void TestSleepReportMath::formatSleepDuration_data()
{
    QTest::addColumn<QJsonValue>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << QJsonValue(0) << "0小时0分钟";
    QTest::newRow("61") << QJsonValue(61) << "1小时1分钟";
    QTest::newRow("475") << QJsonValue(475) << "7小时55分钟";
    QTest::newRow("1500, no wrap at a day") << QJsonValue(1500) << "25小时0分钟";
    // Missing and null values count as 0 minutes, so the row still shows a duration.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "0小时0分钟";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0小时0分钟";
    // 119.9 is cut to 119 minutes, 1 hour 59; rounding would give 2 hours.
    QTest::newRow("fraction dropped") << QJsonValue(119.9) << "1小时59分钟";
    // A number sent as text is read as that number: 90 minutes are 1 hour 30.
    QTest::newRow("text number") << QJsonValue(QStringLiteral("90")) << "1小时30分钟";
}

void TestSleepReportMath::formatSleepDuration()
{
    QFETCH(QJsonValue, minutes);
    QFETCH(QString, text);
    QCOMPARE(SleepReportMath::formatSleepDuration(minutes), text);
}

void TestSleepReportMath::rating_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("rating");
    QTest::newRow("100") << 100.0 << "睡眠优秀";
    // Each limit belongs to the better rating: 90, 80 and 70 are the lowest scores of their bands.
    QTest::newRow("90") << 90.0 << "睡眠优秀";
    // The score is not rounded before it is rated, so 89.9 stays below 90.
    QTest::newRow("89.9") << 89.9 << "睡眠良好";
    QTest::newRow("80") << 80.0 << "睡眠良好";
    QTest::newRow("79") << 79.0 << "睡眠一般";
    QTest::newRow("70") << 70.0 << "睡眠一般";
    QTest::newRow("69") << 69.0 << "睡眠较差";
    QTest::newRow("0") << 0.0 << "睡眠较差";
}

void TestSleepReportMath::rating()
{
    QFETCH(double, score);
    QFETCH(QString, rating);
    QCOMPARE(SleepReportMath::rating(score), rating);
}

void TestSleepReportMath::scoreRing_data()
{
    QTest::addColumn<QJsonValue>("score");
    QTest::addColumn<double>("filled");
    QTest::addColumn<double>("remainder");
    QTest::newRow("100 fills the ring") << QJsonValue(100) << 100.0 << 0.0;
    QTest::newRow("0 is all remainder") << QJsonValue(0) << 0.0 << 100.0;
    // A missing score draws the same ring as 0, with the remainder filling the full 100.
    QTest::newRow("missing counts as 0") << QJsonValue(QJsonValue::Undefined) << 0.0 << 100.0;
    QTest::newRow("85") << QJsonValue(85) << 85.0 << 15.0;
}

void TestSleepReportMath::scoreRing()
{
    QFETCH(QJsonValue, score);
    QFETCH(double, filled);
    QFETCH(double, remainder);
    const QVariantList slices = SleepReportController::scoreSlicesFor(score);
    // Both slices are present even when one of them is 0, so the positions read below are valid
    // for every row.
    QCOMPARE(slices.size(), 2);
    const QVariantMap first = slices.at(0).toMap();
    const QVariantMap second = slices.at(1).toMap();
    QCOMPARE(first.value(QStringLiteral("label")).toString(), QStringLiteral("睡眠评分"));
    QCOMPARE(first.value(QStringLiteral("value")).toDouble(), filled);
    QCOMPARE(first.value(QStringLiteral("color")).toString(), QStringLiteral("#3357FF"));
    QCOMPARE(second.value(QStringLiteral("value")).toDouble(), remainder);
    QCOMPARE(second.value(QStringLiteral("color")).toString(), QStringLiteral("#e1dbe4"));
}

void TestSleepReportMath::sharesAddUpToHundred_data()
{
    QTest::addColumn<QList<double>>("minutes");
    QTest::addColumn<QList<int>>("hundredths");
    // Each third is 3333.33 and is cut to 3333. That adds up to 9999, and the missing hundredth
    // goes to the first of the equal slices.
    QTest::newRow("thirds") << QList<double>{1, 1, 1, 0, 0} << QList<int>{3334, 3333, 3333, 0, 0};
    // One seventh is 1428.57 and three are 4285.71. Cut down they add up to 9997, so three
    // hundredths are left: the largest fraction, the last slice, gets one, and the first two of
    // the tied slices get the others.
    QTest::newRow("sevenths") << QList<double>{1, 1, 1, 1, 3} << QList<int>{1429, 1429, 1428, 1428, 4286};
    QTest::newRow("exact") << QList<double>{120, 60, 120, 0, 0} << QList<int>{4000, 2000, 4000, 0, 0};
    QTest::newRow("one stage") << QList<double>{0, 0, 0, 0, 480} << QList<int>{0, 0, 0, 0, 10000};
    // 1 of 100000 is 0.1 hundredths and the rest is 9999.9. The left-over unit goes to the larger
    // fraction, so the tiny slice shows 0 and the other a full 10000.
    QTest::newRow("tiny beside large") << QList<double>{1, 99999, 0, 0, 0} << QList<int>{0, 10000, 0, 0, 0};
    QTest::newRow("small share kept") << QList<double>{1, 999, 0, 0, 0} << QList<int>{10, 9990, 0, 0, 0};
    QTest::newRow("all zero") << QList<double>{0, 0, 0, 0, 0} << QList<int>{0, 0, 0, 0, 0};
    // The -5 is left out of the total too: the two remaining minutes are 5000 each.
    QTest::newRow("negative counts as zero")
        << QList<double>{-5, 1, 1, 0, 0} << QList<int>{0, 5000, 5000, 0, 0};
}

void TestSleepReportMath::sharesAddUpToHundred()
{
    QFETCH(QList<double>, minutes);
    QFETCH(QList<int>, hundredths);
    const QList<int> got = SleepReportMath::shares(minutes);
    QCOMPARE(got, hundredths);
    const int sum = std::accumulate(got.cbegin(), got.cend(), 0);
    const bool anyTime = std::any_of(minutes.cbegin(), minutes.cend(), [](double m) { return m > 0; });
    // Without any positive time there is nothing to divide, and the shares stay 0 instead of being
    // forced to 10000.
    QCOMPARE(sum, anyTime ? 10000 : 0);
}

void TestSleepReportMath::shareText_data()
{
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 4000 << "40";
    // Trailing zeros are dropped, so 12.50 is written 12.5 and 40.00 is written 40.
    QTest::newRow("one decimal") << 1250 << "12.5";
    QTest::newRow("two decimals") << 3333 << "33.33";
    // The hundredths need their leading zero: 1405 is 14.05, not 14.5.
    QTest::newRow("leading zero decimal") << 1405 << "14.05";
    QTest::newRow("hundred") << 10000 << "100";
    QTest::newRow("zero") << 0 << "0";
}

void TestSleepReportMath::shareText()
{
    QFETCH(int, hundredths);
    QFETCH(QString, text);
    QCOMPARE(SleepReportMath::shareText(hundredths), text);
}

void TestSleepReportMath::stageLabels()
{
    // The minutes add up to 300, so 120 are 40 % and 30 are 10 %. A QJsonObject sorts its keys, so
    // the order of the slices has to come from stageSlicesFor() and not from this list.
    const QJsonObject session{{QStringLiteral("qysc"), 30},
                              {QStringLiteral("zcqxsc"), 30},
                              {QStringLiteral("qdsmsc"), 120},
                              {QStringLiteral("zdsmsc"), 60},
                              {QStringLiteral("sdsmsc"), 60}};
    const QVariantList slices = SleepReportController::stageSlicesFor(session);
    QStringList names;
    for (const QVariant &s : slices)
        names.append(s.toMap().value(QStringLiteral("name")).toString());
    QCOMPARE(names, (QStringList{QStringLiteral("起夜"), QStringLiteral("清醒"), QStringLiteral("浅睡"),
                                 QStringLiteral("中睡"), QStringLiteral("深睡")}));
    QCOMPARE(slices.at(2).toMap().value(QStringLiteral("label")).toString(),
             QStringLiteral("浅睡120分钟\n占比40%"));
    QCOMPARE(slices.at(0).toMap().value(QStringLiteral("label")).toString(),
             QStringLiteral("起夜30分钟\n占比10%"));
    QCOMPARE(slices.at(0).toMap().value(QStringLiteral("color")).toString(), QStringLiteral("#5470c6"));
    QCOMPARE(slices.at(4).toMap().value(QStringLiteral("color")).toString(), QStringLiteral("#73c0de"));
}

void TestSleepReportMath::ringLabelsNeverOverlap_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("half"); // half the box's height
    QTest::addColumn<int>("shown");
    // Two tiny slices side by side at the top: their natural places lie a few pixels apart.
    QTest::newRow("tiny neighbours") << QList<double>{1, 2, 400, 60, 40} << 200.0 << 5;
    QTest::newRow("tiny neighbours at the bottom") << QList<double>{200, 1, 1, 1, 200} << 200.0 << 5;
    // The four small slices crowd one side, so their labels have to be pushed apart to keep their
    // distance.
    QTest::newRow("several tiny on one side") << QList<double>{1, 1, 1, 1, 500} << 200.0 << 5;
    QTest::newRow("zero slices get no label") << QList<double>{0, 30, 0, 60, 0} << 200.0 << 2;
    QTest::newRow("nothing at all") << QList<double>{0, 0, 0, 0, 0} << 200.0 << 0;
    // A box that holds two labels a side: the smallest slices go without.
    QTest::newRow("box too low") << QList<double>{1, 1, 1, 1, 500} << 40.0 << 3;
}

void TestSleepReportMath::ringLabelsNeverOverlap()
{
    QFETCH(QList<double>, values);
    QFETCH(double, half);
    QFETCH(int, shown);
    // Ring radius, the length of the leader line beyond the ring, and the height of one label.
    // With a height of 36, a box of half 40 is 80 high and holds two labels a side (72), not three
    // (108). The last row therefore shows two small slices and the large one on the other side.
    const double radius = 130, arm = 16, height = 36;
    // Heights are measured from the ring's centre, so the box reaches from -half to half.
    const auto labels = SleepReportMath::ringLabels(values, radius, arm, height, -half, half);
    QCOMPARE(labels.size(), shown);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const auto &a = labels.at(i);
        // Slices without a label are left out of the list, so a label finds its value through its
        // slice index and not through its own position.
        QVERIFY(values.at(a.slice) > 0);
        // Inside the box, and the leader line turns outside the ring.
        QVERIFY(a.labelY - height / 2 >= -half - 1e-6);
        QVERIFY(a.labelY + height / 2 <= half + 1e-6);
        QVERIFY(std::hypot(a.bendX, a.labelY) >= radius + arm - 1e-6);
        QCOMPARE(a.right, a.bendX >= 0);
        // The leader line has to start on the ring itself.
        QVERIFY(std::abs(std::hypot(a.edgeX, a.edgeY) - radius) < 1e-6);
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            const auto &b = labels.at(j);
            // Only labels on the same side can collide; two on opposite sides may share a height.
            if (a.right == b.right)
                QVERIFY2(std::abs(a.labelY - b.labelY) >= height - 1e-6,
                         qPrintable(QStringLiteral("slices %1 and %2 overlap").arg(a.slice).arg(b.slice)));
        }
    }
    // Only the row with the low box expects three labels. Slice 4 is the one of 500, which must
    // not be among those dropped.
    if (shown == 3) {
        // The biggest slice keeps its label.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const auto &l) { return l.slice == 4; }));
    }
}

void TestSleepReportMath::niceAxisMax_data()
{
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("top");
    // With no data the axis still gets a height of 5, so its range is not empty.
    QTest::newRow("nothing") << 0.0 << 5.0;
    QTest::newRow("heart rates") << 96.0 << 100.0;
    // The top moves in coarse steps: 101 no longer fits under 100, and the next top is 150.
    QTest::newRow("just above a round top") << 101.0 << 150.0;
    QTest::newRow("breathing rates") << 18.0 << 20.0;
    // A maximum that is already a round top is kept, with no extra step above it.
    QTest::newRow("exact") << 50.0 << 50.0;
}

void TestSleepReportMath::niceAxisMax()
{
    QFETCH(double, max);
    QFETCH(double, top);
    QCOMPARE(VitalTrendController::niceAxisMax(max), top);
}

QTEST_GUILESS_MAIN(TestSleepReportMath)
#include "tst_sleepreportmath.moc"
