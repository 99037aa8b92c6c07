/*
 * Builds the settings drawer's rows and layout tiles as lists of plain QVariantMaps, which QML
 * reads as JavaScript objects. Small builders in the anonymous namespace each make one row: a
 * heading, a control, a number with its range or a choice with its options, the last two extending
 * the map of the plain control. rows() puts their results in display order, while layoutTiles()
 * makes its maps directly. Each call builds a fresh list and keeps no state. Field names are bare
 * strings that nothing here checks against the appearance record, so a misspelt one still
 * compiles.
 */
#include "settingstexts.h"

#include <QVariantMap>
#include <initializer_list>
#include <utility>

namespace {

// Makes a heading row. It has no kind or field, so the title key is what tells it from a setting
// row.
QVariantMap section(const QString &title, const QString &only = {})
{
    QVariantMap row{{QStringLiteral("title"), title}};
    // The key is left out instead of being stored empty, so its mere presence marks a row that
    // depends on the layout.
    if (!only.isEmpty())
        row.insert(QStringLiteral("only"), only);
    return row;
}

// Makes the map that control rows share. The kind and field are read as Latin-1 and so must stay
// ASCII, while the label arrives as a QString because it may hold Chinese text.
QVariantMap setting(const QString &label, const char *kind, const char *field, const QString &only = {})
{
    QVariantMap row{{QStringLiteral("label"), label},
                    {QStringLiteral("kind"), QString::fromLatin1(kind)},
                    {QStringLiteral("field"), QString::fromLatin1(field)}};
    if (!only.isEmpty())
        row.insert(QStringLiteral("only"), only);
    return row;
}

// The range only travels with the row; no value is clamped here. The lock time starts at 1, while
// the reminder starts at 0 because its label offers 0 as the way to turn it off.
QVariantMap number(const QString &label, const char *field, int min, int max)
{
    QVariantMap row = setting(label, "number", field);
    row.insert(QStringLiteral("min"), min);
    row.insert(QStringLiteral("max"), max);
    return row;
}

/// A choice among @p options, each a label and the value it stands for.
QVariantMap choice(const QString &label, const char *field,
                   std::initializer_list<std::pair<QString, QString>> options, const QString &only = {})
{
    QVariantMap row = setting(label, "select", field, only);
    // Options keep the order in which they are written. Label and value are stored apart, so 风格4
    // can be reworded without touching the value tags-style-four.
    QVariantList list;
    for (const auto &[text, value] : options)
        list.append(QVariantMap{{QStringLiteral("label"), text}, {QStringLiteral("value"), value}});
    row.insert(QStringLiteral("options"), list);
    return row;
}

} // namespace

