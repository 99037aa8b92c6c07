#pragma once

#include "envelope.h"
#include "formfields.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <utility>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;
class SessionStore;
class SystemInfoStore;
class Notifier;

/// A text body sent as it is (already JSON text).
struct TextBody
{
    QString text;
};
/// A flat multipart form; fields without a value are left out.
struct MultipartBody
{
    FieldList fields;
};
using RequestBody = std::variant<std::monostate, QJsonValue, TextBody, MultipartBody>;

/**
 * @brief The one shared HTTP client of an interface load: base address, headers, query and body
 * encoding, envelope unwrapping and the failure handling every screen shares.
 */
class ServiceClient : public QObject
{
    Q_OBJECT
    // Handed by the views to the controllers that use it, never created by them.
    QML_ANONYMOUS
  public:
    static constexpr int DefaultTimeoutMs = 60000;
    /// Replies larger than this are dropped unread: no answer of the service comes near it, and a
    /// peer that sends more would only grow the process.
    static constexpr qint64 MaxReplyBytes = 8 * 1024 * 1024;

    ServiceClient(SessionStore *session, SystemInfoStore *systemInfo, Notifier *notifier,
                  QObject *parent = nullptr);
    ~ServiceClient() override;

    QFuture<Envelope> request(const QString &method, const QString &path, const FieldList &query = {},
                              const RequestBody &body = {}, const QHash<QString, QString> &headers = {});
    QFuture<Envelope> get(const QString &path, const FieldList &query = {});
    QFuture<Envelope> del(const QString &path);
    QFuture<Envelope> post(const QString &path, const RequestBody &body,
                           const QHash<QString, QString> &headers = {});
    QFuture<Envelope> put(const QString &path, const RequestBody &body,
                          const QHash<QString, QString> &headers = {});

    /// Base address for the next request: the stored one, else the build-time default.
    QString baseAddress() const;
    static QString joinUrl(const QString &base, const QString &path);
    static QString serializeQuery(const FieldList &query);

    /// Ends every request still in flight: their results fail with ServiceFailure::canceled() and
    /// nothing is shown. Continuations run synchronously inside this call.
    void abortAll();
    int inFlight() const;

    /// The deadline actually applied to each request, counted from the moment it is sent and kept
    /// whatever arrives meanwhile; tests shorten it. Messages always name DefaultTimeoutMs.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    /// The text shown when a reply came but is not something this client can use (not an envelope,
    /// too large, a token that cannot be sent back).
    static QString unrecognizedReplyText();
    /// Shows the message of an unusable reply once; for callers that find the envelope's data unusable.
    void reportUnrecognizedReply();
    /// The session is gone as far as the service is concerned (an unauthorised live-channel
    /// handshake, say): clear it and ask the operator as an HTTP 401 would.
    void sessionRefused(const QString &message = QString());
    /// True for a reply body that is a binary download rather than text the service meant as JSON.
    static bool isBinaryContentType(const QByteArray &contentType);

  signals:
    /// The operator confirmed the sign-out alert: the interface must reload.
    void reloadRequested();

  private:
    void onReplyFinished(QNetworkReply *reply);
    /// One error toast; "服务异常" when there is no text.
    void showError(const QString &text);
    /// Clears the session and shows the sign-out alert (once while one is on screen).
    void signOut(const QString &message);

    struct Private;
    Private *d;
    int m_timeoutMs = DefaultTimeoutMs;
};
