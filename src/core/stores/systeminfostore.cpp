/*
 * Holds the connection settings, fills them at construction from the local store's record and the
 * credential store, and writes changes back. The setters ignore an equal value; otherwise they
 * update the field, store it and then emit. The password takes a separate path: it goes to the
 * credential store, and the record built by persist does not contain it.
 */
#include "systeminfostore.h"

#include "credentialstore.h"
#include "jsontext.h"
#include "localstore.h"

#include <QJsonDocument>
#include <QJsonObject>

SystemInfoStore::SystemInfoStore(LocalStore *local, CredentialStore *credentials, QObject *parent)
    : QObject(parent), m_local(local), m_credentials(credentials)
{
    // Read before the early returns below, so the password is there even without a local store or
    // a record.
    if (m_credentials)
        m_passward = m_credentials->password();
    if (!m_local)
        return;
    const auto text = m_local->rawGet(QLatin1String(StoreId));
    if (!text)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        return; // unreadable record: keep the initial state, say nothing
    const QJsonObject stored = doc.object();
    // Copies a field only when it is present and a string; otherwise the field keeps its initial
    // value.
    auto take = [&stored](const char *name, QString &field) {
        const auto it = stored.find(QLatin1String(name));
        if (it != stored.end() && it->isString())
            field = it->toString();
    };
    take("baseApiUrl", m_baseApiUrl);
    take("baseWsUrl", m_baseWsUrl);
    take("username", m_username);
    // Records of older versions carried the password in the clear: move it to the credential store
    // and rewrite the record without it.
    const QString legacyPassword = stored.value(QStringLiteral("passward")).toString();
    // Tests for presence, not content, so an empty password field is also removed by the rewrite.
    // The user name must have been taken by now, because the credential is saved together with it.
    if (stored.contains(QStringLiteral("passward"))) {
        if (!legacyPassword.isEmpty()) {
            m_passward = legacyPassword;
            if (m_credentials)
                m_credentials->save(m_username, legacyPassword);
        }
        persist();
    }
}

// jsonText adds the quotes and escapes. The three values go into one arg call, which fills the
// markers in a single pass, so a %2 inside an address is not mistaken for a marker.
void SystemInfoStore::persist()
{
    if (!m_local)
        return;
    // Field order of the record is fixed: baseApiUrl, baseWsUrl, username.
    const QString text = QStringLiteral("{\"baseApiUrl\":%1,\"baseWsUrl\":%2,\"username\":%3}")
                             .arg(jsonText(m_baseApiUrl), jsonText(m_baseWsUrl), jsonText(m_username));
    m_local->rawSet(QLatin1String(StoreId), text);
}

void SystemInfoStore::setBaseApiUrl(const QString &value)
{
    if (value == m_baseApiUrl)
        return;
    // The field is set first because persist builds the record from the members.
    m_baseApiUrl = value;
    persist();
    emit changed();
}

QString SystemInfoStore::wsUrlFor(const QString &baseApiUrl)
{
    static const QLatin1String secure("https://");
    static const QLatin1String plain("http://");
    if (baseApiUrl.startsWith(secure, Qt::CaseInsensitive))
        return QStringLiteral("wss://") + baseApiUrl.mid(secure.size());
    if (baseApiUrl.startsWith(plain, Qt::CaseInsensitive))
        return QStringLiteral("ws://") + baseApiUrl.mid(plain.size());
    return QStringLiteral("ws://") + baseApiUrl;
}

void SystemInfoStore::setServer(const QString &baseApiUrl)
{
    // Each setter persists and emits by itself, so a listener to the first signal still sees the
    // previous live address.
    setBaseApiUrl(baseApiUrl);
    setBaseWsUrl(wsUrlFor(baseApiUrl));
}

void SystemInfoStore::setBaseWsUrl(const QString &value)
{
    if (value == m_baseWsUrl)
        return;
    m_baseWsUrl = value;
    persist();
    emit changed();
}

void SystemInfoStore::setUsername(const QString &value)
{
    if (value == m_username)
        return;
    m_username = value;
    persist();
    // User name and password are saved as a pair, so a new name saves the known password again
    // under it; with no password there is nothing to save.
    if (m_credentials && !m_passward.isEmpty())
        m_credentials->save(m_username, m_passward);
    emit changed();
}

void SystemInfoStore::setPassward(const QString &value)
{
    if (value == m_passward)
        return;
    m_passward = value;
    if (m_credentials)
        m_credentials->save(m_username, m_passward);
    persist();
    emit changed();
}
