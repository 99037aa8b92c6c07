#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class CredentialStore;

/**
 * @brief Per-user storage that survives restarts: one JSON file, rewritten atomically on every change.
 *
 * Entries written through set/get/remove live under "mattress." + key with the JSON text of the value;
 * persisted stores use the raw accessors with their store id and no prefix. Lives for the whole process.
 */
class LocalStore : public QObject
{
    Q_OBJECT
    // Reached from the views (through the store container, or handed to a controller), never
    // created by them.
    QML_ANONYMOUS
  public:
    static constexpr auto Prefix = "mattress.";

    /// @p filePath empty means the default per-user location named after the application identifier.
    explicit LocalStore(const QString &filePath = {}, CredentialStore *credentials = nullptr,
                        QObject *parent = nullptr);

    static QString defaultFilePath();
    QString filePath() const { return m_path; }

    void set(const QString &key, const QJsonValue &value);
    std::optional<QJsonValue> get(const QString &key) const;
    void remove(const QString &key);
    /// Removes every entry, unprefixed records included, and the remembered-password credential.
    void clear();

    std::optional<QString> rawGet(const QString &storageKey) const;
    void rawSet(const QString &storageKey, const QString &text);
    void rawRemove(const QString &storageKey);

    /// False when the last write could not be saved (disk full, no permission).
    bool lastWriteOk() const { return m_lastWriteOk; }

    /// The file exists but could not be read: this run works from defaults in memory and never
    /// writes the file, so what it holds survives until it can be read again.
    bool unreadable() const { return m_unreadable; }
    /// True the first time it is asked while the file is unreadable, so the operator is told once.
    bool takeUnreadableNotice();
    /// What the operator is told about an unreadable file.
    static QString unreadableNoticeText();

    // QML convenience: values as variants.
    Q_INVOKABLE QVariant value(const QString &key) const;
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE void removeValue(const QString &key);

  signals:
    void changed(const QString &storageKey);

  private:
    void load();
    void save();

    QString m_path;
    CredentialStore *m_credentials = nullptr;
    QVariantMap m_entries; // storage key -> text
    bool m_lastWriteOk = true;
    bool m_unreadable = false;
    bool m_unreadableNoticed = false;
};
