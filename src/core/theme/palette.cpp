/*
 * Turns the appearance record into one complete set of colours, and derives control sizes and the
 * typeface beside it. The record store's change signal drives recompute(), which builds a whole
 * new set, compares it with the one in m_colours and announces it through changed() when something
 * differs. The colour getters read that shared set, so a light or dark switch reaches them all at
 * once. The component size is separate state with its own signal, and the font family is looked up
 * on first use and then kept.
 */
#include "palette.h"

#include "appcontext.h"
#include "colormix.h"
#include "fontsize.h"
#include "themeconfigstore.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>

namespace {

QColor hex(const char *text)
{
    return QColor(QLatin1String(text));
}

/// A record colour, or @p fallback when the record holds something that is not a colour.
QColor recordColour(const ThemeConfigStore *theme, const char *field, const QColor &fallback)
{
    if (!theme)
        return fallback;
    const QColor colour = ColorMix::parse(theme->field(QLatin1String(field)).toString());
    // The validity test comes after parsing, so a damaged text in one field costs that field alone
    // and the rest of the record still applies.
    return colour.isValid() ? colour : fallback;
}

} // namespace

Palette::Palette(ThemeConfigStore *theme, QObject *parent) : QObject(parent), m_theme(theme)
{
    // The set is filled before the signal is connected, so a getter has real colours from the
    // start; without a store these are the light defaults and stay so.
    recompute();
    if (theme)
        connect(theme, &ThemeConfigStore::themeConfigChanged, this, &Palette::recompute);
}

// QML calls this factory for the singleton because the constructor needs a store and so cannot be
// run by the engine itself.
Palette *Palette::create(QQmlEngine *, QJSEngine *engine)
{
    return AppContext::handOut(engine, &AppContext::palette);
}

void Palette::recompute()
{
    // A QPointer reads null once its store is destroyed, in which case the fallbacks below take
    // over.
    const ThemeConfigStore *theme = m_theme.data();
    Colours next;
    next.dark = theme && theme->isIsDark();

    // The order must match enum Role, since the loop uses the role as the index. Only the accent
    // comes from the record.
    const std::array<QColor, RoleCount> bases = {
        recordColour(theme, "primary", hex("#409eff")),
        hex("#67c23a"),
        hex("#e6a23c"),
        hex("#f56c6c"),
        hex("#909399"),
    };
    for (int role = 0; role < RoleCount; ++role) {
        const QColor &base = bases[role];
        auto &shades = next.shades[role];
        shades[Base] = base;
        shades[Light3] = ColorMix::towardsWhite(base, 0.3);
        shades[Light5] = ColorMix::towardsWhite(base, 0.5);
        shades[Light7] = ColorMix::towardsWhite(base, 0.7);
        shades[Light8] = ColorMix::towardsWhite(base, 0.8);
        shades[Light9] = ColorMix::towardsWhite(base, 0.9);
        // For the default primary (64, 158, 255), two tenths towards black gives about (51.2,
        // 126.4, 204).
        shades[Dark2] = ColorMix::towardsBlack(base, 0.2);
    }

    if (!next.dark) {
        next.textPrimary = hex("#303133");
        next.textRegular = hex("#606266");
        // Secondary and placeholder texts are the darkest greys that still read as secondary: the
        // toolkit's paler ones fall below a contrast of 4.5 on white.
        next.textSecondary = hex("#6d7075");
        next.textPlaceholder = hex("#73767a");
        next.textDisabled = hex("#c0c4cc");
        next.border = hex("#dcdfe6");
        next.borderLight = hex("#e4e7ed");
        next.borderLighter = hex("#ebeef5");
        next.background = hex("#f5f7fa");
        next.backgroundBase = hex("#ffffff");
        next.pageBackground = hex("#f8f8f8");
        next.logoBar = recordColour(theme, "logoBar", hex("#222d32"));
        next.topBar = recordColour(theme, "topBar", hex("#222d32"));
        next.topBarColor = recordColour(theme, "topBarColor", hex("#ffffff"));
        next.menuBar = recordColour(theme, "menuBar", hex("#2f4050"));
        next.menuBarColor = recordColour(theme, "menuBarColor", hex("#ffffff"));
        // Alpha 51 of 255 is 0.2, the same as the record's own default text for this field.
        next.menuBarActiveColor = recordColour(theme, "menuBarActiveColor", QColor(0, 0, 0, 51));
        next.columnsMenuBar = recordColour(theme, "columnsMenuBar", hex("#545c64"));
        next.columnsMenuBarColor = recordColour(theme, "columnsMenuBarColor", hex("#e6e6e6"));
        next.textStrong = hex("#333333");
        next.overlay = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.5f);
        next.bannerOk = hex("#f0f9eb");
        next.dangerNotice = hex("#fef0f0");
        next.dangerNoticeBorder = hex("#fbc4c4");
        next.warningNotice = hex("#fdf6ec");
        next.warningNoticeBorder = hex("#f5dab1");
        next.previewMain = hex("#e9eef3");
        next.previewAside = hex("#d3dce6");
        next.previewHeader = hex("#b3c0d1");
    } else {
        // The dark set replaces the neutral colours and the record's bar colours.
        const QColor bars = hex("#191919");
        const QColor barText = hex("#dadada");
        next.textPrimary = barText;
        next.textRegular = hex("#9b9da1");
        next.textSecondary = hex("#9b9da1");
        next.textPlaceholder = hex("#8d8d8d"); // #7a7a7a, the disabled grey, reads at 4.1 on the controls
        next.textDisabled = hex("#7a7a7a");
        next.border = hex("#333333");
        next.borderLight = hex("#333333");
        next.borderLighter = hex("#424242");
        next.background = hex("#303030");
        next.backgroundBase = bars;
        next.pageBackground = hex("#1f1f1f");
        // The record's bar colours are ignored here but not changed, so they return when dark mode
        // is switched off.
        next.logoBar = next.topBar = next.menuBar = next.columnsMenuBar = bars;
        next.topBarColor = next.menuBarColor = next.columnsMenuBarColor = barText;
        next.menuBarActiveColor = ColorMix::parse(QStringLiteral("rgba(0, 0, 0, 0.3)"));
        // This has to follow the shade loop, which would otherwise overwrite it. The other shades
        // keep their mix towards white in dark mode too.
        next.shades[Primary][Light9] = hex("#3c3c3c");
        next.textStrong = barText;
        next.overlay = QColor::fromRgbF(42 / 255.0f, 42 / 255.0f, 42 / 255.0f, 0.8f);
        // A tinted surface is one tenth of its state colour over near-black (its border four
        // tenths), so the state colour itself stays readable on it.
        next.bannerOk = hex("#1c2518");
        next.dangerNotice = hex("#2b1d1d");
        // With near-black at 20 per channel, the border's red is 0.4 * 245 + 0.6 * 20 = 110, or
        // 6e.
        next.dangerNoticeBorder = hex("#6e3737");
        next.warningNotice = hex("#292218");
        next.warningNoticeBorder = hex("#684d24");
        next.previewMain = hex("#505050");
        next.previewAside = hex("#3c3c3c");
        next.previewHeader = hex("#303030");
    }

    // The store signals a change of any field; one that touches no colour, such as isCollapse,
    // ends here without waking the QML bindings.
    if (next == m_colours)
        return;
    // Assigned before the signal, because handlers read the getters straight away.
    m_colours = next;
    emit changed();
}

