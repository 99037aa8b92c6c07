#include "extracas.h"

#include <QFile>
#include <QSslConfiguration>

namespace ExtraCas {

QList<QSslCertificate> readPemFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    certificates.removeIf([](const QSslCertificate &c) { return c.isNull(); });
    if (certificates.isEmpty() && error)
        *error = QStringLiteral("%1 holds no PEM certificate").arg(path);
    return certificates;
}

void trust(const QList<QSslCertificate> &certificates)
{
    if (certificates.isEmpty())
        return;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Naming CAs switches off the loading of the system's on demand, so the system's are named too:
    // these are added to them, never put in their place.
    QList<QSslCertificate> all = config.caCertificates();
    if (all.isEmpty())
        all = QSslConfiguration::systemCaCertificates();
    for (const QSslCertificate &c : certificates) {
        if (!all.contains(c))
            all.append(c);
    }
    config.setCaCertificates(all);
    QSslConfiguration::setDefaultConfiguration(config);
}

} // namespace ExtraCas
