/*
 * Turns the QSslError list of a TLS connection into short operator text and a detailed log line.
 * For the operator, each error code is mapped to a Problem, duplicates are dropped, the rest are
 * put in enum order, and their texts are joined between a common prefix and the host name. The log
 * path skips that reduction and keeps every error in its received order. An empty list means there
 * was no certificate verdict, so operatorText() and logDetail() branch on it first.
 */
#include "tlsfailure.h"

#include "nettexts.h"

#include <QSslCertificate>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace TlsFailure {

namespace {

// Several OpenSSL-level codes fold into one Problem, because a single broken chain often raises
// more than one of them. NoError yields nothing, so it adds no text.
std::optional<Problem> problemOf(QSslError::SslError error)
{
    switch (error) {
    case QSslError::NoError:
        return std::nullopt;
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
    case QSslError::InvalidCaCertificate:
        return Problem::Untrusted;
    case QSslError::CertificateExpired:
        return Problem::Expired;
    case QSslError::CertificateNotYetValid:
        return Problem::NotYetValid;
    case QSslError::HostNameMismatch:
        return Problem::WrongHost;
    case QSslError::CertificateRevoked:
    case QSslError::CertificateBlacklisted:
        return Problem::Revoked;
    default:
        return Problem::Invalid;
    }
}

QString problemText(Problem problem)
{
    switch (problem) {
    case Problem::Untrusted:
        return NetTexts::Untrusted;
    case Problem::Expired:
        return NetTexts::Expired;
    case Problem::NotYetValid:
        return NetTexts::NotYetValid;
    case Problem::WrongHost:
        return NetTexts::WrongHost;
    case Problem::Revoked:
        return NetTexts::Revoked;
    case Problem::Invalid:
        // Leaves the switch for the shared return below, which also gives a value outside the enum
        // a text.
        break;
    }
    return NetTexts::Invalid;
}

} // namespace

QList<Problem> problems(const QList<QSslError> &errors)
{
    QList<Problem> found;
    for (const QSslError &error : errors) {
        const std::optional<Problem> problem = problemOf(error.error());
        // Self-signed, expired and untrusted-CA errors together leave just Expired and Untrusted
        // in the list, whichever came first.
        if (problem && !found.contains(*problem))
            found.append(*problem);
    }
    // Sorting compares enumerator values, so the declaration order of Problem decides the wording
    // order: Untrusted is named before Expired even if Expired was reported first.
    std::sort(found.begin(), found.end());
    return found;
}

QString certificateText(const QList<Problem> &problems, const QString &host)
{
    QStringList parts;
    for (const Problem problem : problems)
        parts.append(problemText(problem));
    // Reached for an empty list or one holding only NoError; without it the message would be a
    // prefix with no reason.
    if (parts.isEmpty())
        parts.append(NetTexts::Invalid);
    return NetTexts::CertificatePrefix + parts.join(NetTexts::CertificateJoin) +
           NetTexts::HostSuffix.arg(host);
}

QString certificateText(const QList<QSslError> &errors, const QString &host)
{
    return certificateText(problems(errors), host);
}

QString handshakeText(const QString &host)
{
    return NetTexts::HandshakeFailed + NetTexts::HostSuffix.arg(host);
}

QString operatorText(const QList<QSslError> &errors, const QString &host)
{
    return errors.isEmpty() ? handshakeText(host) : certificateText(errors, host);
}

QString logDetail(const QList<QSslError> &errors, const QString &withoutErrors)
{
    if (errors.isEmpty())
        return withoutErrors;
    QStringList lines;
    for (const QSslError &error : errors) {
        QString line = error.errorString();
        const QSslCertificate cert = error.certificate();
        // Some errors concern no certificate; for those the line stays at Qt's error text.
        if (!cert.isNull()) {
            line +=
                QStringLiteral(" [subject \"%1\", issuer \"%2\", valid %3 to %4]")
                    .arg(cert.subjectDisplayName(), cert.issuerDisplayName(),
                         cert.effectiveDate().toString(Qt::ISODate), cert.expiryDate().toString(Qt::ISODate));
        }
        lines.append(line);
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace TlsFailure
