#pragma once

#include "httpmethodenum.h"
#include "pagequery.h"

#include <QFuture>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <envelope.h>

class ServiceClient;

/**
 * @brief The service's resident endpoints. Holds no state: each call sends exactly one request
 * through the shared client and hands back the whole envelope; nothing is retried or cached.
 */
class CustomerApi
{
  public:
    explicit CustomerApi(ServiceClient *client) : m_client(client) {}

    QFuture<Envelope> getPage(const PageQuery &query) const;
    QFuture<Envelope> getPageAlarm(int pageNum, int pageSize) const;
    QFuture<Envelope> getById(const QJsonValue &id) const;
    QFuture<Envelope> getSleep05Data(const QString &deviceCode) const;
    /// @p begin and @p end are local date-times "YYYY-MM-DD HH:mm:ss".
    QFuture<Envelope> getSleep04Data(const QString &deviceCode, const QString &begin,
                                     const QString &end) const;
    /// POST inserts (record with `id` ""), PUT updates; the record goes as it is, unknown fields included.
    QFuture<Envelope> save(const QJsonObject &record, HttpMethodEnum::HttpMethod method) const;
    QFuture<Envelope> deleteById(const QJsonValue &id) const;
    QFuture<Envelope> saveAlarm(const QJsonObject &body) const;
    QFuture<Envelope> updateNextAlarmTime(const QJsonValue &id, int minute) const;

    /// "/bus/customer/" followed by @p id as one percent-encoded path segment.
    static QString recordPath(const QJsonValue &id);
    /// @p value percent-encoded as a UTF-8 query component (a space becomes "%20").
    static QString encodeComponent(const QString &value);

  private:
    ServiceClient *m_client;
};
