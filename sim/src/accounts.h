#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace sim {

using AccountId = qint64;

/**
 * @brief User accounts and signed-in sessions.
 *
 * An account is its `SystemUser` record (unknown fields kept, `password` never stored in it) plus a salted
 * PBKDF2 hash of its password. A session is a random token bound to an account; sessions live in memory
 * only, so a restart signs everybody out.
 */
class Accounts
{
  public:
    /// Adds or refreshes a built-in account: its record keeps what a data file held, but its name,
    /// roles and permissions are these and its password is @p password. Returns its id.
    AccountId ensureBuiltIn(AccountId id, const QString &username, const QString &nickname,
                            const QStringList &roles, const QStringList &permissions,
                            const QString &password);

    /// Token of a new session, or nothing when the name or password is wrong.
    std::optional<QString> signIn(const QString &username, const QString &password);
    bool signOut(const QString &token);
    /// The account of a session, or nothing for an unknown token.
    std::optional<AccountId> sessionAccount(const QString &token) const;
    int sessionCount() const { return int(m_sessions.size()); }
    /// Whether @p name is the sign-in name or the nickname of an account that has a session.
    bool hasSignedInName(const QString &name) const;

    const QJsonObject *find(AccountId id) const;
    bool isAdmin(AccountId id) const;
    void setPassword(AccountId id, const QString &password);

    /// The data of GET /rest/system/user/me.
    QJsonObject me(AccountId id) const;
    /// The record as sent to clients (password "").
    QJsonObject publicRecord(AccountId id) const;
    /// Ids in ascending order whose username and nickname contain the given texts (empty: any).
    QList<AccountId> search(const QString &username, const QString &nickname) const;

    /// Checks a record sent for saving (@p id: the account it replaces, if any).
    std::optional<QString> validate(const QJsonObject &record, std::optional<AccountId> id) const;
    /// Stores a new account; a non-empty `password` field becomes its password.
    AccountId insert(QJsonObject record);
    /// Replaces an account's record; roles and permissions absent from @p record are kept; a non-empty
    /// `password` field changes the password.
    void update(AccountId id, QJsonObject record);
    /// Removes an account and ends its sessions.
    bool remove(AccountId id);

    QJsonObject toJson() const;
    /// Replaces the accounts with those of @p json; sessions of accounts it lacks end.
    std::optional<QString> fromJson(const QJsonObject &json);

  private:
    struct Account
    {
        QJsonObject record;
        QByteArray salt;
        QByteArray hash; ///< empty: the account cannot sign in
    };

    static QByteArray derive(const QString &password, const QByteArray &salt);
    Account *byName(const QString &username);
    void putPassword(Account &account, const QString &password);

    std::map<AccountId, Account> m_accounts;
    AccountId m_nextId = 1;
    QHash<QString, AccountId> m_sessions;
};

} // namespace sim
