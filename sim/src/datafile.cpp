/*
 * Reads and writes one JSON object at a fixed path; load() hands back its error text directly,
 * while save() keeps it in m_error and clears that on success.
 */
#include "datafile.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace sim {

std::variant<std::nullopt_t, QJsonObject, QString> DataFile::load() const
{
    QFile file(m_path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(m_path, file.errorString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // This also refuses valid JSON whose top level is an array.
    if (!doc.isObject()) {
        return QStringLiteral("%1 is not a JSON object (%2 at offset %3)")
            .arg(m_path, error.errorString())
            .arg(error.offset);
    }
    return doc.object();
}

bool DataFile::save(const QJsonObject &content)
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        m_error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // Until commit() the data sits in a temporary file, so the early returns above leave the old
    // content in place.
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

} // namespace sim
