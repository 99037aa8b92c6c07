#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

/**
 * @brief Names the packed assets by logical name ("login-bg", "iconfont.ttf", "BoardPage.qml") and
 * hands out their addresses (`app:`, or `qrc:` for views compiled into the program); also reads the icon
 * font's class map.
 *
 * Each interface load has its own, made by the host from the packed table it loads from (the
 * singleton `Assets` hands out the one of the load that owns the engine).
 */
class Assets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The family of the packed icon font, loaded into the application's fonts on first use (once
    /// per process: every load's views and every glyph share the one face); "iconfont" when it
    /// cannot be loaded.
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
  public:
    using TextProvider = std::function<QByteArray(const QString &key)>;

    /// @p logicalToKey maps logical names to keys of the packed table, which @p reader reads.
    Assets(QHash<QString, QString> logicalToKey, TextProvider reader, QObject *parent = nullptr);

    static Assets *create(QQmlEngine *, QJSEngine *engine);

    /// "app:" URL of a logical asset; an empty URL when the name is unknown. A view compiled into
    /// the program ("BoardPage.qml") is named by its "qrc:" URL in its feature's module.
    Q_INVOKABLE QUrl url(const QString &logical) const;
    Q_INVOKABLE bool has(const QString &logical) const;
    /// A picture named by its path in the packed table ("/assets/x.png") as an "app:" URL; any other
    /// address (http:, qrc:, data:) unchanged. Views do not live in the table's folder, so a bare
    /// path would otherwise resolve against the view's own address.
    Q_INVOKABLE QUrl pathUrl(const QString &address) const;
    /// Code point of an icon-font class ("icon-wanan", "iconfont icon-wanan"); 0 when unknown.
    Q_INVOKABLE int iconCodePoint(const QString &className) const;
    /// The glyph text of an icon-font class; empty when unknown.
    Q_INVOKABLE QString iconText(const QString &className) const;
    Q_INVOKABLE QByteArray text(const QString &logical) const;
    QString iconFamily() const;

  private:
    const QHash<QString, int> &iconMap() const;

    QHash<QString, QString> m_manifest;
    TextProvider m_reader;
    /// Read from the icon font's class map on first use.
    mutable std::optional<QHash<QString, int>> m_iconMap;
};
