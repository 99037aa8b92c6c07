#pragma once

// A throw-away certificate authority for a test, made with the openssl command in a directory of
// the test's own: a CA and server certificates it issues (valid, expired, or for another host).
// Nothing of it outlives the test; no key is ever part of the source tree.

#include <QString>
#include <QStringList>

class TestPki
{
  public:
    /// Files are written below @p dir, which must exist.
    explicit TestPki(QString dir);

    /// Makes the CA ("<name>.pem", "<name>.key"); false with @p error set when openssl failed.
    bool makeCa(const QString &name, QString *error);

    enum class Validity
    {
        Current, ///< valid from a day ago for a month
        Expired, ///< valid for one day, years ago
    };
    /// Issues "<name>.pem" and "<name>.key", signed by the CA, for @p hosts (DNS names or IPv4
    /// addresses, the first also the common name).
    bool issue(const QString &name, const QStringList &hosts, Validity validity, QString *error);

    QString certFile(const QString &name) const;
    QString keyFile(const QString &name) const;
    QString caFile() const { return certFile(m_caName); }

  private:
    bool openssl(const QStringList &arguments, QString *error) const;

    QString m_dir;
    QString m_caName;
    int m_serial = 1;
};
