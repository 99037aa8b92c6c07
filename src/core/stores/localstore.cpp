/*
 * Holds text entries in memory and mirrors them to one JSON file, which is read once in the
 * constructor and rewritten whole after a change. The set, get and remove calls add the prefix and
 * convert between values and JSON text, then go through the raw accessors, which work on the map,
 * save and emit. A file that exists but cannot be read turns saving off for the run, while a
 * damaged one is renamed and the store starts empty. The JSON text helpers used by the other
 * stores are defined here too.
 */
#include "localstore.h"

#include "credentialstore.h"
#include "jsontext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcLocal, "mattress.store")

namespace {

// Values are kept as the JSON text of the value. Top-level scalars are wrapped in an
// array for parsing because QJsonDocument only reads objects and arrays.
QString toJsonText(const QJsonValue &value)
{
    // The string x serialises to ["x"], and cutting the first and last byte leaves "x" with its
    // quotes; true goes through [true] back to true.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

std::optional<QJsonValue> parseJsonText(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + "]", &error);
    // The size check turns away texts that only parse because of the added brackets: 1,2 gives two
    // elements and an empty text gives none.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

QString jsonText(const QJsonValue &value)
{
    return toJsonText(value);
}

LocalStore::LocalStore(const QString &filePath, CredentialStore *credentials, QObject *parent)
    : QObject(parent), m_path(filePath.isEmpty() ? defaultFilePath() : filePath), m_credentials(credentials)
{
    load();
}

QString LocalStore::defaultFilePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base + QLatin1Char('/') + QStringLiteral(MATTRESS_APP_IDENTIFIER) +
           QStringLiteral("/local-store.json");
}

void LocalStore::load()
{
    QFile file(m_path);
    // No file yet is the normal first run: m_unreadable stays false, so the first save can create
    // it.
    if (!file.exists())
        return;
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    // readAll returns what it got even when reading breaks off, so the error state is checked as
    // well; a partial text would otherwise be taken for a damaged file and moved aside.
    if (!opened || file.error() != QFileDevice::NoError) {
        // Not damaged, only out of reach (permissions, a failing disk): replacing it would throw
        // away the operator's settings for good.
        m_unreadable = true;
        qCWarning(lcLocal).noquote() << "local store cannot be read (" + file.errorString() +
                                            "); using defaults for this run and leaving the file as it is";
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    file.close();
    // An empty file also ends up here, since empty input is a parse error.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Keep the damaged file for inspection instead of overwriting it on the next write.
        const QString aside = m_path + QStringLiteral(".corrupt-") +
                              QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
        QFile::rename(m_path, aside);
        qCWarning(lcLocal) << "local store unreadable, moved aside to" << aside;
        return;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // save writes strings only, so a value of another type is not taken over and disappears
        // from the file at the next save.
        if (it.value().isString())
            m_entries.insert(it.key(), it.value().toString());
    }
}

bool LocalStore::takeUnreadableNotice()
{
    if (!m_unreadable || m_unreadableNoticed)
        return false;
    m_unreadableNoticed = true;
    return true;
}

QString LocalStore::unreadableNoticeText()
{
    return QStringLiteral("本地设置无法读取，本次使用默认设置");
}

void LocalStore::save()
{
    if (m_unreadable)
        return; // changes of this run stay in memory
    // QSaveFile does not create missing folders, so the directory has to exist before open.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QJsonObject object;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        object.insert(it.key(), it.value().toString());
    QSaveFile file(m_path);
    // Data goes to a temporary file that commit puts in place of the old one, so a failure in any
    // of the three steps leaves the previous file whole.
    m_lastWriteOk = file.open(QIODevice::WriteOnly) &&
                    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0 && file.commit();
    if (!m_lastWriteOk)
        qCWarning(lcLocal) << "local store could not be written:" << file.errorString();
}

void LocalStore::set(const QString &key, const QJsonValue &value)
{
    // Key "theme" is stored as "mattress.theme", and changed carries that full key, not the one
    // passed in.
    rawSet(QLatin1String(Prefix) + key, toJsonText(value));
}

std::optional<QJsonValue> LocalStore::get(const QString &key) const
{
    const auto text = rawGet(QLatin1String(Prefix) + key);
    // An absent entry and a text that is not JSON look the same to the caller: no value.
    if (!text)
        return std::nullopt;
    return parseJsonText(*text);
}

void LocalStore::remove(const QString &key)
{
    rawRemove(QLatin1String(Prefix) + key);
}

void LocalStore::clear()
{
    // The keys are copied first because changed goes out once for each of them after the map has
    // been emptied; a listener that reads back then finds the entry gone.
    const QStringList keys = m_entries.keys();
    m_entries.clear();
    save();
    if (m_credentials)
        m_credentials->clear();
    for (const QString &key : keys)
        emit changed(key);
}

std::optional<QString> LocalStore::rawGet(const QString &storageKey) const
{
    const auto it = m_entries.constFind(storageKey);
    if (it == m_entries.cend())
        return std::nullopt;
    return it.value().toString();
}

void LocalStore::rawSet(const QString &storageKey, const QString &text)
{
    m_entries.insert(storageKey, text);
    // Saving and emitting happen even when the text is unchanged, and the signal does not depend
    // on the write succeeding; lastWriteOk tells that.
    save();
    emit changed(storageKey);
}

void LocalStore::rawRemove(const QString &storageKey)
{
    // An absent key costs neither a write nor a signal.
    if (m_entries.remove(storageKey) == 0)
        return;
    save();
    emit changed(storageKey);
}

QVariant LocalStore::value(const QString &key) const
{
    const auto v = get(key);
    // No value becomes an invalid variant, which QML sees as undefined.
    return v ? v->toVariant() : QVariant();
}

void LocalStore::setValue(const QString &key, const QVariant &value)
{
    set(key, QJsonValue::fromVariant(value));
}

void LocalStore::removeValue(const QString &key)
{
    remove(key);
}
