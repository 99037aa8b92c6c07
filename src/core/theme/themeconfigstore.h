#pragma once

#include "localstore.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

/**
 * @brief The appearance record `themeConfig`: its fields with defaults, replaced whole by
 * setThemeConfig, saved whole (in field order) under the local key "themeConfig" by save().
 *
 * Each field is also a typed property of the same name (misspellings such as `isIsDark` and
 * `isWartermark` included, as the saved record has them), which is what the views read; the map
 * stays for the settings drawer, which edits fields by name, and for whole-record copies.
 *
 * Changing a field only changes the record in memory; writers call save() when the change should
 * outlive the run, so in-memory changes (the lock countdown, a layout forced by a narrow window)
 * ride along with the next save.
 */
class ThemeConfigStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the store container")
    Q_PROPERTY(QVariantMap themeConfig READ themeConfig WRITE setThemeConfig NOTIFY themeConfigChanged)
    /// The saved style text of the page root, as found by restoreFromLocal() or set by saveStyle().
    Q_PROPERTY(QString themeConfigStyle READ themeConfigStyle NOTIFY themeConfigStyleChanged)

    Q_PROPERTY(bool isDrawer READ isDrawer WRITE setIsDrawer NOTIFY themeConfigChanged)
    Q_PROPERTY(QString primary READ primary WRITE setPrimary NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isIsDark READ isIsDark WRITE setIsIsDark NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isCollapse READ isCollapse WRITE setIsCollapse NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isLockScreen READ isLockScreen WRITE setIsLockScreen NOTIFY themeConfigChanged)
    /// Seconds left until the screen locks; the lock screen counts it down in place.
    Q_PROPERTY(int lockScreenTime READ lockScreenTime WRITE setLockScreenTime NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isShowLogo READ isShowLogo WRITE setIsShowLogo NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isBreadcrumb READ isBreadcrumb WRITE setIsBreadcrumb NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isTagsview READ isTagsview WRITE setIsTagsview NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isFooter READ isFooter WRITE setIsFooter NOTIFY themeConfigChanged)
    Q_PROPERTY(QString tagsStyle READ tagsStyle WRITE setTagsStyle NOTIFY themeConfigChanged)
    Q_PROPERTY(QString animation READ animation WRITE setAnimation NOTIFY themeConfigChanged)
    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY themeConfigChanged)
    Q_PROPERTY(QString globalTitle READ globalTitle WRITE setGlobalTitle NOTIFY themeConfigChanged)
    Q_PROPERTY(QString globalComponentSize READ globalComponentSize WRITE setGlobalComponentSize NOTIFY
                   themeConfigChanged)
    Q_PROPERTY(QString logoBar READ logoBar WRITE setLogoBar NOTIFY themeConfigChanged)
    Q_PROPERTY(QString topBar READ topBar WRITE setTopBar NOTIFY themeConfigChanged)
    Q_PROPERTY(QString topBarColor READ topBarColor WRITE setTopBarColor NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isTopBarColorGradual READ isTopBarColorGradual WRITE setIsTopBarColorGradual NOTIFY
                   themeConfigChanged)
    Q_PROPERTY(QString menuBar READ menuBar WRITE setMenuBar NOTIFY themeConfigChanged)
    Q_PROPERTY(QString menuBarColor READ menuBarColor WRITE setMenuBarColor NOTIFY themeConfigChanged)
    Q_PROPERTY(QString menuBarActiveColor READ menuBarActiveColor WRITE setMenuBarActiveColor NOTIFY
                   themeConfigChanged)
    Q_PROPERTY(bool isMenuBarColorGradual READ isMenuBarColorGradual WRITE setIsMenuBarColorGradual NOTIFY
                   themeConfigChanged)
    Q_PROPERTY(QString columnsMenuBar READ columnsMenuBar WRITE setColumnsMenuBar NOTIFY themeConfigChanged)
    Q_PROPERTY(QString columnsMenuBarColor READ columnsMenuBarColor WRITE setColumnsMenuBarColor NOTIFY
                   themeConfigChanged)
    Q_PROPERTY(bool isColumnsMenuBarColorGradual READ isColumnsMenuBarColorGradual WRITE
                   setIsColumnsMenuBarColorGradual NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isColumnsMenuHoverPreload READ isColumnsMenuHoverPreload WRITE
                   setIsColumnsMenuHoverPreload NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isUniqueOpened READ isUniqueOpened WRITE setIsUniqueOpened NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isFixedHeader READ isFixedHeader WRITE setIsFixedHeader NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isFixedHeaderChange READ isFixedHeaderChange WRITE setIsFixedHeaderChange NOTIFY
                   themeConfigChanged)
    Q_PROPERTY(
        bool isClassicSplitMenu READ isClassicSplitMenu WRITE setIsClassicSplitMenu NOTIFY themeConfigChanged)
    Q_PROPERTY(
        bool isShowLogoChange READ isShowLogoChange WRITE setIsShowLogoChange NOTIFY themeConfigChanged)
    Q_PROPERTY(
        bool isBreadcrumbIcon READ isBreadcrumbIcon WRITE setIsBreadcrumbIcon NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isTagsviewIcon READ isTagsviewIcon WRITE setIsTagsviewIcon NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isCacheTagsView READ isCacheTagsView WRITE setIsCacheTagsView NOTIFY themeConfigChanged)
    Q_PROPERTY(
        bool isSortableTagsView READ isSortableTagsView WRITE setIsSortableTagsView NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isShareTagsView READ isShareTagsView WRITE setIsShareTagsView NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isGrayscale READ isGrayscale WRITE setIsGrayscale NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isInvert READ isInvert WRITE setIsInvert NOTIFY themeConfigChanged)
    Q_PROPERTY(bool isWartermark READ isWartermark WRITE setIsWartermark NOTIFY themeConfigChanged)
    Q_PROPERTY(QString wartermarkText READ wartermarkText WRITE setWartermarkText NOTIFY themeConfigChanged)
    Q_PROPERTY(
        QString columnsAsideStyle READ columnsAsideStyle WRITE setColumnsAsideStyle NOTIFY themeConfigChanged)
    Q_PROPERTY(QString columnsAsideLayout READ columnsAsideLayout WRITE setColumnsAsideLayout NOTIFY
                   themeConfigChanged)
    Q_PROPERTY(QString globalViceTitleMsg READ globalViceTitleMsg WRITE setGlobalViceTitleMsg NOTIFY
                   themeConfigChanged)
    Q_PROPERTY(QString globalI18n READ globalI18n WRITE setGlobalI18n NOTIFY themeConfigChanged)
    Q_PROPERTY(int remindUnacknowledged READ remindUnacknowledged WRITE setRemindUnacknowledged NOTIFY
                   themeConfigChanged)
  public:
    static constexpr auto StoreId = "themeConfig";
    /// Local-store keys (the local store adds its prefix).
    static constexpr auto RecordKey = "themeConfig";
    static constexpr auto StyleKey = "themeConfigStyle";

    explicit ThemeConfigStore(QObject *parent = nullptr);

    /// The record with every field's default.
    static QVariantMap defaults();
    /// Field names in record order.
    Q_INVOKABLE static QStringList fieldNames();
    /// JSON text of @p record with the fields in record order (only the known fields).
    static QString recordText(const QVariantMap &record);

    QVariantMap themeConfig() const { return m_config; }
    /**
     * Replaces the whole record. @p config is the record itself or a payload whose `themeConfig`
     * member is the record. Fields it lacks or gives in an unusable type take their defaults (not
     * the previous values); names that are not fields are dropped.
     */
    Q_INVOKABLE void setThemeConfig(const QVariantMap &config);

    Q_INVOKABLE QVariant field(const QString &name) const { return m_config.value(name); }
    /// Changes one field in memory; false when @p name is no field or @p value has an unusable type.
    Q_INVOKABLE bool setField(const QString &name, const QVariant &value);
    /// The record as saved: JSON in field order.
    Q_INVOKABLE QString toText() const { return recordText(m_config); }

    /// The local store used by save(): the one given here, else that of the owning store container.
    void setLocalStore(LocalStore *local) { m_local = local; }
    LocalStore *localStore() const;

    /// Writes the whole record under "themeConfig", replacing the saved one.
    Q_INVOKABLE void save();
    /// Writes the page root's style text under "themeConfigStyle".
    Q_INVOKABLE void saveStyle(const QString &style);
    /**
     * The start-up restore: a readable saved record replaces the in-memory one (true is returned);
     * a missing or unreadable one leaves the record alone. The saved style text is read too.
     */
    bool restoreFromLocal(LocalStore *local);
    Q_INVOKABLE bool restoreFromLocal() { return restoreFromLocal(localStore()); }

    /// The saved record if it can be read as a JSON object.
    static std::optional<QVariantMap> savedRecord(const LocalStore *local);
    /// Whether the saved record draws the window through a filter (grey or colour-weakness mode);
    /// read before the window exists, so the host can pick a renderer that draws it.
    static bool savedWindowFilter(const LocalStore *local);
    /// The control size: the saved record's `globalComponentSize` if non-empty, else @p record's, else
    /// "large".
    static QString componentSizeFor(const LocalStore *local, const QVariantMap &record);
    Q_INVOKABLE QString componentSize() const { return componentSizeFor(localStore(), m_config); }

    QString themeConfigStyle() const { return m_style; }

    bool isDrawer() const { return flag(QStringLiteral("isDrawer")); }
    void setIsDrawer(bool value) { setField(QStringLiteral("isDrawer"), value); }
    QString primary() const { return text(QStringLiteral("primary")); }
    void setPrimary(const QString &value) { setField(QStringLiteral("primary"), value); }
    bool isIsDark() const { return flag(QStringLiteral("isIsDark")); }
    void setIsIsDark(bool value) { setField(QStringLiteral("isIsDark"), value); }
    bool isCollapse() const { return flag(QStringLiteral("isCollapse")); }
    void setIsCollapse(bool value) { setField(QStringLiteral("isCollapse"), value); }
    bool isLockScreen() const { return flag(QStringLiteral("isLockScreen")); }
    void setIsLockScreen(bool value) { setField(QStringLiteral("isLockScreen"), value); }
    int lockScreenTime() const { return m_config.value(QStringLiteral("lockScreenTime")).toInt(); }
    void setLockScreenTime(int value) { setField(QStringLiteral("lockScreenTime"), value); }
    bool isShowLogo() const { return flag(QStringLiteral("isShowLogo")); }
    void setIsShowLogo(bool value) { setField(QStringLiteral("isShowLogo"), value); }
    bool isBreadcrumb() const { return flag(QStringLiteral("isBreadcrumb")); }
    void setIsBreadcrumb(bool value) { setField(QStringLiteral("isBreadcrumb"), value); }
    bool isTagsview() const { return flag(QStringLiteral("isTagsview")); }
    void setIsTagsview(bool value) { setField(QStringLiteral("isTagsview"), value); }
    bool isFooter() const { return flag(QStringLiteral("isFooter")); }
    void setIsFooter(bool value) { setField(QStringLiteral("isFooter"), value); }
    QString tagsStyle() const { return text(QStringLiteral("tagsStyle")); }
    void setTagsStyle(const QString &value) { setField(QStringLiteral("tagsStyle"), value); }
    QString animation() const { return text(QStringLiteral("animation")); }
    void setAnimation(const QString &value) { setField(QStringLiteral("animation"), value); }
    QString layout() const { return text(QStringLiteral("layout")); }
    void setLayout(const QString &value) { setField(QStringLiteral("layout"), value); }
    QString globalTitle() const { return text(QStringLiteral("globalTitle")); }
    void setGlobalTitle(const QString &value) { setField(QStringLiteral("globalTitle"), value); }
    QString globalComponentSize() const { return text(QStringLiteral("globalComponentSize")); }
    void setGlobalComponentSize(const QString &value)
    {
        setField(QStringLiteral("globalComponentSize"), value);
    }
    QString logoBar() const { return text(QStringLiteral("logoBar")); }
    void setLogoBar(const QString &value) { setField(QStringLiteral("logoBar"), value); }
    QString topBar() const { return text(QStringLiteral("topBar")); }
    void setTopBar(const QString &value) { setField(QStringLiteral("topBar"), value); }
    QString topBarColor() const { return text(QStringLiteral("topBarColor")); }
    void setTopBarColor(const QString &value) { setField(QStringLiteral("topBarColor"), value); }
    bool isTopBarColorGradual() const { return flag(QStringLiteral("isTopBarColorGradual")); }
    void setIsTopBarColorGradual(bool value) { setField(QStringLiteral("isTopBarColorGradual"), value); }
    QString menuBar() const { return text(QStringLiteral("menuBar")); }
    void setMenuBar(const QString &value) { setField(QStringLiteral("menuBar"), value); }
    QString menuBarColor() const { return text(QStringLiteral("menuBarColor")); }
    void setMenuBarColor(const QString &value) { setField(QStringLiteral("menuBarColor"), value); }
    QString menuBarActiveColor() const { return text(QStringLiteral("menuBarActiveColor")); }
    void setMenuBarActiveColor(const QString &value)
    {
        setField(QStringLiteral("menuBarActiveColor"), value);
    }
    bool isMenuBarColorGradual() const { return flag(QStringLiteral("isMenuBarColorGradual")); }
    void setIsMenuBarColorGradual(bool value) { setField(QStringLiteral("isMenuBarColorGradual"), value); }
    QString columnsMenuBar() const { return text(QStringLiteral("columnsMenuBar")); }
    void setColumnsMenuBar(const QString &value) { setField(QStringLiteral("columnsMenuBar"), value); }
    QString columnsMenuBarColor() const { return text(QStringLiteral("columnsMenuBarColor")); }
    void setColumnsMenuBarColor(const QString &value)
    {
        setField(QStringLiteral("columnsMenuBarColor"), value);
    }
    bool isColumnsMenuBarColorGradual() const { return flag(QStringLiteral("isColumnsMenuBarColorGradual")); }
    void setIsColumnsMenuBarColorGradual(bool value)
    {
        setField(QStringLiteral("isColumnsMenuBarColorGradual"), value);
    }
    bool isColumnsMenuHoverPreload() const { return flag(QStringLiteral("isColumnsMenuHoverPreload")); }
    void setIsColumnsMenuHoverPreload(bool value)
    {
        setField(QStringLiteral("isColumnsMenuHoverPreload"), value);
    }
    bool isUniqueOpened() const { return flag(QStringLiteral("isUniqueOpened")); }
    void setIsUniqueOpened(bool value) { setField(QStringLiteral("isUniqueOpened"), value); }
    bool isFixedHeader() const { return flag(QStringLiteral("isFixedHeader")); }
    void setIsFixedHeader(bool value) { setField(QStringLiteral("isFixedHeader"), value); }
    bool isFixedHeaderChange() const { return flag(QStringLiteral("isFixedHeaderChange")); }
    void setIsFixedHeaderChange(bool value) { setField(QStringLiteral("isFixedHeaderChange"), value); }
    bool isClassicSplitMenu() const { return flag(QStringLiteral("isClassicSplitMenu")); }
    void setIsClassicSplitMenu(bool value) { setField(QStringLiteral("isClassicSplitMenu"), value); }
    bool isShowLogoChange() const { return flag(QStringLiteral("isShowLogoChange")); }
    void setIsShowLogoChange(bool value) { setField(QStringLiteral("isShowLogoChange"), value); }
    bool isBreadcrumbIcon() const { return flag(QStringLiteral("isBreadcrumbIcon")); }
    void setIsBreadcrumbIcon(bool value) { setField(QStringLiteral("isBreadcrumbIcon"), value); }
    bool isTagsviewIcon() const { return flag(QStringLiteral("isTagsviewIcon")); }
    void setIsTagsviewIcon(bool value) { setField(QStringLiteral("isTagsviewIcon"), value); }
    bool isCacheTagsView() const { return flag(QStringLiteral("isCacheTagsView")); }
    void setIsCacheTagsView(bool value) { setField(QStringLiteral("isCacheTagsView"), value); }
    bool isSortableTagsView() const { return flag(QStringLiteral("isSortableTagsView")); }
    void setIsSortableTagsView(bool value) { setField(QStringLiteral("isSortableTagsView"), value); }
    bool isShareTagsView() const { return flag(QStringLiteral("isShareTagsView")); }
    void setIsShareTagsView(bool value) { setField(QStringLiteral("isShareTagsView"), value); }
    bool isGrayscale() const { return flag(QStringLiteral("isGrayscale")); }
    void setIsGrayscale(bool value) { setField(QStringLiteral("isGrayscale"), value); }
    bool isInvert() const { return flag(QStringLiteral("isInvert")); }
    void setIsInvert(bool value) { setField(QStringLiteral("isInvert"), value); }
    bool isWartermark() const { return flag(QStringLiteral("isWartermark")); }
    void setIsWartermark(bool value) { setField(QStringLiteral("isWartermark"), value); }
    QString wartermarkText() const { return text(QStringLiteral("wartermarkText")); }
    void setWartermarkText(const QString &value) { setField(QStringLiteral("wartermarkText"), value); }
    QString columnsAsideStyle() const { return text(QStringLiteral("columnsAsideStyle")); }
    void setColumnsAsideStyle(const QString &value) { setField(QStringLiteral("columnsAsideStyle"), value); }
    QString columnsAsideLayout() const { return text(QStringLiteral("columnsAsideLayout")); }
    void setColumnsAsideLayout(const QString &value)
    {
        setField(QStringLiteral("columnsAsideLayout"), value);
    }
    QString globalViceTitleMsg() const { return text(QStringLiteral("globalViceTitleMsg")); }
    void setGlobalViceTitleMsg(const QString &value)
    {
        setField(QStringLiteral("globalViceTitleMsg"), value);
    }
    QString globalI18n() const { return text(QStringLiteral("globalI18n")); }
    void setGlobalI18n(const QString &value) { setField(QStringLiteral("globalI18n"), value); }
    int remindUnacknowledged() const
    {
        return m_config.value(QStringLiteral("remindUnacknowledged")).toInt();
    }
    void setRemindUnacknowledged(int value) { setField(QStringLiteral("remindUnacknowledged"), value); }

  signals:
    void themeConfigChanged();
    void themeConfigStyleChanged();

  private:
    bool flag(const QString &name) const { return m_config.value(name).toBool(); }
    QString text(const QString &name) const { return m_config.value(name).toString(); }
    void replace(QVariantMap config);

    QVariantMap m_config;
    QString m_style;
    QPointer<LocalStore> m_local;
};
