#pragma once

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

/**
 * @brief Storage for the current run only: the token slot (plain text) and JSON entries.
 *
 * Kept in process memory and never written to disk, so every start begins signed out.
 * Outlives interface reloads.
 */
class SessionStore : public QObject
{
    Q_OBJECT
    // Reached from the views through the store container, never created by them.
    QML_ANONYMOUS
  public:
    static constexpr auto TokenKey = "lh-token";

    using QObject::QObject;

    void set(const QString &key, const QJsonValue &value);
    std::optional<QJsonValue> get(const QString &key) const;
    void remove(const QString &key);
    /// Drops the token first, then every other entry.
    Q_INVOKABLE void clear();

    std::optional<QString> token() const { return m_token; }
    void setToken(const QString &token);

    Q_INVOKABLE QVariant value(const QString &key) const;
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);

  signals:
    void changed(const QString &key);
    void cleared();

  private:
    std::optional<QString> m_token;
    QHash<QString, QString> m_entries; // key -> JSON text
};
