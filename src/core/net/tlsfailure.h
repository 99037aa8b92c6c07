#pragma once

#include <QList>
#include <QSslError>
#include <QString>

/**
 * @brief What went wrong with a TLS connection, in the operator's words and in the log's.
 *
 * A refused certificate reached through Qt's network stack would otherwise surface as a bare
 * transport failure ("Network Error"), which sends the operator looking at cables instead of at the
 * certificate. The handshake is never continued past an error: these only say why it stopped.
 */
namespace TlsFailure {

/// What is wrong with the service's certificate, in order of how the operator can act on it.
enum class Problem
{
    Untrusted, ///< no trusted CA vouches for it (self-signed, private CA not given, broken chain)
    Expired,
    NotYetValid,
    WrongHost, ///< issued for another host name
    Revoked,
    Invalid, ///< anything else the verification refused (bad signature, wrong purpose ...)
};

/// The distinct problems behind @p errors, in the enum's order; empty when there are none.
QList<Problem> problems(const QList<QSslError> &errors);

/// "服务器证书不受信任（主机 HOST）", several problems joined ("服务器证书不受信任、已过期（主机 HOST）").
QString certificateText(const QList<Problem> &problems, const QString &host);
QString certificateText(const QList<QSslError> &errors, const QString &host);

/// The handshake failed without a certificate verdict (the server speaks no TLS, no common protocol).
QString handshakeText(const QString &host);

/// What the operator is told of a failed secure connection: certificateText() for the verdict in
/// @p errors, handshakeText() when the handshake failed without one.
QString operatorText(const QList<QSslError> &errors, const QString &host);

/// One log line's detail: each error as Qt words it, with the subject, issuer and validity of the
/// certificate it concerns; @p withoutErrors (the socket's own error text) when there are none.
/// Certificates are public; nothing secret goes into it.
QString logDetail(const QList<QSslError> &errors, const QString &withoutErrors = QString());

} // namespace TlsFailure
