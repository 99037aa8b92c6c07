#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LocalStore;
class CredentialStore;

/**
 * @brief Connection settings of the login screen (`useSystemInfoStore`), written through to the local
 * store after every change; the remembered password lives in the credential store instead.
 */
class SystemInfoStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the store container")
    Q_PROPERTY(QString baseApiUrl READ baseApiUrl WRITE setBaseApiUrl NOTIFY changed)
    Q_PROPERTY(QString baseWsUrl READ baseWsUrl WRITE setBaseWsUrl NOTIFY changed)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
    Q_PROPERTY(QString passward READ passward WRITE setPassward NOTIFY changed)
  public:
    static constexpr auto StoreId = "useSystemInfoStore";

    SystemInfoStore(LocalStore *local, CredentialStore *credentials, QObject *parent = nullptr);

    QString baseApiUrl() const { return m_baseApiUrl; }
    QString baseWsUrl() const { return m_baseWsUrl; }
    QString username() const { return m_username; }
    QString passward() const { return m_passward; }

    void setBaseApiUrl(const QString &value);
    void setBaseWsUrl(const QString &value);
    /// The service at @p baseApiUrl: its address, and the live channel's at the same host and path
    /// (https gives wss, anything else ws).
    void setServer(const QString &baseApiUrl);
    /// The live channel's address for the service at @p baseApiUrl.
    static QString wsUrlFor(const QString &baseApiUrl);
    void setUsername(const QString &value);
    void setPassward(const QString &value);

  signals:
    void changed();

  private:
    void persist();

    LocalStore *m_local;
    CredentialStore *m_credentials;
    QString m_baseApiUrl;
    QString m_baseWsUrl;
    QString m_username;
    QString m_passward;
};