void Palette::setComponentSize(const QString &size)
{
    // An unknown or empty size becomes "large", so m_componentSize holds one of three known texts.
    const QString known =
        size == QLatin1String("default") || size == QLatin1String("small") ? size : QStringLiteral("large");
    if (known == m_componentSize)
        return;
    m_componentSize = known;
    emit componentSizeChanged();
}

// Takes the size as an argument so that QML can ask for a size other than the current one; an
// unknown text gets the height of "large".
int Palette::controlHeightFor(const QString &size)
{
    if (size == QLatin1String("small"))
        return 24;
    if (size == QLatin1String("default"))
        return 32;
    return 40;
}

int Palette::fontSizeFor(const QString &size)
{
    return size == QLatin1String("small") ? FontSize::Small : FontSize::Body;
}

QStringList Palette::fontFamilies()
{
    QStringList families;
#if defined(Q_OS_WIN)
    families << QStringLiteral("Microsoft YaHei") << QStringLiteral("Microsoft YaHei UI")
             << QStringLiteral("SimHei");
#elif defined(Q_OS_MACOS)
    families << QStringLiteral("PingFang SC") << QStringLiteral("Hiragino Sans GB")
             << QStringLiteral("Heiti SC");
#else
    families << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("WenQuanYi Micro Hei")
             << QStringLiteral("Source Han Sans SC");
#endif
    // The common list follows the platform's own faces, and names already present are skipped so
    // that the earlier position wins. On Linux the two leading names are dropped here, leaving
    // Microsoft YaHei to follow Source Han Sans SC.
    for (const QString &other :
         {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
          QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC"), QStringLiteral("Helvetica Neue"),
          QStringLiteral("Arial"), QStringLiteral("sans-serif")}) {
        if (!families.contains(other))
            families << other;
    }
    return families;
}

// The first call settles the answer for the life of the object, which suits a CONSTANT property
// and avoids listing the installed fonts again.
QString Palette::fontFamily() const
{
    if (!m_fontFamily.isEmpty())
        return m_fontFamily;
    const QStringList preferred = fontFamilies();
    // Stays the answer when no preferred face is installed. The list has entries on each platform,
    // so constFirst() is valid.
    m_fontFamily = preferred.constFirst();
    // QFontDatabase needs a QGuiApplication; under a plain core application the first preference
    // is taken unchecked.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QStringList installed = QFontDatabase::families();
        for (const QString &family : preferred) {
            if (installed.contains(family, Qt::CaseInsensitive)) {
                m_fontFamily = family;
                break;
            }
        }
    }
    return m_fontFamily;
}

// Mixes from the current accent on each call. A QML binding does not track colours read inside a
// method, so it must also read a property such as primary to follow changes.
QColor Palette::primaryLight(double level) const
{
    return ColorMix::towardsWhite(shade(Primary, Base), level);
}

QString Palette::lightenHex(const QString &hex, double level)
{
    return ColorMix::lightenHex(hex, level).value_or(QString());
}

QString Palette::darkenHex(const QString &hex, double level)
{
    return ColorMix::darkenHex(hex, level).value_or(QString());
}
