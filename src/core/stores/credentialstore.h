#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>

namespace QKeychain {
class Job;
}

/**
 * @brief The remembered sign-in (user name and password) in the operating system's credential store.
 *
 * The credential is read once at start-up and then served from memory, so the stores built on it can
 * answer synchronously; writes update memory at once and reach the keychain asynchronously. A locked
 * or absent keychain simply means no remembered password: nothing is shown to the operator, and the
 * keychain's plaintext fallback is never used.
 */
class CredentialStore : public QObject
{
    Q_OBJECT
  public:
    explicit CredentialStore(const QString &service = QStringLiteral(MATTRESS_APP_IDENTIFIER),
                             QObject *parent = nullptr);

    /// Reads the credential, waiting at most @p timeoutMs. Call once before the interface starts.
    void load(int timeoutMs = 5000);

    /// Starts reading without waiting, so that the keychain's round trips overlap other start-up
    /// work; finishLoad() then waits for the answer, for at most @p timeoutMs from this call.
    /// Does nothing while a read is under way.
    void startLoad(int timeoutMs = 5000);
    /// Waits for a read started by startLoad(); returns at once when none is under way. An answer
    /// that comes after the time-out is ignored, as with load().
    void finishLoad();

    QString password() const { return m_password; }
    QString username() const { return m_username; }
    bool available() const { return m_available; }

    /// Saves the credential; an empty password deletes it.
    void save(const QString &username, const QString &password);
    void clear() { save({}, {}); }

    /// Completes when every pending keychain write has finished (for tests and orderly shutdown).
    bool waitForPendingWrites(int timeoutMs = 5000);

  signals:
    void writeFinished(bool ok);
    void readFinished();

  private:
    QString m_service;
    QString m_username;
    QString m_password;
    bool m_available = false;
    int m_pending = 0;
    QPointer<QKeychain::Job> m_reading;
    QDeadlineTimer m_readDeadline;
};
