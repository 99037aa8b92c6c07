#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// @brief The appearance record `themeConfig` (placeholder until the full record lands).
class ThemeConfigStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the store container")
    Q_PROPERTY(QVariantMap themeConfig READ themeConfig NOTIFY themeConfigChanged)
public:
    static constexpr auto StoreId = "themeConfig";
    explicit ThemeConfigStore(QObject *parent = nullptr) : QObject(parent)
    {
        m_config = {{QStringLiteral("globalTitle"), QStringLiteral("后台管理系统")},
                    {QStringLiteral("globalComponentSize"), QStringLiteral("large")},
                    {QStringLiteral("primary"), QStringLiteral("#409eff")}};
    }
    QVariantMap themeConfig() const { return m_config; }
    Q_INVOKABLE void setThemeConfig(const QVariantMap &config)
    {
        m_config = config;
        emit themeConfigChanged();
    }

signals:
    void themeConfigChanged();

private:
    QVariantMap m_config;
};
