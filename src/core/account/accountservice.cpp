#include "accountservice.h"

#include "appcontext.h"
#include "jsontext.h"
#include "servicefuture.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "userinfostore.h"

#include <QDateTime>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcAccount, "mattress.account", QtInfoMsg)

namespace {
const QHash<QString, QString> MultipartHeaders{
    {QStringLiteral("Content-Type"), QStringLiteral("multipart/form-data")}};

QVariantList textList(const QJsonValue &value)
{
    QVariantList out;
    if (!value.isArray())
        return out;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array)
        out << (item.isString() ? item.toString() : item.toVariant().toString());
    return out;
}
} // namespace

AccountService::AccountService(SessionStore *session, ServiceClient *client, StoreContainer *stores,
                               QObject *parent)
    : QObject(parent), m_session(session), m_client(client), m_stores(stores)
{
}

AccountService *AccountService::create(QQmlEngine *, QJSEngine *engine)
{
    return AppContext::handOut(engine, &AppContext::account);
}

QFuture<Envelope> AccountService::login(const FieldList &form)
{
    QString name;
    for (const auto &field : form) {
        if (field.first == QLatin1String("username"))
            name = field.second.toString();
    }
    // A sign-in starts a new session: whatever an earlier, unfinished one left behind is neither
    // sent with this request nor kept should this one fail.
    SessionStore *session = m_session;
    session->remove(QString::fromLatin1(SessionStore::TokenKey));
    session->remove(QLatin1String(UserInfoKey));
    session->remove(QLatin1String(SignInNameKey));
    return ServiceFuture::then(
        m_client->post(QStringLiteral("/login"), MultipartBody{form}, MultipartHeaders), this,
        [this, name](const Envelope &envelope) {
            if (!isUsableToken(envelope.data)) {
                // It would go out as a header on every request; one that is not plain header text
                // would break or rewrite those requests.
                qCWarning(lcAccount) << "sign-in reply carries no usable token";
                m_client->reportUnrecognizedReply();
                throw ServiceFailure::transport(ServiceClient::unrecognizedReplyText(), 200);
            }
            SessionStore *session = m_session;
            // A record cached for an earlier sign-in must not stand for the new one.
            session->remove(QLatin1String(UserInfoKey));
            session->setToken(envelope.data.toString());
            // Kept for the lock screen, which asks this operator, and only this one, for the password.
            session->set(QLatin1String(SignInNameKey), name);
            qCInfo(lcAccount) << "signed in";
            return envelope;
        });
}

bool AccountService::isUsableToken(const QJsonValue &data)
{
    if (!data.isString())
        return false;
    const QString token = data.toString();
    if (token.isEmpty() || token.front() == QLatin1Char(' ') || token.back() == QLatin1Char(' '))
        return false;
    // Printable ASCII only: no line breaks, control characters or bytes a header cannot carry.
    return std::all_of(token.cbegin(), token.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7e; });
}

QString AccountService::signInName() const
{
    const auto name = m_session->get(QLatin1String(SignInNameKey));
    return name && m_session->token() ? name->toString() : QString();
}

FieldList AccountService::signInForm(const QString &baseUrl, const QString &username, const QString &password)
{
    return {{QStringLiteral("baseUrl"), baseUrl},
            {QStringLiteral("username"), username},
            {QStringLiteral("password"), password}};
}

QFuture<Envelope> AccountService::confirmPassword(const QString &password)
{
    const QString name = signInName();
    if (name.isEmpty()) {
        // Nothing was sent, so there is nothing for anybody to report.
        return QtFuture::makeExceptionalFuture<Envelope>(std::make_exception_ptr(ServiceFailure::canceled()));
    }
    const FieldList form = signInForm(m_stores->systemInfo()->baseApiUrl(), name, password);
    return ServiceFuture::then(
        m_client->post(QStringLiteral("/login"), MultipartBody{form}, MultipartHeaders), this,
        [this](const Envelope &envelope) {
            // Some services end the earlier session when the same user signs in again.
            if (isUsableToken(envelope.data))
                m_session->setToken(envelope.data.toString());
            qCInfo(lcAccount) << "password confirmed";
            return envelope;
        });
}

QFuture<Envelope> AccountService::logout()
{
    // The operator asked to leave: whatever the service answers (an expired session, a failure
    // code, no answer at all), nobody may stay signed in on this machine. The session ends here
    // and the interface reloads onto the login screen; the result still says whether the service
    // confirmed it.
    auto endLocally = [self = QPointer<AccountService>(this), session = QPointer<SessionStore>(m_session)] {
        if (session)
            session->clear();
        // Queued: the caller's continuations run before the interface is torn down.
        if (self) {
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self)
                        emit self->signedOut();
                },
                Qt::QueuedConnection);
        }
    };
    // Whatever happens to the account service meanwhile, the session ends: no owner to watch.
    return m_client->get(QStringLiteral("/rest/system/user/logout"))
        .then([endLocally](QFuture<Envelope> settled) -> Envelope {
            endLocally();
            try {
                Envelope envelope = settled.result();
                qCInfo(lcAccount) << "signed out";
                return envelope;
            } catch (...) {
                qCInfo(lcAccount) << "signed out here; the service did not confirm it";
                throw ServiceFuture::failureOf(std::current_exception());
            }
        });
}

QFuture<QVariantMap> AccountService::setUserInfo()
{
    const auto cached = m_session->get(QLatin1String(UserInfoKey));
    if (cached && cached->isObject()) {
        const QVariantMap info = cached->toObject().toVariantMap();
        m_stores->userInfo()->setUserInfo(info);
        return QtFuture::makeReadyFuture(info);
    }
    return ServiceFuture::then(getApiUserInfo(), this, [this](const QVariantMap &info) {
        m_stores->userInfo()->setUserInfo(info);
        return info;
    });
}

QFuture<QVariantMap> AccountService::getApiUserInfo()
{
    return ServiceFuture::then(
        m_client->get(QStringLiteral("/rest/system/user/me")), this, [this](const Envelope &envelope) {
            const QVariantMap info = userInfoFromReply(envelope.data, QDateTime::currentMSecsSinceEpoch());
            m_session->set(QLatin1String(UserInfoKey), QJsonObject::fromVariantMap(info));
            return info;
        });
}

QFuture<Envelope> AccountService::updatePassword(const FieldList &form)
{
    return m_client->put(QStringLiteral("/updatePwd"), MultipartBody{form}, MultipartHeaders);
}

QVariantMap AccountService::userInfoFromReply(const QJsonValue &data, qint64 nowMs)
{
    const QJsonObject object = data.toObject();
    auto text = [&object](const char *key) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isString()   ? value.toString()
               : value.isDouble() ? value.toVariant().toString()
                                  : QString();
    };
    const QJsonValue userId = object.value(QStringLiteral("userId"));
    return {
        {QStringLiteral("userId"),
         userId.isUndefined() || userId.isNull() ? QVariant(QString()) : userId.toVariant()},
        {QStringLiteral("username"), text("nickname")},
        {QStringLiteral("photo"), text("photo")},
        {QStringLiteral("time"), nowMs},
        {QStringLiteral("roles"), textList(object.value(QStringLiteral("roles")))},
        {QStringLiteral("permissions"), textList(object.value(QStringLiteral("permissions")))},
    };
}
