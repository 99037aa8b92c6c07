#include "themeconfigfields.h"

namespace {

ThemeConfigField flag(const char *name, bool value)
{
    return {QString::fromLatin1(name), QMetaType::Bool, value};
}

ThemeConfigField text(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), QMetaType::QString, value};
}

ThemeConfigField number(const char *name, int value)
{
    return {QString::fromLatin1(name), QMetaType::Int, value};
}

} // namespace

const QList<ThemeConfigField> &themeConfigFields()
{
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
        number("lockScreenTime", 30),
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
        text("tagsStyle", QStringLiteral("tags-style-five")),
        text("animation", QStringLiteral("slide-right")),
        text("columnsAsideStyle", QStringLiteral("columns-round")),
        text("columnsAsideLayout", QStringLiteral("columns-vertical")),
        text("layout", QStringLiteral("defaults")),
        text("globalTitle", QStringLiteral("后台管理系统")),
        text("globalViceTitleMsg", QStringLiteral("system-manage")),
        text("globalI18n", QStringLiteral("zh-cn")),
        text("globalComponentSize", QStringLiteral("large")),
    };
    return fields;
}
