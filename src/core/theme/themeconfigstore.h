#pragma once

#include "localstore.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

/**
 * @brief The appearance record `themeConfig`: 45 fields with defaults, replaced whole by
 * setThemeConfig, saved whole (in field order) under the local key "themeConfig" by save().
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
