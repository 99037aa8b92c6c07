#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class Notifier;
class QQmlEngine;
class QJSEngine;

/**
 * @brief The formatting helpers as the QML singleton `Format`. Copying reports through the
 * notifier of the interface load that owns the engine.
 */
class FormatSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Format)
    QML_SINGLETON
  public:
    explicit FormatSingleton(Notifier *notifier, QObject *parent = nullptr);

    /// The helpers of the interface load that owns @p engine.
    static FormatSingleton *create(QQmlEngine *, QJSEngine *engine);

    Q_INVOKABLE QString formatPattern(const QDateTime &date, const QString &pattern) const;
    Q_INVOKABLE int weekOfYear(const QDateTime &date) const;
    Q_INVOKABLE QString greeting(const QDateTime &date) const;
    /// The date pickers' texts read as points in time; an invalid date for anything else.
    Q_INVOKABLE QDateTime parseDate(const QString &text) const;
    Q_INVOKABLE QDateTime parseDateTime(const QString &text) const;

    Q_INVOKABLE QString percentFormat(const QVariant &row, const QVariant &column,
                                      const QVariant &value) const;
    Q_INVOKABLE QString dateFormatYMD(const QVariant &row, const QVariant &column,
                                      const QVariant &value) const;
    Q_INVOKABLE QString dateFormatYMDHMS(const QVariant &row, const QVariant &column,
                                         const QVariant &value) const;
    Q_INVOKABLE QString dateFormatHMS(const QVariant &row, const QVariant &column,
                                      const QVariant &value) const;
    Q_INVOKABLE QString scaleFormat(const QString &text = QStringLiteral("0"), int digits = 4) const;
    Q_INVOKABLE QString scale2Format(const QString &text = QStringLiteral("0")) const;

    /// Copies @p text and shows one toast; true once the text is on the clipboard.
    Q_INVOKABLE bool copyText(const QString &text);

  private:
    QPointer<Notifier> m_notifier;
};
