/*
 * Keeps the remembered sign-in in memory and mirrors it as one JSON entry in the system keychain.
 * A read ends either with the job's answer or at the time-out, whichever comes first; m_reading
 * marks the job that still counts, and clearing it before readFinished() makes sure a read is
 * reported once. Writes change memory first and then run as jobs counted in m_pending, which
 * waitForPendingWrites watches.
 */
#include "credentialstore.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcCredential, "mattress.credential")

namespace {
// Shared by read, write and delete; with a different key, an entry saved earlier would no longer
// be found.
const QString CredentialKey = QStringLiteral("remembered-sign-in");
}

CredentialStore::CredentialStore(const QString &service, QObject *parent)
    : QObject(parent), m_service(service)
{
    m_readTimeout.setSingleShot(true);
    connect(&m_readTimeout, &QTimer::timeout, this, [this] {
        if (m_reading)
            qCInfo(lcCredential) << "credential store did not answer in time";
        giveUpRead();
    });
}

void CredentialStore::startLoad(int timeoutMs)
{
    if (m_reading)
        return;
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(CredentialKey);
    m_reading = job;
    // Negative values are raised to 0, because -1 would make a deadline that never expires.
    m_readDeadline = QDeadlineTimer(std::max(0, timeoutMs));
    connect(job, &QKeychain::Job::finished, this, [this, job](QKeychain::Job *) {
        if (job != m_reading)
            return;
        if (m_readDeadline.hasExpired()) {
            // Too late to count, even if the time-out has not been handled yet: the stores may
            // already have been built from what was known.
            qCInfo(lcCredential) << "credential store did not answer in time";
            giveUpRead();
            return;
        }
        if (job->error() == QKeychain::NoError) {
            m_available = true;
            // Content that is not a JSON object yields an empty object, and so an empty user name
            // and password.
            const QJsonObject obj = QJsonDocument::fromJson(job->binaryData()).object();
            m_username = obj.value(QStringLiteral("username")).toString();
            m_password = obj.value(QStringLiteral("password")).toString();
        } else {
            // EntryNotFound is the ordinary "nothing remembered"; anything else means no usable keychain.
            m_available = job->error() == QKeychain::EntryNotFound;
            if (!m_available)
                qCInfo(lcCredential) << "credential store unavailable:" << job->errorString();
        }
        // Cleared before the signal, so a slot sees isReading() as false and can start a new read.
        m_reading = nullptr;
        m_readTimeout.stop();
        emit readFinished();
    });
    m_readTimeout.start(std::max(0, timeoutMs));
    job->start();
}

void CredentialStore::giveUpRead()
{
    m_readTimeout.stop();
    if (!m_reading)
        return;
    // The job itself runs on and deletes itself; only its answer is no longer heard.
    m_reading->disconnect(this);
    m_reading = nullptr;
    emit readFinished();
}

void CredentialStore::save(const QString &username, const QString &password)
{
    // Without a password the user name goes too, matching the deletion of the whole entry.
    m_username = password.isEmpty() ? QString() : username;
    m_password = password;
    QKeychain::Job *job = nullptr;
    if (password.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(m_service);
    } else {
        auto *write = new QKeychain::WritePasswordJob(m_service);
        write->setBinaryData(QJsonDocument(QJsonObject{{QStringLiteral("username"), username},
                                                       {QStringLiteral("password"), password}})
                                 .toJson(QJsonDocument::Compact));
        job = write;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(CredentialKey);
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *j) {
        --m_pending;
        // Deleting an entry that does not exist counts as success, since the wanted state is
        // already reached.
        const bool ok = j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound;
        if (!ok)
            qCInfo(lcCredential) << "credential write failed:" << j->errorString();
        emit writeFinished(ok);
    });
    job->start();
}

bool CredentialStore::waitForPendingWrites(int timeoutMs)
{
    // With nothing pending no writeFinished() would come, and the loop would run until the
    // time-out.
    if (m_pending == 0)
        return true;
    QEventLoop loop;
    // Quits only at the last write: with two pending, the first signal finds m_pending at 1 and
    // the loop goes on. The loop as context ends the connection when this method returns.
    connect(this, &CredentialStore::writeFinished, &loop, [&] {
        if (m_pending == 0)
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return m_pending == 0;
}
