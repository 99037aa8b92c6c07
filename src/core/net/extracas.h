#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

/**
 * @brief A care home's own certificate authorities, trusted beside the system's for one run.
 *
 * A service behind a certificate from a private CA is refused like any untrusted one; rather than
 * asking for the system's store to be changed, the operator's start command names the CA's file.
 */
namespace ExtraCas {

/// The certificates of the PEM file at @p path, in its order; empty with @p error set when the file
/// cannot be read or holds no certificate.
QList<QSslCertificate> readPemFile(const QString &path, QString *error);

/// Makes @p certificates trusted in addition to the system's CAs for every connection opened from
/// now on (HTTP and the live channel take the process's default TLS configuration).
void trust(const QList<QSslCertificate> &certificates);

} // namespace ExtraCas
