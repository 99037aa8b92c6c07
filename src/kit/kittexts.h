#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The kit's own words (QML singleton `KitTexts` of Mattress.Kit): the buttons, the accessible
 * names and the counts its controls show whatever screen they are on. A screen that wants other
 * words passes them in.
 */
class KitTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString ok READ ok CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    /// The accessible name of a field's or picker's clear mark.
    Q_PROPERTY(QString clear READ clear CONSTANT)
    /// The accessible description of a control that takes no input.
    Q_PROPERTY(QString unavailable READ unavailable CONSTANT)
    Q_PROPERTY(QString loading READ loading CONSTANT)
    /// The spinner's accessible name.
    Q_PROPERTY(QString busy READ busy CONSTANT)
    Q_PROPERTY(QString pageProgress READ pageProgress CONSTANT)
    /// A password field's show toggle is named "显示" and the field's name (this when it has none).
    Q_PROPERTY(QString show READ show CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString increase READ increase CONSTANT)
    Q_PROPERTY(QString decrease READ decrease CONSTANT)
    Q_PROPERTY(QString previousYear READ previousYear CONSTANT)
    Q_PROPERTY(QString previousMonth READ previousMonth CONSTANT)
    Q_PROPERTY(QString nextMonth READ nextMonth CONSTANT)
    Q_PROPERTY(QString nextYear READ nextYear CONSTANT)
    /// What the calendar takes off the locale's short weekday names ("周一" becomes "一").
    Q_PROPERTY(QString weekdayPrefix READ weekdayPrefix CONSTANT)
    Q_PROPERTY(QString beginTime READ beginTime CONSTANT)
    Q_PROPERTY(QString endTime READ endTime CONSTANT)
    /// Between the two ends of a range.
    Q_PROPERTY(QString rangeSeparator READ rangeSeparator CONSTANT)
    Q_PROPERTY(QString pageSizeName READ pageSizeName CONSTANT)
    Q_PROPERTY(QString previousPage READ previousPage CONSTANT)
    Q_PROPERTY(QString nextPage READ nextPage CONSTANT)
    Q_PROPERTY(QString pagesBack READ pagesBack CONSTANT)
    Q_PROPERTY(QString pagesForward READ pagesForward CONSTANT)
    /// The pager's jump field: "前往" before it (its accessible name too), "页" after it.
    Q_PROPERTY(QString goTo READ goTo CONSTANT)
    Q_PROPERTY(QString pageUnit READ pageUnit CONSTANT)
    /// The sign-out confirmation, which the board and the workspace's user area share.
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(QString logoutQuestion READ logoutQuestion CONSTANT)
    Q_PROPERTY(QString loggingOut READ loggingOut CONSTANT)
  public:
    using QObject::QObject;

    static QString ok() { return QStringLiteral("确定"); }
    static QString cancel() { return QStringLiteral("取消"); }
    static QString close() { return QStringLiteral("关闭"); }
    static QString clear() { return QStringLiteral("清空"); }
    static QString unavailable() { return QStringLiteral("不可用"); }
    static QString loading() { return QStringLiteral("正在加载..."); }
    static QString busy() { return QStringLiteral("加载中"); }
    static QString pageProgress() { return QStringLiteral("页面加载进度"); }
    static QString show() { return QStringLiteral("显示"); }
    static QString password() { return QStringLiteral("密码"); }
    static QString increase() { return QStringLiteral("增加"); }
    static QString decrease() { return QStringLiteral("减少"); }
    static QString previousYear() { return QStringLiteral("前一年"); }
    static QString previousMonth() { return QStringLiteral("上个月"); }
    static QString nextMonth() { return QStringLiteral("下个月"); }
    static QString nextYear() { return QStringLiteral("后一年"); }
    static QString weekdayPrefix() { return QStringLiteral("周"); }
    static QString beginTime() { return QStringLiteral("开始时间"); }
    static QString endTime() { return QStringLiteral("结束时间"); }
    static QString rangeSeparator() { return QStringLiteral("至"); }
    static QString pageSizeName() { return QStringLiteral("每页条数"); }
    static QString previousPage() { return QStringLiteral("上一页"); }
    static QString nextPage() { return QStringLiteral("下一页"); }
    static QString pagesBack() { return QStringLiteral("向前多页"); }
    static QString pagesForward() { return QStringLiteral("向后多页"); }
    static QString goTo() { return QStringLiteral("前往"); }
    static QString pageUnit() { return QStringLiteral("页"); }
    static QString prompt() { return QStringLiteral("提示"); }
    static QString logoutQuestion() { return QStringLiteral("此操作将退出登录, 是否继续?"); }
    static QString loggingOut() { return QStringLiteral("退出中"); }

    /// The pager's count of all rows.
    Q_INVOKABLE static QString total(qint64 count) { return QStringLiteral("共 %1 条").arg(count); }
    /// A choice of the page-size chooser.
    Q_INVOKABLE static QString perPage(int size) { return QStringLiteral("%1条/页").arg(size); }
    /// The accessible name of a page button.
    Q_INVOKABLE static QString pageNumber(int page) { return QStringLiteral("第 %1 页").arg(page); }
    /// The calendar's heading in month view (month counted from 1) and in year view.
    Q_INVOKABLE static QString yearMonth(int year, int month)
    {
        return QStringLiteral("%1 年 %2 月").arg(year).arg(month);
    }
    Q_INVOKABLE static QString yearRange(int first, int last)
    {
        return QStringLiteral("%1 年 - %2 年").arg(first).arg(last);
    }
};
