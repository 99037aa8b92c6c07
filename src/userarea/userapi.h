#pragma once

#include "serviceclient.h"

#include <QFuture>
#include <QJsonObject>
#include <QPointer>

/// The service's user-account endpoints.
class UserApi
{
  public:
    explicit UserApi(ServiceClient *client) : m_client(client) {}

    /// GET "/rest/system/user" with @p query as URL parameters.
    QFuture<Envelope> getPage(const FieldList &query) const;
    /// GET "/rest/system/user/<id>".
    QFuture<Envelope> getById(const QString &id) const;
    /// @p method ("PUT" to update, "POST" to add) on "/rest/system/user", the whole record as JSON.
    QFuture<Envelope> save(const QJsonObject &user, const QString &method) const;
    /// DELETE "/rest/system/user/<id>".
    QFuture<Envelope> deleteById(const QString &id) const;
    /// POST "/rest/system/user/import" as a multipart form.
    QFuture<Envelope> importExcel(const FieldList &form) const;

    /// The path of one account; the id is percent-encoded so it can only name an account.
    static QString accountPath(const QString &id);

  private:
    QPointer<ServiceClient> m_client;
};
