#pragma once

#include "serviceclient.h"

#include <QFuture>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class SessionStore;
class StoreContainer;
class QJSEngine;

/**
 * @brief Sign-in, sign-out, the signed-in user's record and the password change: the one place
 * where the session begins and ends.
 *
 * C++ callers use the future-returning operations; QML uses the Q_INVOKABLE entry points, which report
 * through the signals below and an optional JS callback `function(ok, payload)`.
 */
class AccountService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    static constexpr auto UserInfoKey = "userInfo";

    /// Signs in and out through @p client, keeps the session in @p session and the user's record
    /// in the stores of @p stores.
    AccountService(SessionStore *session, ServiceClient *client, StoreContainer *stores,
                   QObject *parent = nullptr);
    /// The account service of the interface load that owns @p engine.
    static AccountService *create(QQmlEngine *, QJSEngine *engine);

    /// POST "/login" with @p form (baseUrl, username, password) as a multipart form, without any
    /// token of an earlier session; on success the envelope's `data` becomes the token. Fails with
    /// the client's ServiceFailure, also when `data` is no usable token (nothing is kept then).
    QFuture<Envelope> login(const FieldList &form);
    /// The sign-in form in the order the service expects: baseUrl, username, password.
    static FieldList signInForm(const QString &baseUrl, const QString &username, const QString &password);
    /**
     * Confirms that @p password is that of the operator signed in here, through the sign-in call
     * with the name they signed in with. The session stays as it is when the password is refused;
     * when it is taken, the token the service hands out replaces the old one. Fails with the
     * client's ServiceFailure, or with an envelope-less failure when nobody signed in on this run.
     */
    QFuture<Envelope> confirmPassword(const QString &password);
    /// The user name of this run's sign-in; empty when nobody signed in.
    QString signInName() const;
    static constexpr auto SignInNameKey = "signInName";

    /// GET "/rest/system/user/logout"; once it has ended, however it ended, clears the session
    /// store and emits signedOut() (on a later turn of the event loop). Delivers the envelope on
    /// success; when the service did not confirm the sign-out the future fails with the value
    /// `false` (a thrown bool).
    QFuture<Envelope> logout();
    /// Fills the `userInfo` store from the session cache, else from exactly one request.
    QFuture<QVariantMap> setUserInfo();
    /// GET "/rest/system/user/me": builds the record, caches it in the session store (only after
    /// success) and delivers it. Fails with the client's ServiceFailure.
    QFuture<QVariantMap> getApiUserInfo();
    /// PUT "/updatePwd" with @p form (uid, password) as a multipart form.
    QFuture<Envelope> updatePassword(const FieldList &form);

    /// A non-empty text of printable ASCII without surrounding spaces: something that can be sent
    /// back as a header value unchanged.
    static bool isUsableToken(const QJsonValue &data);
    /// The `userInfo` record built from the `data` of "/rest/system/user/me", loaded at @p nowMs.
    static QVariantMap userInfoFromReply(const QJsonValue &data, qint64 nowMs);

  signals:
    /// The session ended on the operator's request; the interface goes back to the login screen.
    void signedOut();

  private:
    SessionStore *m_session;
    ServiceClient *m_client;
    StoreContainer *m_stores;
};
