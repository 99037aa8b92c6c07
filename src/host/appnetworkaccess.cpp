/*
 * Serves GET requests of one URL scheme from a resource table in memory and passes other requests
 * on to the network. createRequest() makes that choice, and ResourceReply has its data, headers
 * and status complete when its constructor ends. Its signals follow from the event loop, and the
 * reader then pulls the bytes through readData().
 */
#include "appnetworkaccess.h"

#include "resourcetable.h"
#include "tlsfailure.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QTimer>

Q_LOGGING_CATEGORY(lcViewNet, "mattress.net.views", QtInfoMsg)

ResourceReply::ResourceReply(const ResourceTable &table, const QNetworkRequest &request, QObject *parent)
    : QNetworkReply(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const auto resource = table.lookup(request.url().path());
    if (resource) {
        m_data = resource->bytes;
        setHeader(QNetworkRequest::ContentTypeHeader, resource->mimeType);
        setHeader(QNetworkRequest::ContentLengthHeader, m_data.size());
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
    } else {
        setError(ContentNotFoundError, QStringLiteral("resource not found"));
    }
    // isFinished() is already true when the caller gets the reply, although finished() is emitted
    // later.
    setFinished(true);
    // Signals must come after the caller has had a chance to connect.
    QTimer::singleShot(0, this, [this, found = resource.has_value()] {
        // The reply is the timer's context, so nothing is emitted if it is deleted first.
        // finished() comes last in both cases, after the data or the error has been announced.
        if (found) {
            emit metaDataChanged();
            emit readyRead();
        } else {
            emit errorOccurred(ContentNotFoundError);
        }
        emit finished();
    });
}

qint64 ResourceReply::bytesAvailable() const
{
    // m_offset counts what was handed out: 1000 bytes with 400 read leave 600, plus whatever the
    // base class reports.
    return m_data.size() - m_offset + QNetworkReply::bytesAvailable();
}

qint64 ResourceReply::readData(char *data, qint64 maxSize)
{
    const qint64 n = qMin(maxSize, m_data.size() - m_offset);
    // -1 tells the reader that the data has ended; 0 means that nothing was asked for while bytes
    // remain.
    if (n <= 0)
        return m_offset >= m_data.size() ? -1 : 0;
    memcpy(data, m_data.constData() + m_offset, static_cast<size_t>(n));
    m_offset += n;
    return n;
}

AppNetworkAccessManager::AppNetworkAccessManager(const ResourceTable &table, QObject *parent)
    : QNetworkAccessManager(parent), m_table(table)
{
    // What the views fetch over the network (pictures the service names) fails on a refused
    // certificate like every request; the log says which host and why, instead of a bare failure.
    connect(this, &QNetworkAccessManager::sslErrors, this,
            [](QNetworkReply *reply, const QList<QSslError> &errors) {
                // Only logs: without a call to ignoreSslErrors() the request still fails. The path
                // is logged without the query.
                qCWarning(lcViewNet).noquote() << "TLS failure GET" << reply->url().path() << "-"
                                               << TlsFailure::certificateText(errors, reply->url().host())
                                               << "-" << TlsFailure::logDetail(errors);
            });
}

QNetworkReply *AppNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                      QIODevice *outgoingData)
{
    // Both conditions must hold; another operation on this scheme goes to the base class. The
    // manager is the reply's parent, so replies not deleted earlier go with it.
    if (request.url().scheme() == QLatin1String(Scheme) && op == GetOperation)
        return new ResourceReply(m_table, request, this);
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}
