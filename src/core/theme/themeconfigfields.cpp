/*
 * Defines the appearance record as a table: each entry gives a field's name, type, default and
 * permitted values. Small builders fill the entries, and accepts() checks a value against the
 * limits held in its own entry. Code that walks the table gets both the defaults and the saved
 * order from it, so a new setting starts with a new row here.
 */
#include "themeconfigfields.h"

namespace {

ThemeConfigField flag(const char *name, bool value)
{
    return {QString::fromLatin1(name), QMetaType::Bool, value};
}

// Leaves the allowed list empty, which accepts() takes as permission for any string; a colour
// field is therefore not checked for being a colour here.
ThemeConfigField text(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), QMetaType::QString, value};
}

// The default should be one of the allowed values, because defaults are put into the record
// without passing through accepts().
ThemeConfigField oneOf(const char *name, const QString &value, const QStringList &allowed)
{
    return {QString::fromLatin1(name), QMetaType::QString, value, allowed};
}

ThemeConfigField number(const char *name, int value, int minimum, int maximum)
{
    // The empty braces fill the allowed list, which comes before the two limits in the struct.
    // Both limits are inclusive.
    return {QString::fromLatin1(name), QMetaType::Int, value, {}, minimum, maximum};
}

} // namespace

// Checks the range or choice but not the type, so the caller must convert first: toInt() turns
// unreadable text into 0, which remindUnacknowledged would accept and lockScreenTime would refuse.
bool ThemeConfigField::accepts(const QVariant &value) const
{
    if (type == QMetaType::Int) {
        const int number = value.toInt();
        return number >= minimum && number <= maximum;
    }
    // The match is exact and case-sensitive, so "Large" is refused where "large" is allowed.
    if (type == QMetaType::QString && !allowed.isEmpty())
        return allowed.contains(value.toString());
    // Flags and free texts have no further limits.
    return true;
}

const QList<ThemeConfigField> &themeConfigFields()
{
    // Built once on the first call and constant afterwards, so pointers to its entries remain
    // usable while the program runs. Moving a row changes the text of every record saved from then
    // on.
    static const QList<ThemeConfigField> fields = {
        flag("isDrawer", false),
        text("primary", QStringLiteral("#409eff")),
        flag("isIsDark", false),
        text("logoBar", QStringLiteral("#222d32")),
        text("topBar", QStringLiteral("#222d32")),
        text("topBarColor", QStringLiteral("#FFFFFF")),
        flag("isTopBarColorGradual", false),
        text("menuBar", QStringLiteral("#2f4050")),
        text("menuBarColor", QStringLiteral("#fff")),
        text("menuBarActiveColor", QStringLiteral("rgba(0, 0, 0, 0.2)")),
        flag("isMenuBarColorGradual", false),
        text("columnsMenuBar", QStringLiteral("#545c64")),
        text("columnsMenuBarColor", QStringLiteral("#e6e6e6")),
        flag("isColumnsMenuBarColorGradual", false),
        flag("isColumnsMenuHoverPreload", false),
        flag("isCollapse", false),
        flag("isUniqueOpened", true),
        flag("isFixedHeader", false),
        flag("isFixedHeaderChange", false),
        flag("isClassicSplitMenu", false),
        flag("isLockScreen", false),
        // The settings accept 1 to 9999 seconds; anything else in a saved record cannot come from them.
        number("lockScreenTime", 30, 1, 9999),
        flag("isShowLogo", true),
        flag("isShowLogoChange", false),
        flag("isBreadcrumb", true),
        flag("isTagsview", true),
        flag("isBreadcrumbIcon", false),
        flag("isTagsviewIcon", false),
        flag("isCacheTagsView", false),
        flag("isSortableTagsView", true),
        flag("isShareTagsView", false),
        flag("isFooter", false),
        flag("isGrayscale", false),
        flag("isInvert", false),
        flag("isWartermark", false),
        text("wartermarkText", QStringLiteral("system-manage")),
        oneOf("tagsStyle", QStringLiteral("tags-style-five"),
              {QStringLiteral("tags-style-one"), QStringLiteral("tags-style-four"),
               QStringLiteral("tags-style-five")}),
        oneOf("animation", QStringLiteral("slide-right"),
              {QStringLiteral("slide-right"), QStringLiteral("slide-left"), QStringLiteral("opacitys")}),
        oneOf("columnsAsideStyle", QStringLiteral("columns-round"),
              {QStringLiteral("columns-round"), QStringLiteral("columns-card")}),
        oneOf("columnsAsideLayout", QStringLiteral("columns-vertical"),
              {QStringLiteral("columns-horizontal"), QStringLiteral("columns-vertical")}),
        oneOf("layout", QStringLiteral("defaults"),
              {QStringLiteral("defaults"), QStringLiteral("classic"), QStringLiteral("transverse"),
               QStringLiteral("columns")}),
        text("globalTitle", QStringLiteral("后台管理系统")),
        text("globalViceTitleMsg", QStringLiteral("system-manage")),
        text("globalI18n", QStringLiteral("zh-cn")),
        oneOf("globalComponentSize", QStringLiteral("large"),
              {QStringLiteral("large"), QStringLiteral("default"), QStringLiteral("small")}),
        // Minutes between spoken reminders of an unacknowledged alarm; 0, and a record saved before
        // the field existed, mean none.
        number("remindUnacknowledged", 0, 0, 1440),
    };
    return fields;
}
