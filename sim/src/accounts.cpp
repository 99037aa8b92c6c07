/*
 * Keeps user accounts as JSON records beside a salted password hash, and binds random tokens to
 * account ids for sign-in. Records arrive through insert or update, which take the password out
 * and keep only its hash, or from saved JSON through fromJson. signIn repeats the derivation and
 * adds a session, which the lookups by token and by name read until signOut, remove or a load
 * without that account ends it. Callers should run validate before storing a record, as insert and
 * update do not check it.
 */
#include "accounts.h"

#include <QDate>
#include <QJsonArray>
#include <QRandomGenerator>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace sim {

namespace {

// The saved JSON holds salt and hash but not this count, so changing it makes passwords saved
// earlier stop matching.
constexpr int HashIterations = 10000;
constexpr int HashBytes = 32;

const QString PasswordKey = QStringLiteral("password");
const QString RolesKey = QStringLiteral("roles");
const QString PermissionsKey = QStringLiteral("permissions");

// Fills whole 32-bit words, so count must be a multiple of 4; the callers' 16 bytes are four
// words.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

// Tells "not filled in" from "wrong type": missing, null and "" are blank, while 0, false and a
// string of spaces are not.
bool isBlank(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}

} // namespace

// The same password and salt give the same bytes, which is what lets signIn compare an attempt
// with the stored hash.
QByteArray Accounts::derive(const QString &password, const QByteArray &salt)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(HashBytes, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                      reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                      HashIterations, EVP_sha256(), HashBytes, reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

// Each call draws a new salt, so setting the same password twice stores different hashes. Salt and
// hash must change together.
void Accounts::putPassword(Account &account, const QString &password)
{
    account.salt = randomBytes(16);
    account.hash = derive(password, account.salt);
}

AccountId Accounts::ensureBuiltIn(AccountId id, const QString &username, const QString &nickname,
                                  const QStringList &roles, const QStringList &permissions,
                                  const QString &password)
{
    // A data file may hold another account under this name: the built-in one takes precedence.
    for (auto it = m_accounts.begin(); it != m_accounts.end();) {
        if (it->first != id && it->second.record.value(QLatin1String("username")).toString() == username)
            it = m_accounts.erase(it);
        else
            ++it;
    }
    // Creates the account when the id is new; otherwise the record from the data file is refreshed
    // in place.
    Account &account = m_accounts[id];
    QJsonObject &r = account.record;
    r.insert(QStringLiteral("id"), double(id));
    r.insert(QStringLiteral("username"), username);
    if (r.value(QLatin1String("nickname")).toString().isEmpty())
        r.insert(QStringLiteral("nickname"), nickname);
    for (const char *key : {"realname", "phone", "email", "sex", "birthday", "remark", "photo"}) {
        if (!r.contains(QLatin1String(key)))
            r.insert(QLatin1String(key), QString());
    }
    r.insert(RolesKey, QJsonArray::fromStringList(roles));
    r.insert(PermissionsKey, QJsonArray::fromStringList(permissions));
    putPassword(account, password);
    // Keeps later inserts clear of this id: with id 7 and a next id of 3, the next id becomes 8.
    m_nextId = std::max(m_nextId, id + 1);
    return id;
}

// Exact, case-sensitive match by linear scan. The pointer refers into the map and holds until that
// account is erased or the map is replaced.
Accounts::Account *Accounts::byName(const QString &username)
{
    for (auto &[id, account] : m_accounts) {
        if (account.record.value(QLatin1String("username")).toString() == username)
            return &account;
    }
    return nullptr;
}

std::optional<QString> Accounts::signIn(const QString &username, const QString &password)
{
    Account *account = byName(username);
    // An empty hash must be turned away here, because the comparison below reads HashBytes bytes
    // from it. An unknown name gives the same answer as a wrong password.
    if (!account || account->hash.isEmpty())
        return std::nullopt;
    const QByteArray attempt = derive(password, account->salt);
    // Compares in a time that does not depend on where the bytes differ, unlike memcmp.
    if (CRYPTO_memcmp(attempt.constData(), account->hash.constData(), HashBytes) != 0)
        return std::nullopt;
    // 16 random bytes become a token of 32 hex digits. Every successful sign-in adds one, so an
    // account can have several sessions at once.
    const QString token = QString::fromLatin1(randomBytes(16).toHex());
    m_sessions.insert(token, AccountId(account->record.value(QLatin1String("id")).toDouble()));
    return token;
}

bool Accounts::signOut(const QString &token)
{
    return m_sessions.remove(token) > 0;
}

std::optional<AccountId> Accounts::sessionAccount(const QString &token) const
{
    const auto it = m_sessions.constFind(token);
    if (token.isEmpty() || it == m_sessions.constEnd())
        return std::nullopt;
    return *it;
}

// The empty name is refused first, since it would otherwise match a signed-in account without a
// nickname.
bool Accounts::hasSignedInName(const QString &name) const
{
    if (name.isEmpty())
        return false;
    for (const AccountId id : m_sessions) {
        const QJsonObject *r = find(id);
        if (r && (r->value(QLatin1String("username")).toString() == name ||
                  r->value(QLatin1String("nickname")).toString() == name))
            return true;
    }
    return false;
}

const QJsonObject *Accounts::find(AccountId id) const
{
    const auto it = m_accounts.find(id);
    return it == m_accounts.end() ? nullptr : &it->second.record;
}

bool Accounts::isAdmin(AccountId id) const
{
    const QJsonObject *r = find(id);
    return r && r->value(RolesKey).toArray().contains(QStringLiteral("ROLE_ADMIN"));
}

// An unknown id is ignored. Sessions already open stay valid after the change.
void Accounts::setPassword(AccountId id, const QString &password)
{
    const auto it = m_accounts.find(id);
    if (it != m_accounts.end())
        putPassword(it->second, password);
}

// An unknown id gives an empty object. The conversions turn a missing nickname or photo into ""
// and missing lists into [], so the types stay fixed for the client.
QJsonObject Accounts::me(AccountId id) const
{
    const QJsonObject *r = find(id);
    if (!r)
        return {};
    return QJsonObject{{QStringLiteral("userId"), double(id)},
                       {QStringLiteral("username"), r->value(QLatin1String("username"))},
                       {QStringLiteral("nickname"), r->value(QLatin1String("nickname")).toString()},
                       {QStringLiteral("photo"), r->value(QLatin1String("photo")).toString()},
                       {RolesKey, r->value(RolesKey).toArray()},
                       {PermissionsKey, r->value(PermissionsKey).toArray()}};
}

QJsonObject Accounts::publicRecord(AccountId id) const
{
    const QJsonObject *r = find(id);
    if (!r)
        return {};
    QJsonObject copy = *r;
    copy.insert(PasswordKey, QString());
    return copy;
}

QList<AccountId> Accounts::search(const QString &username, const QString &nickname) const
{
    QList<AccountId> ids;
    for (const auto &[id, account] : m_accounts) {
        const QJsonObject &r = account.record;
        // Every string contains the empty text, so an empty filter also matches records that lack
        // the field.
        if (r.value(QLatin1String("username")).toString().contains(username, Qt::CaseInsensitive) &&
            r.value(QLatin1String("nickname")).toString().contains(nickname, Qt::CaseInsensitive))
            ids.append(id);
    }
    return ids;
}

// Returns the message for the first rule broken, or nothing when the record is acceptable.
std::optional<QString> Accounts::validate(const QJsonObject &record, std::optional<AccountId> id) const
{
    const QJsonValue username = record.value(QLatin1String("username"));
    if (isBlank(username))
        return QStringLiteral("缺少必填字段 username（用户名）");
    if (!username.isString())
        return QStringLiteral("字段 username（用户名）必须是文本");
    for (const auto &[otherId, account] : m_accounts) {
        // Without an id this comparison holds for every account, so a new record is checked
        // against them all; with one, the account being replaced may keep its own name.
        if (otherId != id &&
            account.record.value(QLatin1String("username")).toString() == username.toString())
            return QStringLiteral("用户名 %1 已存在").arg(username.toString());
    }
    const QJsonValue password = record.value(PasswordKey);
    if (!isBlank(password) && !password.isString())
        return QStringLiteral("字段 password（登录密码）必须是文本");
    const QJsonValue sex = record.value(QLatin1String("sex"));
    // toString() gives "" for a value that is not text, so a number such as 1 is refused here too.
    if (!isBlank(sex) && sex.toString() != QLatin1String("man") && sex.toString() != QLatin1String("woman"))
        return QStringLiteral("字段 sex（性别）必须是 man 或 woman");
    const QJsonValue birthday = record.value(QLatin1String("birthday"));
    // A well-formed but impossible date such as 2023-02-30 is refused as well.
    if (!isBlank(birthday) && !QDate::fromString(birthday.toString(), QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("字段 birthday（出生日期）必须是 YYYY-MM-DD 形式的日期");
    if (record.value(QLatin1String("remark")).toString().size() > 150)
        return QStringLiteral("字段 remark（用户描述）最多 150 个字");
    for (const QString &key : {RolesKey, PermissionsKey}) {
        const QJsonValue list = record.value(key);
        // Absent lists are fine: insert fills in defaults and update keeps the old ones.
        if (list.isUndefined() || list.isNull())
            continue;
        if (!list.isArray())
            return QStringLiteral("字段 %1 必须是文本列表").arg(key);
        for (const QJsonValue &entry : list.toArray()) {
            if (!entry.isString())
                return QStringLiteral("字段 %1 必须是文本列表").arg(key);
        }
    }
    return std::nullopt;
}

// Any id inside the record is overwritten with the next free one. Without a password the hash
// stays empty, and the account cannot sign in until one is set.
AccountId Accounts::insert(QJsonObject record)
{
    const AccountId id = m_nextId++;
    Account &account = m_accounts[id];
    // take() removes the field as it reads it, so the plain password does not reach the stored
    // record or toJson.
    const QString password = record.take(PasswordKey).toString();
    if (!password.isEmpty())
        putPassword(account, password);
    record.insert(QStringLiteral("id"), double(id));
    if (!record.value(RolesKey).isArray())
        record.insert(RolesKey, QJsonArray{QStringLiteral("ROLE_CUSTOMER")});
    if (!record.value(PermissionsKey).isArray())
        record.insert(PermissionsKey, QJsonArray());
    account.record = record;
    return id;
}

// Expects an existing id, as operator[] would create a missing entry. Apart from the two lists,
// old fields absent from the new record are dropped.
void Accounts::update(AccountId id, QJsonObject record)
{
    Account &account = m_accounts[id];
    const QString password = record.take(PasswordKey).toString();
    if (!password.isEmpty())
        putPassword(account, password);
    record.insert(QStringLiteral("id"), double(id));
    // Must run before the old record is overwritten below. An explicit [] is an array and clears
    // the list; only a missing or non-array value keeps the old one.
    for (const QString &key : {RolesKey, PermissionsKey}) {
        if (!record.value(key).isArray())
            record.insert(key, account.record.value(key));
    }
    account.record = record;
}

bool Accounts::remove(AccountId id)
{
    if (m_accounts.erase(id) == 0)
        return false;
    // Sessions hold only the id, so those of the removed account are dropped here or their tokens
    // would still resolve.
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (*it == id)
            it = m_sessions.erase(it);
        else
            ++it;
    }
    return true;
}

QJsonObject Accounts::toJson() const
{
    QJsonArray accounts;
    for (const auto &[id, account] : m_accounts) {
        accounts.append(QJsonObject{{QStringLiteral("record"), account.record},
                                    {QStringLiteral("salt"), QString::fromLatin1(account.salt.toBase64())},
                                    {QStringLiteral("hash"), QString::fromLatin1(account.hash.toBase64())}});
    }
    // The next id is saved so that ids are not reused: if account 3 was the last and was removed,
    // 4 is kept, where the remaining accounts alone would suggest 3.
    return QJsonObject{{QStringLiteral("nextId"), double(m_nextId)}, {QStringLiteral("accounts"), accounts}};
}

std::optional<QString> Accounts::fromJson(const QJsonObject &json)
{
    // Everything is built in locals first, so an error return leaves the current accounts and
    // sessions untouched.
    std::map<AccountId, Account> accounts;
    AccountId nextId = 1;
    for (const QJsonValue &v : json.value(QLatin1String("accounts")).toArray()) {
        const QJsonObject entry = v.toObject();
        Account account;
        account.record = entry.value(QLatin1String("record")).toObject();
        account.record.remove(PasswordKey);
        account.salt = QByteArray::fromBase64(entry.value(QLatin1String("salt")).toString().toLatin1());
        account.hash = QByteArray::fromBase64(entry.value(QLatin1String("hash")).toString().toLatin1());
        // A hash of the wrong length is emptied, which blocks sign-in for that account but still
        // loads its record.
        if (account.hash.size() != HashBytes)
            account.hash.clear();
        const double rawId = account.record.value(QLatin1String("id")).toDouble();
        const AccountId id = AccountId(rawId);
        // A missing id reads as 0 and fails the whole load, as does a duplicate.
        if (id < 1 || accounts.count(id))
            return QStringLiteral("account without a usable or unique id");
        accounts[id] = account;
        nextId = std::max(nextId, id + 1);
    }
    m_accounts = std::move(accounts);
    // A saved value that is absent (0) or too low gives way to the highest loaded id plus one.
    m_nextId = std::max(nextId, AccountId(json.value(QLatin1String("nextId")).toDouble()));
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (m_accounts.count(*it))
            ++it;
        else
            it = m_sessions.erase(it);
    }
    return std::nullopt;
}

} // namespace sim
