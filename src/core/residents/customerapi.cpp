/*
 * Translates resident operations into requests under one base path and returns the client's future
 * untouched, so failures reach the caller through it. Record paths and hand-built query strings
 * pass their text values through encodeComponent(), while the paged calls hand raw fields to the
 * client. The client pointer is used without a check and is not owned, so it must be non-null and
 * outlive the calls.
 */
#include "customerapi.h"

#include "customer.h"

#include <QJsonDocument>
#include <QUrl>
#include <serviceclient.h>

namespace {
const QString Base = QStringLiteral("/bus/customer");
}

// Reserved characters are encoded too: "a/b" becomes "a%2Fb" and cannot split a path or query. The
// result is pure ASCII, so the Latin-1 conversion loses nothing.
QString CustomerApi::encodeComponent(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// An id that is neither number nor text gives empty text, leaving the path as "/bus/customer/".
QString CustomerApi::recordPath(const QJsonValue &id)
{
    return Base + QLatin1Char('/') + encodeComponent(Customer::idText(id));
}

QFuture<Envelope> CustomerApi::getPage(const PageQuery &query) const
{
    // An empty search text still travels as the key with an empty value.
    const FieldList fields{{QStringLiteral("search_name"),
                            QVariant(query.searchName.isNull() ? QStringLiteral("") : query.searchName)},
                           {QStringLiteral("pageNum"), query.pageNum},
                           {QStringLiteral("pageSize"), query.pageSize}};
    return m_client->get(Base, fields);
}

QFuture<Envelope> CustomerApi::getPageAlarm(int pageNum, int pageSize) const
{
    return m_client->get(Base + QStringLiteral("/getAlarm"),
                         {{QStringLiteral("pageNum"), pageNum}, {QStringLiteral("pageSize"), pageSize}});
}

QFuture<Envelope> CustomerApi::getById(const QJsonValue &id) const
{
    return m_client->get(recordPath(id));
}

QFuture<Envelope> CustomerApi::getSleep05Data(const QString &deviceCode) const
{
    return m_client->get(Base + QStringLiteral("/getSleep05Data?deviceCode=") + encodeComponent(deviceCode));
}

QFuture<Envelope> CustomerApi::getSleep04Data(const QString &deviceCode, const QString &begin,
                                              const QString &end) const
{
    // Date-times need the encoding: "08:30:00" travels as "08%3A30%3A00".
    return m_client->get(Base + QStringLiteral("/getSleep04Data?deviceCode=") + encodeComponent(deviceCode) +
                         QStringLiteral("&begin=") + encodeComponent(begin) + QStringLiteral("&end=") +
                         encodeComponent(end));
}

QFuture<Envelope> CustomerApi::save(const QJsonObject &record, HttpMethodEnum::HttpMethod method) const
{
    // Serialised here and sent as TextBody, so the client passes this exact text on. Both methods
    // use the base path; an update is identified only by the id inside the record.
    const QString text = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
    return m_client->request(HttpMethodEnum::verb(method), Base, {}, TextBody{text});
}

QFuture<Envelope> CustomerApi::deleteById(const QJsonValue &id) const
{
    return m_client->del(recordPath(id));
}

QFuture<Envelope> CustomerApi::saveAlarm(const QJsonObject &body) const
{
    return m_client->post(Base + QStringLiteral("/saveAlarm"), QJsonValue(body));
}

// Both values travel in the query, and the empty braces select the body variant's monostate,
// meaning no body. The minute needs no encoding because it is only digits and possibly a minus
// sign.
QFuture<Envelope> CustomerApi::updateNextAlarmTime(const QJsonValue &id, int minute) const
{
    return m_client->put(Base + QStringLiteral("/updateNextAlarmTime?id=") +
                             encodeComponent(Customer::idText(id)) + QStringLiteral("&minute=") +
                             QString::number(minute),
                         {});
}
