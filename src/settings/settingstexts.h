#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The settings drawer's words (QML singleton `SettingsTexts`), its rows among them: the
 * labels are the drawer's texts, and a row carries what its control needs besides.
 */
class SettingsTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The drawer's title; the user area's button that opens it bears the same words.
    Q_PROPERTY(QString drawerTitle READ drawerTitle CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    /**
     * The drawer's rows in order. A section row has `title`; a setting row has `label`, `kind`
     * ("switch", "colour", "colourAlpha", "number", "text" or "select"), `field` (of the appearance
     * record), `min`/`max` for a number, `options` ({label, value}) for a choice, and `only` when
     * the layout decides whether it applies ("columns", "notTransverse", "classic", "breadcrumb").
     */
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
    /// The layout tiles: `name` (the record's layout) and the `badge` shown on it.
    Q_PROPERTY(QVariantList layoutTiles READ layoutTiles CONSTANT)
    Q_PROPERTY(QString copyNotice READ copyNotice CONSTANT)
    Q_PROPERTY(QString copyConfig READ copyConfig CONSTANT)
    Q_PROPERTY(QString resetDefaults READ resetDefaults CONSTANT)
    Q_PROPERTY(QString selectPlaceholder READ selectPlaceholder CONSTANT)
    /// Said when a filter mode is turned on that the running renderer cannot draw.
    Q_PROPERTY(QString filterNeedsRestart READ filterNeedsRestart CONSTANT)
  public:
    using QObject::QObject;

    static QString drawerTitle() { return QStringLiteral("布局配置"); }
    static QString close() { return QStringLiteral("关闭"); }
    static QVariantList rows();
    static QVariantList layoutTiles();
    static QString copyNotice()
    {
        return QStringLiteral("点击下方按钮，复制布局配置去 `src/store/modules/themeConfig` 中修改。");
    }
    static QString copyConfig() { return QStringLiteral("一键复制配置"); }
    static QString resetDefaults() { return QStringLiteral("一键恢复默认"); }
    static QString selectPlaceholder() { return QStringLiteral("请选择"); }
    static QString filterNeedsRestart()
    {
        return QStringLiteral("当前的绘制方式不支持此模式，重新启动程序后生效");
    }
};
