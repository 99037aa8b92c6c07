#pragma once

#include <QString>

/// The operator-facing texts about the connection to the service, kept together.
namespace NetTexts {
/// Follows "服务器证书" and the problems, joined by CertificateJoin.
inline const QString CertificatePrefix = QStringLiteral("服务器证书");
inline const QString CertificateJoin = QStringLiteral("、");
/// "（主机 HOST）" after what is wrong, so the operator knows which address to check.
inline const QString HostSuffix = QStringLiteral("（主机 %1）");
inline const QString Untrusted = QStringLiteral("不受信任");
inline const QString Expired = QStringLiteral("已过期");
inline const QString NotYetValid = QStringLiteral("尚未生效");
inline const QString WrongHost = QStringLiteral("与主机名不符");
inline const QString Revoked = QStringLiteral("已被吊销");
inline const QString Invalid = QStringLiteral("无效");
inline const QString HandshakeFailed = QStringLiteral("无法与服务器建立安全连接");
} // namespace NetTexts
