#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The type scale (QML singleton `FontSize`): every pixel size a view sets, named by what it
 * is for, so that two texts of the same role cannot drift apart.
 *
 * Controls size their own text by the control size (Palette.fontSize: body, or small for small
 * controls); the steps here are for the texts views place themselves. The large sizes past
 * `headline` belong to one screen each and are named after it.
 */
class FontSize : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Chart axis labels and ticks.
    Q_PROPERTY(int tiny READ tiny CONSTANT)
    /// Hints, captions, tooltips, calendar days, help lines under a setting.
    Q_PROPERTY(int small READ small CONSTANT)
    /// Secondary lines that still read at a glance: list times, chart tooltips, weekday heads.
    Q_PROPERTY(int detail READ detail CONSTANT)
    /// Running text and the text of default-sized controls.
    Q_PROPERTY(int body READ body CONSTANT)
    /// Emphasised lines: notification titles, a drawer's or calendar's heading, a form's section.
    Q_PROPERTY(int subtitle READ subtitle CONSTANT)
    /// Dialog and message box titles, the sleep report's ring title.
    Q_PROPERTY(int title READ title CONSTANT)
    /// The logo's name, a page's one message, report figures, the threshold arrows.
    Q_PROPERTY(int headline READ headline CONSTANT)
    /// The line under a display heading (the home page's greeting).
    Q_PROPERTY(int lead READ lead CONSTANT)
    /// The account name on the lock screen.
    Q_PROPERTY(int lockUser READ lockUser CONSTANT)
    /// The title of the sign-in cards (login and password).
    Q_PROPERTY(int cardTitle READ cardTitle CONSTANT)
    /// The words of an alarm in the alarm box.
    Q_PROPERTY(int alarm READ alarm CONSTANT)
    /// Display headings: the home page's greeting, the lock screen's date.
    Q_PROPERTY(int display READ display CONSTANT)
    /// The status code of an error page.
    Q_PROPERTY(int errorCode READ errorCode CONSTANT)
    /// The lock screen's clock.
    Q_PROPERTY(int clock READ clock CONSTANT)
  public:
    static constexpr int Tiny = 11;
    static constexpr int Small = 12;
    static constexpr int Detail = 13;
    static constexpr int Body = 14;
    static constexpr int Subtitle = 16;
    static constexpr int Title = 18;
    static constexpr int Headline = 20;
    static constexpr int Lead = 22;
    static constexpr int LockUser = 26;
    static constexpr int CardTitle = 27;
    static constexpr int Alarm = 30;
    static constexpr int Display = 40;
    static constexpr int ErrorCode = 55;
    static constexpr int Clock = 100;

    using QObject::QObject;

    static int tiny() { return Tiny; }
    static int small() { return Small; }
    static int detail() { return Detail; }
    static int body() { return Body; }
    static int subtitle() { return Subtitle; }
    static int title() { return Title; }
    static int headline() { return Headline; }
    static int lead() { return Lead; }
    static int lockUser() { return LockUser; }
    static int cardTitle() { return CardTitle; }
    static int alarm() { return Alarm; }
    static int display() { return Display; }
    static int errorCode() { return ErrorCode; }
    static int clock() { return Clock; }
};
