/*
 * Turns account operations into requests below one base path and returns the service client's
 * futures unread. Nothing is kept between calls, so callers may use a temporary object, but the
 * client must still exist when a request is made, as it is used without a check.
 */
#include "userapi.h"

#include <QJsonDocument>
#include <QUrl>

namespace {
const QString Base = QStringLiteral("/rest/system/user");
}

QString UserApi::accountPath(const QString &id)
{
    // A slash is encoded too: the id "a/b" ends the path as "a%2Fb" and adds no path segment.
    return Base + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QFuture<Envelope> UserApi::getPage(const FieldList &query) const
{
    return m_client->get(Base, query);
}

QFuture<Envelope> UserApi::getById(const QString &id) const
{
    return m_client->get(accountPath(id));
}

QFuture<Envelope> UserApi::save(const QJsonObject &user, const QString &method) const
{
    // toJson() yields UTF-8 bytes, hence fromUtf8().
    return m_client->request(method, Base, {},
                             TextBody{QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))});
}

QFuture<Envelope> UserApi::deleteById(const QString &id) const
{
    return m_client->del(accountPath(id));
}

QFuture<Envelope> UserApi::importExcel(const FieldList &form) const
{
    return m_client->post(Base + QStringLiteral("/import"), MultipartBody{form},
                          {{QStringLiteral("Content-Type"), QStringLiteral("multipart/form-data")}});
}
