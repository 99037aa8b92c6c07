#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <array>

class ThemeConfigStore;
class QQmlEngine;
class QJSEngine;

/**
 * @brief The named colours, sizes and typefaces the QML kit paints with (QML singleton `Palette`).
 *
 * The accent colour and the bar colours follow the appearance record live; the status colours are
 * fixed. Shades: LightN is the colour moved N tenths of the way to white (unrounded, so the default
 * primary's Light3 is rgb(121.3, 187.1, 255)), Dark2 two tenths towards black. With dark mode on
 * (`isIsDark`) the neutral colours and the bars switch to the dark set.
 */
class Palette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor primaryLight3 READ primaryLight3 NOTIFY changed)
    Q_PROPERTY(QColor primaryLight5 READ primaryLight5 NOTIFY changed)
    Q_PROPERTY(QColor primaryLight7 READ primaryLight7 NOTIFY changed)
    Q_PROPERTY(QColor primaryLight8 READ primaryLight8 NOTIFY changed)
    Q_PROPERTY(QColor primaryLight9 READ primaryLight9 NOTIFY changed)
    Q_PROPERTY(QColor primaryDark2 READ primaryDark2 NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor successLight3 READ successLight3 NOTIFY changed)
    Q_PROPERTY(QColor successLight5 READ successLight5 NOTIFY changed)
    Q_PROPERTY(QColor successLight7 READ successLight7 NOTIFY changed)
    Q_PROPERTY(QColor successLight8 READ successLight8 NOTIFY changed)
    Q_PROPERTY(QColor successLight9 READ successLight9 NOTIFY changed)
    Q_PROPERTY(QColor successDark2 READ successDark2 NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor warningLight3 READ warningLight3 NOTIFY changed)
    Q_PROPERTY(QColor warningLight5 READ warningLight5 NOTIFY changed)
    Q_PROPERTY(QColor warningLight7 READ warningLight7 NOTIFY changed)
    Q_PROPERTY(QColor warningLight8 READ warningLight8 NOTIFY changed)
    Q_PROPERTY(QColor warningLight9 READ warningLight9 NOTIFY changed)
    Q_PROPERTY(QColor warningDark2 READ warningDark2 NOTIFY changed)
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    Q_PROPERTY(QColor dangerLight3 READ dangerLight3 NOTIFY changed)
    Q_PROPERTY(QColor dangerLight5 READ dangerLight5 NOTIFY changed)
    Q_PROPERTY(QColor dangerLight7 READ dangerLight7 NOTIFY changed)
    Q_PROPERTY(QColor dangerLight8 READ dangerLight8 NOTIFY changed)
    Q_PROPERTY(QColor dangerLight9 READ dangerLight9 NOTIFY changed)
    Q_PROPERTY(QColor dangerDark2 READ dangerDark2 NOTIFY changed)
    Q_PROPERTY(QColor info READ info NOTIFY changed)
    Q_PROPERTY(QColor infoLight3 READ infoLight3 NOTIFY changed)
    Q_PROPERTY(QColor infoLight5 READ infoLight5 NOTIFY changed)
    Q_PROPERTY(QColor infoLight7 READ infoLight7 NOTIFY changed)
    Q_PROPERTY(QColor infoLight8 READ infoLight8 NOTIFY changed)
    Q_PROPERTY(QColor infoLight9 READ infoLight9 NOTIFY changed)
    Q_PROPERTY(QColor infoDark2 READ infoDark2 NOTIFY changed)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY changed)
    Q_PROPERTY(QColor textRegular READ textRegular NOTIFY changed)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY changed)
    Q_PROPERTY(QColor textPlaceholder READ textPlaceholder NOTIFY changed)
    Q_PROPERTY(QColor textDisabled READ textDisabled NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor borderLight READ borderLight NOTIFY changed)
    Q_PROPERTY(QColor borderLighter READ borderLighter NOTIFY changed)
    /// Fill of light panels, table headers and hovered rows.
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    /// Background of controls and cards.
    Q_PROPERTY(QColor backgroundBase READ backgroundBase NOTIFY changed)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)

    Q_PROPERTY(QColor logoBar READ logoBar NOTIFY changed)
    Q_PROPERTY(QColor topBar READ topBar NOTIFY changed)
    Q_PROPERTY(QColor topBarColor READ topBarColor NOTIFY changed)
    Q_PROPERTY(QColor menuBar READ menuBar NOTIFY changed)
    Q_PROPERTY(QColor menuBarColor READ menuBarColor NOTIFY changed)
    Q_PROPERTY(QColor menuBarActiveColor READ menuBarActiveColor NOTIFY changed)
    Q_PROPERTY(QColor columnsMenuBar READ columnsMenuBar NOTIFY changed)
    Q_PROPERTY(QColor columnsMenuBarColor READ columnsMenuBarColor NOTIFY changed)

    /// Text, glyphs and marks drawn on a filled accent or state colour (buttons, checked boxes,
    /// active tags and menu rows, the lost-link banner) or on the sign-in and lock pictures: white
    /// in both sets.
    Q_PROPERTY(QColor textOnFill READ textOnFill CONSTANT)
    /// The near-black of headings and glyphs drawn apart from the kit's greys; the dark set's
    /// primary text in dark mode.
    Q_PROPERTY(QColor textStrong READ textStrong NOTIFY changed)
    /// The veil under a drawer.
    Q_PROPERTY(QColor overlay READ overlay NOTIFY changed)

    /// The live link's banner: the quiet line while connected (its surface and text) and the red bar
    /// while cards and alarms may be stale (text in textOnFill).
    Q_PROPERTY(QColor bannerOk READ bannerOk NOTIFY changed)
    Q_PROPERTY(QColor bannerOkText READ bannerOkText CONSTANT)
    Q_PROPERTY(QColor bannerLost READ bannerLost CONSTANT)
    /// Soft notice pills: the unacknowledged-alarm count (danger) and the hidden-notes count
    /// (warning), each with its border; their text is the state colour itself.
    Q_PROPERTY(QColor dangerNotice READ dangerNotice NOTIFY changed)
    Q_PROPERTY(QColor dangerNoticeBorder READ dangerNoticeBorder NOTIFY changed)
    Q_PROPERTY(QColor warningNotice READ warningNotice NOTIFY changed)
    Q_PROPERTY(QColor warningNoticeBorder READ warningNoticeBorder NOTIFY changed)
    /// The words of an alarm in the alarm box (large text).
    Q_PROPERTY(QColor alarmText READ alarmText CONSTANT)
    /// The dot that marks an entry of the alarm feed.
    Q_PROPERTY(QColor alarmMark READ alarmMark CONSTANT)
    /// Arrows beside a threshold field: an upper limit (alarm when above) and a lower one.
    Q_PROPERTY(QColor limitHigh READ limitHigh CONSTANT)
    Q_PROPERTY(QColor limitLow READ limitLow CONSTANT)
    /// The legend mark of a chart series the operator has hidden.
    Q_PROPERTY(QColor seriesHidden READ seriesHidden CONSTANT)
    /// The miniature frames of the layout chooser: content area, side menu and top bar.
    Q_PROPERTY(QColor previewMain READ previewMain NOTIFY changed)
    Q_PROPERTY(QColor previewAside READ previewAside NOTIFY changed)
    Q_PROPERTY(QColor previewHeader READ previewHeader NOTIFY changed)

    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    /// The deep blue of the sign-in pictures: the glow around the login and password cards.
    Q_PROPERTY(QColor cardGlow READ cardGlow CONSTANT)
    /// The password page's button, in the pictures' blue rather than the accent colour.
    Q_PROPERTY(QColor signInButton READ signInButton CONSTANT)
    /// What the sign-in and lock pictures are laid on and veiled with: they are light in both sets.
    Q_PROPERTY(QColor pictureBackdrop READ pictureBackdrop CONSTANT)

    /// "large", "default" or "small": the size every control takes, fixed when the interface loads.
    Q_PROPERTY(QString componentSize READ componentSize WRITE setComponentSize NOTIFY componentSizeChanged)
    Q_PROPERTY(int controlHeight READ controlHeight NOTIFY componentSizeChanged)
    Q_PROPERTY(int fontSize READ fontSize NOTIFY componentSizeChanged)

    /// Typefaces in order of preference, a CJK face of the platform first.
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies CONSTANT)
    /// The first of fontFamilies that is installed.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
  public:
    enum Role
    {
        Primary,
        Success,
        Warning,
        Danger,
        Info,
        RoleCount
    };
    enum Shade
    {
        Base,
        Light3,
        Light5,
        Light7,
        Light8,
        Light9,
        Dark2,
        ShadeCount
    };

    explicit Palette(ThemeConfigStore *theme, QObject *parent = nullptr);

    /// The palette of the interface load that owns @p engine.
    static Palette *create(QQmlEngine *, QJSEngine *engine);

    QColor shade(Role role, Shade shade) const { return m_colours.shades[role][shade]; }
    QColor primary() const { return shade(Primary, Base); }
    QColor primaryLight3() const { return shade(Primary, Light3); }
    QColor primaryLight5() const { return shade(Primary, Light5); }
    QColor primaryLight7() const { return shade(Primary, Light7); }
    QColor primaryLight8() const { return shade(Primary, Light8); }
    QColor primaryLight9() const { return shade(Primary, Light9); }
    QColor primaryDark2() const { return shade(Primary, Dark2); }
    QColor success() const { return shade(Success, Base); }
    QColor successLight3() const { return shade(Success, Light3); }
    QColor successLight5() const { return shade(Success, Light5); }
    QColor successLight7() const { return shade(Success, Light7); }
    QColor successLight8() const { return shade(Success, Light8); }
    QColor successLight9() const { return shade(Success, Light9); }
    QColor successDark2() const { return shade(Success, Dark2); }
    QColor warning() const { return shade(Warning, Base); }
    QColor warningLight3() const { return shade(Warning, Light3); }
    QColor warningLight5() const { return shade(Warning, Light5); }
    QColor warningLight7() const { return shade(Warning, Light7); }
    QColor warningLight8() const { return shade(Warning, Light8); }
    QColor warningLight9() const { return shade(Warning, Light9); }
    QColor warningDark2() const { return shade(Warning, Dark2); }
    QColor danger() const { return shade(Danger, Base); }
    QColor dangerLight3() const { return shade(Danger, Light3); }
    QColor dangerLight5() const { return shade(Danger, Light5); }
    QColor dangerLight7() const { return shade(Danger, Light7); }
    QColor dangerLight8() const { return shade(Danger, Light8); }
    QColor dangerLight9() const { return shade(Danger, Light9); }
    QColor dangerDark2() const { return shade(Danger, Dark2); }
    QColor info() const { return shade(Info, Base); }
    QColor infoLight3() const { return shade(Info, Light3); }
    QColor infoLight5() const { return shade(Info, Light5); }
    QColor infoLight7() const { return shade(Info, Light7); }
    QColor infoLight8() const { return shade(Info, Light8); }
    QColor infoLight9() const { return shade(Info, Light9); }
    QColor infoDark2() const { return shade(Info, Dark2); }
    QColor textPrimary() const { return m_colours.textPrimary; }
    QColor textRegular() const { return m_colours.textRegular; }
    QColor textSecondary() const { return m_colours.textSecondary; }
    QColor textPlaceholder() const { return m_colours.textPlaceholder; }
    QColor textDisabled() const { return m_colours.textDisabled; }
    QColor border() const { return m_colours.border; }
    QColor borderLight() const { return m_colours.borderLight; }
    QColor borderLighter() const { return m_colours.borderLighter; }
    QColor background() const { return m_colours.background; }
    QColor backgroundBase() const { return m_colours.backgroundBase; }
    QColor pageBackground() const { return m_colours.pageBackground; }
    QColor logoBar() const { return m_colours.logoBar; }
    QColor topBar() const { return m_colours.topBar; }
    QColor topBarColor() const { return m_colours.topBarColor; }
    QColor menuBar() const { return m_colours.menuBar; }
    QColor menuBarColor() const { return m_colours.menuBarColor; }
    QColor menuBarActiveColor() const { return m_colours.menuBarActiveColor; }
    QColor columnsMenuBar() const { return m_colours.columnsMenuBar; }
    QColor columnsMenuBarColor() const { return m_colours.columnsMenuBarColor; }
    static QColor textOnFill() { return QColor(0xff, 0xff, 0xff); }
    QColor textStrong() const { return m_colours.textStrong; }
    QColor overlay() const { return m_colours.overlay; }
    QColor bannerOk() const { return m_colours.bannerOk; }
    static QColor bannerOkText() { return QColor(0x4c, 0xaf, 0x50); }
    static QColor bannerLost() { return QColor(0xd9, 0x30, 0x26); }
    QColor dangerNotice() const { return m_colours.dangerNotice; }
    QColor dangerNoticeBorder() const { return m_colours.dangerNoticeBorder; }
    QColor warningNotice() const { return m_colours.warningNotice; }
    QColor warningNoticeBorder() const { return m_colours.warningNoticeBorder; }
    static QColor alarmText() { return QColor(0xff, 0x00, 0x00); }
    static QColor alarmMark() { return QColor(0xe4, 0x4c, 0x19); }
    static QColor limitHigh() { return QColor(0xdb, 0x28, 0x28); }
    static QColor limitLow() { return QColor(0x19, 0x49, 0xe4); }
    static QColor seriesHidden() { return QColor(0xcc, 0xcc, 0xcc); }
    QColor previewMain() const { return m_colours.previewMain; }
    QColor previewAside() const { return m_colours.previewAside; }
    QColor previewHeader() const { return m_colours.previewHeader; }
    bool dark() const { return m_colours.dark; }
    static QColor cardGlow() { return QColor(0x09, 0x4a, 0x67); }
    static QColor signInButton() { return QColor(0x24, 0x48, 0x5e); }
    static QColor pictureBackdrop() { return QColor(0xff, 0xff, 0xff); }

    QString componentSize() const { return m_componentSize; }
    void setComponentSize(const QString &size);
    int controlHeight() const { return controlHeightFor(m_componentSize); }
    int fontSize() const { return fontSizeFor(m_componentSize); }
    Q_INVOKABLE static int controlHeightFor(const QString &size);
    Q_INVOKABLE static int fontSizeFor(const QString &size);

    static QStringList fontFamilies();
    QString fontFamily() const;

    /// The accent colour moved @p level (0 to 1) towards white, for shades the properties lack.
    Q_INVOKABLE QColor primaryLight(double level) const;
    /// The drawer's rounded colour arithmetic on "#rrggbb" texts; "" for a text in another form.
    Q_INVOKABLE static QString lightenHex(const QString &hex, double level);
    Q_INVOKABLE static QString darkenHex(const QString &hex, double level);

  signals:
    void changed();
    void componentSizeChanged();

  private:
    struct Colours
    {
        std::array<std::array<QColor, ShadeCount>, RoleCount> shades;
        QColor textPrimary, textRegular, textSecondary, textPlaceholder, textDisabled;
        QColor border, borderLight, borderLighter, background, backgroundBase, pageBackground;
        QColor logoBar, topBar, topBarColor, menuBar, menuBarColor, menuBarActiveColor;
        QColor columnsMenuBar, columnsMenuBarColor;
        QColor textStrong, overlay, bannerOk, dangerNotice, dangerNoticeBorder, warningNotice,
            warningNoticeBorder, previewMain, previewAside, previewHeader;
        bool dark = false;
        bool operator==(const Colours &) const = default;
    };

    void recompute();

    QPointer<ThemeConfigStore> m_theme;
    Colours m_colours;
    QString m_componentSize = QStringLiteral("large");
    mutable QString m_fontFamily;
};
