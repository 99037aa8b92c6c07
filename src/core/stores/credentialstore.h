#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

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
    // Handed by the views to the controllers that use it, never created by them.
    QML_ANONYMOUS
  public:
    explicit CredentialStore(const QString &service = QStringLiteral(MATTRESS_APP_IDENTIFIER),
                             QObject *parent = nullptr);

    /// Starts reading the credential without waiting, so that the keychain's round trips overlap
    /// other start-up work. readFinished() says when the answer is in, or when @p timeoutMs have
    /// passed without one: an answer after that is ignored, and the stores are built from what is
    /// known then. Does nothing while a read is under way.
    void startLoad(int timeoutMs = 5000);
    /// Whether a read started by startLoad() has neither answered nor run out of time: whoever
    /// builds stores on the credential waits for readFinished() first.
    bool isReading() const { return !m_reading.isNull(); }

    QString password() const { return m_password; }
    QString username() const { return m_username; }
    bool available() const { return m_available; }

    /// Saves the credential; an empty password deletes it.
    void save(const QString &username, const QString &password);
    void clear() { save({}, {}); }

    /// Completes when every pending keychain write has finished, running the event loop meanwhile:
    /// for orderly shutdown (after the main loop has ended) and for tests, never within a load.
    bool waitForPendingWrites(int timeoutMs = 5000);

  signals:
    void writeFinished(bool ok);
    /// The read started by startLoad() is over: answered, or given up at its time-out.
    void readFinished();

  private:
    /// Stops waiting for the read under way; the credential stays what it was.
    void giveUpRead();

    QString m_service;
    QString m_username;
    QString m_password;
    bool m_available = false;
    int m_pending = 0;
    QPointer<QKeychain::Job> m_reading;
    QDeadlineTimer m_readDeadline;
    /// Ends the wait at the deadline even when the keychain never answers.
    QTimer m_readTimeout;
};