// A heading has no end marker: it covers the rows up to the next heading, so moving a row past one
// regroups it. The last heading has no rows after it, since the tiles come from layoutTiles().
QVariantList SettingsTexts::rows()
{
    // A heading and the rows under it must carry the same condition, or one could apply without
    // the other; the columns heading and its four rows share this string.
    const QString columns = QStringLiteral("columns");
    const QString notTransverse = QStringLiteral("notTransverse");
    return {
        section(QStringLiteral("全局主题")),
        setting(QStringLiteral("primary"), "colour", "primary"),
        setting(QStringLiteral("深色模式"), "switch", "isIsDark"),
        section(QStringLiteral("顶栏设置")),
        setting(QStringLiteral("顶栏背景"), "colour", "topBar"),
        setting(QStringLiteral("顶栏默认字体颜色"), "colour", "topBarColor"),
        setting(QStringLiteral("顶栏背景渐变"), "switch", "isTopBarColorGradual"),
        section(QStringLiteral("菜单设置")),
        setting(QStringLiteral("菜单背景"), "colour", "menuBar"),
        setting(QStringLiteral("菜单默认字体颜色"), "colour", "menuBarColor"),
        setting(QStringLiteral("菜单高亮背景色"), "colourAlpha", "menuBarActiveColor"),
        setting(QStringLiteral("菜单背景渐变"), "switch", "isMenuBarColorGradual"),
        section(QStringLiteral("分栏设置"), columns),
        setting(QStringLiteral("分栏菜单背景"), "colour", "columnsMenuBar", columns),
        setting(QStringLiteral("分栏菜单默认字体颜色"), "colour", "columnsMenuBarColor", columns),
        setting(QStringLiteral("分栏菜单背景渐变"), "switch", "isColumnsMenuBarColorGradual", columns),
        setting(QStringLiteral("分栏菜单鼠标悬停预加载"), "switch", "isColumnsMenuHoverPreload", columns),
        section(QStringLiteral("界面设置")),
        setting(QStringLiteral("菜单水平折叠"), "switch", "isCollapse", notTransverse),
        setting(QStringLiteral("菜单手风琴"), "switch", "isUniqueOpened", notTransverse),
        setting(QStringLiteral("固定 Header"), "switch", "isFixedHeader"),
        setting(QStringLiteral("经典布局分割菜单"), "switch", "isClassicSplitMenu",
                QStringLiteral("classic")),
        setting(QStringLiteral("开启锁屏"), "switch", "isLockScreen"),
        number(QStringLiteral("自动锁屏(s/秒)"), "lockScreenTime", 1, 9999),
        section(QStringLiteral("界面显示")),
        setting(QStringLiteral("侧边栏 Logo"), "switch", "isShowLogo"),
        setting(QStringLiteral("开启 Breadcrumb"), "switch", "isBreadcrumb", QStringLiteral("breadcrumb")),
        setting(QStringLiteral("开启 Breadcrumb 图标"), "switch", "isBreadcrumbIcon"),
        setting(QStringLiteral("开启 Tagsview"), "switch", "isTagsview"),
        setting(QStringLiteral("开启 Tagsview 图标"), "switch", "isTagsviewIcon"),
        setting(QStringLiteral("开启 TagsView 缓存"), "switch", "isCacheTagsView"),
        setting(QStringLiteral("开启 TagsView 拖拽"), "switch", "isSortableTagsView"),
        setting(QStringLiteral("开启 TagsView 共用"), "switch", "isShareTagsView"),
        setting(QStringLiteral("开启 Footer"), "switch", "isFooter"),
        setting(QStringLiteral("灰色模式"), "switch", "isGrayscale"),
        setting(QStringLiteral("色弱模式"), "switch", "isInvert"),
        setting(QStringLiteral("开启水印"), "switch", "isWartermark"),
        setting(QStringLiteral("水印文案"), "text", "wartermarkText"),
        section(QStringLiteral("监控看板")),
        number(QStringLiteral("未确认报警提醒(分钟，0 关闭)"), "remindUnacknowledged", 0, 1440),
        section(QStringLiteral("其它设置")),
        choice(QStringLiteral("Tagsview 风格"), "tagsStyle",
               {{QStringLiteral("风格1"), QStringLiteral("tags-style-one")},
                {QStringLiteral("风格4"), QStringLiteral("tags-style-four")},
                {QStringLiteral("风格5"), QStringLiteral("tags-style-five")}}),
        choice(QStringLiteral("主页面切换动画"), "animation",
               {{QStringLiteral("slide-right"), QStringLiteral("slide-right")},
                {QStringLiteral("slide-left"), QStringLiteral("slide-left")},
                {QStringLiteral("opacitys"), QStringLiteral("opacitys")}}),
        choice(QStringLiteral("分栏高亮风格"), "columnsAsideStyle",
               {{QStringLiteral("圆角"), QStringLiteral("columns-round")},
                {QStringLiteral("卡片"), QStringLiteral("columns-card")}},
               columns),
        choice(QStringLiteral("分栏布局风格"), "columnsAsideLayout",
               {{QStringLiteral("水平"), QStringLiteral("columns-horizontal")},
                {QStringLiteral("垂直"), QStringLiteral("columns-vertical")}},
               columns),
        section(QStringLiteral("布局切换")),
    };
}

QVariantList SettingsTexts::layoutTiles()
{
    QVariantList tiles;
    // The pairs hold char pointers, so the braced list has one element type whatever the lengths
    // of the literals. The badge is Chinese and must be decoded as UTF-8; Latin-1 would turn each
    // of its bytes into a separate character.
    for (const auto &[name, badge] : {std::pair{"defaults", "默认"}, std::pair{"classic", "经典"},
                                      std::pair{"transverse", "横向"}, std::pair{"columns", "分栏"}})
        tiles.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)},
                                 {QStringLiteral("badge"), QString::fromUtf8(badge)}});
    return tiles;
}
