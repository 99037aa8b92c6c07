/*
 * Makes a certificate authority and server certificates for tests by running the openssl program
 * in one folder. makeCa() has to succeed before issue(), which signs with the key, certificate and
 * configuration it left there. Keys, requests and certificates are named after the name passed in,
 * so using a name again overwrites its files. The folder must already exist, since nothing here
 * creates it.
 */
#include "testpki.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <utility>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, and old content is dropped first.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString utc(const QDateTime &t)
{
    // The form that "openssl ca" takes for dates: 2 January 2030, 03:04:05 UTC becomes
    // "20300102030405Z".
    return t.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('Z');
}

} // namespace

TestPki::TestPki(QString dir) : m_dir(std::move(dir)) {}

QString TestPki::certFile(const QString &name) const
{
    return m_dir + QLatin1Char('/') + name + QStringLiteral(".pem");
}

QString TestPki::keyFile(const QString &name) const
{
    return m_dir + QLatin1Char('/') + name + QStringLiteral(".key");
}

bool TestPki::openssl(const QStringList &arguments, QString *error) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir);
    // openssl reports its errors on standard error; merging the channels brings them into the
    // error text below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // The wait also fails when the program cannot be started or runs longer than 30 seconds, which
    // is why the message includes errorString(). The arguments must not be empty, since the
    // message names the first.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl %1: %2 %3")
                         .arg(arguments.first(), process.errorString(), QString::fromUtf8(process.readAll()));
        return false;
    }
    return true;
}

bool TestPki::makeCa(const QString &name, QString *error)
{
    // Remembered for issue(), which finds the signing key by this name; a later call switches to
    // the new authority.
    m_caName = name;
    // "openssl ca" keeps its books in files; a fresh set per CA.
    const QString config = QStringLiteral(R"([ca]
default_ca = test
[test]
dir = %1
database = %1/index.txt
new_certs_dir = %1
serial = %1/serial
default_md = sha256
policy = anything
unique_subject = no
copy_extensions = none
[anything]
commonName = supplied
)")
                               .arg(m_dir);
    // An empty index means nothing has been issued yet. The serial is read as hexadecimal, so the
    // first certificate gets 0x1000 and the next 0x1001.
    if (!writeFile(m_dir + QStringLiteral("/ca.cnf"), config.toUtf8()) ||
        !writeFile(m_dir + QStringLiteral("/index.txt"), {}) ||
        !writeFile(m_dir + QStringLiteral("/serial"), "1000\n")) {
        if (error)
            *error = QStringLiteral("cannot write the CA's files in %1").arg(m_dir);
        return false;
    }
    // A self-signed certificate for 30 days. "-nodes" leaves the key without a passphrase, so
    // openssl does not stop to ask for one.
    return openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), keyFile(name), QStringLiteral("-out"), certFile(name),
                    QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=%1").arg(name), QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                   error);
}

bool TestPki::issue(const QString &name, const QStringList &hosts, Validity validity, QString *error)
{
    QStringList names;
    for (const QString &host : hosts)
        names.append((QHostAddress(host).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + host);
    const QString extensions = QStringLiteral("basicConstraints = CA:FALSE\n"
                                              "keyUsage = critical,digitalSignature,keyEncipherment\n"
                                              "extendedKeyUsage = serverAuth\n"
                                              "subjectAltName = %1\n")
                                   .arg(names.join(QLatin1Char(',')));
    // The extensions come from this file because the configuration ignores those in a request
    // (copy_extensions = none).
    const QString extFile = m_dir + QStringLiteral("/%1.ext").arg(name);
    if (!writeFile(extFile, extensions.toUtf8())) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(extFile);
        return false;
    }
    const QString request = m_dir + QStringLiteral("/%1.csr").arg(name);
    // Makes a new key and a request for it; the common name is the first host, or the given name
    // when there are no hosts.
    if (!openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"),
                  QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"),
                  QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyFile(name), QStringLiteral("-out"),
                  request, QStringLiteral("-subj"), QStringLiteral("/CN=%1").arg(hosts.value(0, name))},
                 error))
        return false;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A current certificate starts a day back, so it is already valid when used. Any other
    // validity gives a single day three years ago: on 10 June 2030 it runs from 10 to 11 June
    // 2027.
    const QDateTime from = validity == Validity::Current ? now.addDays(-1) : now.addYears(-3);
    const QDateTime until = validity == Validity::Current ? now.addDays(30) : now.addYears(-3).addDays(1);
    // The "ca" command accepts explicit start and end dates, which lets a certificate be issued
    // already expired. "-batch" skips its questions, and "-notext" leaves the readable dump out of
    // the output file.
    return openssl({QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"),
                    QStringLiteral("-config"), m_dir + QStringLiteral("/ca.cnf"), QStringLiteral("-cert"),
                    caFile(), QStringLiteral("-keyfile"), keyFile(m_caName), QStringLiteral("-in"), request,
                    QStringLiteral("-out"), certFile(name), QStringLiteral("-startdate"), utc(from),
                    QStringLiteral("-enddate"), utc(until), QStringLiteral("-extfile"), extFile},
                   error);
}
