#pragma once

#include <QException>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

/// @brief A reply of the monitoring service: `code` ("ok" on success), `message`, `data`.
struct Envelope
{
    QJsonValue code;
    QString message;
    QJsonValue data;
    QJsonObject raw;  ///< the whole reply object as received
    QByteArray bytes; ///< the body of a binary download, which carries no envelope

    bool isOk() const { return code.isString() && code.toString() == QLatin1String("ok"); }
    /// Compares the code with @p value whether the service sent it as a number or as text.
    bool codeIs(int value) const;
    bool codeIs(const QString &value) const;

    static Envelope fromJson(const QJsonObject &object);
};

/**
 * @brief The failure value of a service request: either a failure envelope (the service answered with
 * a failure code) or a transport error (status outside 200..299, time-out, no connection).
 */
class ServiceFailure : public QException
{
  public:
    enum Kind
    {
        EnvelopeFailure,
        TransportFailure
    };

    static ServiceFailure fromEnvelope(const Envelope &envelope);
    static ServiceFailure transport(const QString &text, int httpStatus = 0, const QJsonObject &body = {});
    /// A request ended by ServiceClient::abortAll() (the interface is being torn down): a transport
    /// failure that nobody should report or act on.
    static ServiceFailure canceled();

    Kind kind() const { return m_kind; }
    const Envelope &envelope() const { return m_envelope; }
    /// HTTP status of the reply, 0 when none came.
    int httpStatus() const { return m_httpStatus; }
    /// Parsed body of an HTTP error reply, empty when none came or it was not a JSON object.
    const QJsonObject &body() const { return m_body; }
    /// "Request failed with status code N", "timeout of 60000ms exceeded", "Network Error".
    QString transportText() const { return m_text; }
    bool isCanceled() const { return m_canceled; }

    void raise() const override { throw *this; }
    ServiceFailure *clone() const override { return new ServiceFailure(*this); }

  private:
    Kind m_kind = TransportFailure;
    Envelope m_envelope;
    int m_httpStatus = 0;
    QJsonObject m_body;
    QString m_text;
    bool m_canceled = false;
};
