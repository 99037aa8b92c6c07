/*
 * Gathers the wording and colours of the sleep reports in two layers. The namespace holds
 * constants that C++ code joins into labels, titles and chart slices; the class exposes further
 * texts to QML as constant properties. Both go by the same name, one in C++ and the other in QML,
 * so a constant added to the namespace does not become visible to views by itself.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

/// The sleep reports' texts and chart colours, kept together.
namespace ReportTexts {
// Being inline, each constant is one object shared by all sources that include this header, not a
// copy in each.
inline const QString NoSleepData = QStringLiteral("该用户暂时没有睡眠数据");
inline const QString NoVitalData = QStringLiteral("该用户本日没有体征数据");
inline const QString EndBeforeBegin = QStringLiteral("结束时间不能早于开始时间");
/// A refusal of the service that came without a message of its own.
inline const QString QueryRefused = QStringLiteral("查询失败");

// The labels carry their own colon, so code that pairs them with a value adds no separator.
inline const QString StartTimeLabel = QStringLiteral("睡眠开始时间:");
inline const QString EndTimeLabel = QStringLiteral("睡眠结束时间:");
inline const QString TotalLabel = QStringLiteral("总时长:");
inline const QString NightUpCountLabel = QStringLiteral("起夜次数:");
inline const QString MovementsLabel = QStringLiteral("体动次数:");
/// Shown for a value the session does not carry.
inline const QString NoValue = QStringLiteral("-");

inline const QString Hours = QStringLiteral("小时");
inline const QString Minutes = QStringLiteral("分钟");
// The ring title is this prefix, the score text, a line break and the rating.
inline const QString ScorePrefix = QStringLiteral("评分:");
inline const QString ScoreSlice = QStringLiteral("睡眠评分");
// Stands on the second line of a stage label, before the share and a percent sign: a share of 25
// reads "占比25%".
inline const QString SharePrefix = QStringLiteral("占比");

inline const QString RatingExcellent = QStringLiteral("睡眠优秀");
inline const QString RatingGood = QStringLiteral("睡眠良好");
inline const QString RatingFair = QStringLiteral("睡眠一般");
inline const QString RatingPoor = QStringLiteral("睡眠较差");

// The report controller lists the stages in this order and colours them by position, so 起夜 takes
// the first palette colour and 深睡 the fifth.
inline const QString StageUp = QStringLiteral("起夜");
inline const QString StageAwake = QStringLiteral("清醒");
inline const QString StageLight = QStringLiteral("浅睡");
inline const QString StageMedium = QStringLiteral("中睡");
inline const QString StageDeep = QStringLiteral("深睡");

inline const QString HeartSeries = QStringLiteral("心率");
inline const QString BreathSeries = QStringLiteral("呼吸");

inline const QString ScoreColor = QStringLiteral("#3357FF");
// Fills the part of the score ring between the score and 100. Both ring colours are fixed and do
// not come from the palette below.
inline const QString RemainderColor = QStringLiteral("#e1dbe4");
/// The chart palette every series and slice takes its colours from, in order.
inline const QStringList SeriesColors{
    QStringLiteral("#5470c6"), QStringLiteral("#91cc75"), QStringLiteral("#fac858"),
    QStringLiteral("#ee6666"), QStringLiteral("#73c0de"), QStringLiteral("#3ba272"),
    QStringLiteral("#fc8452"), QStringLiteral("#9a60b4"), QStringLiteral("#ea7ccc")};
} // namespace ReportTexts

/// @brief The report dialogs' own words for their views (QML singleton `ReportTexts`).
class ReportTextTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportTexts)
    QML_SINGLETON
    Q_PROPERTY(QString sleepTitle READ sleepTitle CONSTANT)
    Q_PROPERTY(QString sleepStartPlaceholder READ sleepStartPlaceholder CONSTANT)
    Q_PROPERTY(QString noStages READ noStages CONSTANT)
    Q_PROPERTY(QString trendTitle READ trendTitle CONSTANT)
    Q_PROPERTY(QString beginPlaceholder READ beginPlaceholder CONSTANT)
    Q_PROPERTY(QString endPlaceholder READ endPlaceholder CONSTANT)
    Q_PROPERTY(QString query READ query CONSTANT)
  public:
    using QObject::QObject;

    // The properties are declared CONSTANT and have no change signal, so bindings would not notice
    // a text that changed at run time.
    static QString sleepTitle() { return QStringLiteral("睡眠质量"); }
    static QString sleepStartPlaceholder() { return QStringLiteral("请选择睡眠开始时间"); }
    static QString noStages() { return QStringLiteral("暂无睡眠分期数据"); }
    static QString trendTitle() { return QStringLiteral("睡眠质量分析"); }
    static QString beginPlaceholder() { return QStringLiteral("请选择开始时间"); }
    static QString endPlaceholder() { return QStringLiteral("请选择结束时间"); }
    static QString query() { return QStringLiteral("查询"); }
};
