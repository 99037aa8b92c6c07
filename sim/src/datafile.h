#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <variant>

namespace sim {

/// @brief The `--data` file: one JSON object, replaced atomically (QSaveFile) on every write.
class DataFile
{
  public:
    explicit DataFile(const QString &path) : m_path(path) {}

    QString path() const { return m_path; }

    /// The stored object; nothing when the file does not exist; an error text when it cannot be used.
    std::variant<std::nullopt_t, QJsonObject, QString> load() const;
    /// Writes @p content; false (with errorString()) when it could not be written.
    bool save(const QJsonObject &content);
    QString errorString() const { return m_error; }

  private:
    QString m_path;
    QString m_error;
};

} // namespace sim
