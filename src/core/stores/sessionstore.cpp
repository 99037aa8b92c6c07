/*
 * Keeps values in memory under string keys: the token as plain text in its own slot, other values
 * as JSON text in a hash. The set, get and remove calls test for the token key first, so access by
 * key and through token or setToken reach the same value.
 */
#include "sessionstore.h"

#include "jsontext.h"

void SessionStore::set(const QString &key, const QJsonValue &value)
{
    if (key == QLatin1String(TokenKey)) {
        // A string is stored bare, as jsonText would add quotes. The number 5 becomes the text 5
        // and is read back as a string.
        setToken(value.isString() ? value.toString() : jsonText(value));
        return;
    }
    m_entries.insert(key, jsonText(value));
    emit changed(key);
}

std::optional<QJsonValue> SessionStore::get(const QString &key) const
{
    if (key == QLatin1String(TokenKey)) {
        if (!m_token)
            return std::nullopt;
        return QJsonValue(*m_token);
    }
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        return std::nullopt;
    return parseJsonText(it.value());
}

void SessionStore::remove(const QString &key)
{
    if (key == QLatin1String(TokenKey)) {
        if (m_token) {
            m_token.reset();
            emit changed(key);
        }
        return;
    }
    if (m_entries.remove(key) > 0)
        emit changed(key);
}

void SessionStore::clear()
{
    m_token.reset();
    m_entries.clear();
    // Sent even when no token was held; the other entries are covered by cleared alone.
    emit changed(QLatin1String(TokenKey));
    emit cleared();
}

void SessionStore::setToken(const QString &token)
{
    m_token = token;
    emit changed(QLatin1String(TokenKey));
}

QVariant SessionStore::value(const QString &key) const
{
    const auto v = get(key);
    return v ? v->toVariant() : QVariant();
}

void SessionStore::setValue(const QString &key, const QVariant &value)
{
    set(key, QJsonValue::fromVariant(value));
}
