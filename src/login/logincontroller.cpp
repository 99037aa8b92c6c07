#include "logincontroller.h"

#include "accountservice.h"
#include "appcontext.h"
#include "formattime.h"
#include "loadingscreen.h"
#include "logintexts.h"
#include "notifier.h"
#include "router.h"
#include "servicefuture.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcLogin, "mattress.login")

namespace {
// Query fields the navigation guard leaves on the login route.
constexpr auto RedirectKey = "redirect";
constexpr auto ParamsKey = "params";
} // namespace

LoginController::LoginController(QObject *parent) : LoginController(nullptr, parent) {}

LoginController::LoginController(AppContext *context, QObject *parent)
    : QObject(parent), m_context(context), m_clock([] { return QDateTime::currentDateTime(); })
{
}

LoginController::~LoginController() = default;

void LoginController::classBegin() {}

void LoginController::componentComplete()
{
    mount();
}

void LoginController::setBaseUrl(const QString &value)
{
    if (value == m_baseUrl)
        return;
    m_baseUrl = value;
    emit baseUrlChanged();
}

void LoginController::setUsername(const QString &value)
{
    if (value == m_username)
        return;
    m_username = value;
    emit usernameChanged();
}

void LoginController::setPassword(const QString &value)
{
    if (value == m_password)
        return;
    m_password = value;
    emit passwordChanged();
}

void LoginController::setRememberMe(bool value)
{
    if (value == m_rememberMe)
        return;
    m_rememberMe = value;
    emit isRememberMeChanged();
}

void LoginController::setShowPassword(bool value)
{
    if (value == m_showPassword)
        return;
    m_showPassword = value;
    emit isShowPasswordChanged();
}

void LoginController::setDialogVisible(bool value)
{
    if (value == m_dialogVisible)
        return;
    m_dialogVisible = value;
    emit dialogVisibleChanged();
}

void LoginController::setLoading(bool value)
{
    if (value == m_loading)
        return;
    m_loading = value;
    emit loadingChanged();
}

void LoginController::mount()
{
    if (!m_context)
        return;
    if (auto *loading = m_context->loading())
        loading->done(0);
    SystemInfoStore *info = m_context->stores()->systemInfo();
    if (info->baseApiUrl().isEmpty())
        info->setBaseApiUrl(QStringLiteral(MATTRESS_DEFAULT_SERVER));
    setBaseUrl(info->baseApiUrl());
    setUsername(info->username());
    setPassword(info->passward());
}

QString LoginController::fieldError(const QString &field, const QString &value) const
{
    if (!value.trimmed().isEmpty())
        return {};
    if (field == QLatin1String("username"))
        return LoginTexts::usernameRequired();
    if (field == QLatin1String("password"))
        return LoginTexts::passwordRequired();
    return {};
}

bool LoginController::submit()
{
    if (!m_context || m_loading)
        return false;
    if (!fieldError(QStringLiteral("username"), m_username).isEmpty() ||
        !fieldError(QStringLiteral("password"), m_password).isEmpty())
        return false;
    if (m_baseUrl.trimmed().isEmpty()) {
        m_context->notifier()->error(LoginTexts::serverAddressMissing());
        return false;
    }

    // Stored before the attempt, so they stay even when it fails and the request already goes to
    // the new address.
    SystemInfoStore *info = m_context->stores()->systemInfo();
    info->setServer(m_baseUrl);
    if (m_rememberMe) {
        info->setUsername(m_username);
        info->setPassward(m_password);
    } else {
        // Password first, so the user name is never saved with the forgotten password again.
        info->setPassward(QString());
        info->setUsername(QString());
    }

    auto *account = m_context->account();
    if (!account)
        return false;
    setLoading(true);
    qCInfo(lcLogin) << "signing in";
    const FieldList form = AccountService::signInForm(m_baseUrl, m_username, m_password);
    // The page may go away mid-sign-in.
    ServiceFuture::settle(
        account->login(form), this, [this] { continueAfterSignIn(); },
        [this] {
            // The service client has already shown whatever message the failure calls for.
            qCInfo(lcLogin) << "sign-in failed";
            setLoading(false);
            emit signInFailed();
        });
    return true;
}

void LoginController::continueAfterSignIn()
{
    auto *router = m_context ? m_context->router() : nullptr;
    if (!router) {
        abandonSession();
        setLoading(false);
        emit signInFailed();
        return;
    }
    ServiceFuture::settle(
        router->initialLoad(), this,
        [this](bool loaded) {
            setLoading(false);
            if (!loaded) {
                // No token after all: going on would only lead back here.
                qCInfo(lcLogin) << "initial load found no session";
                abandonSession();
                emit signInFailed();
                return;
            }
            leaveForRequestedPage();
        },
        [this] {
            qCInfo(lcLogin) << "initial load failed";
            abandonSession();
            setLoading(false);
            emit signInFailed();
        });
}

void LoginController::abandonSession()
{
    // Signed in only half-way: the operator is still on this screen, and a token kept now would
    // ride along with the next attempt and every request after it.
    if (!m_context)
        return;
    SessionStore *session = m_context->session();
    session->remove(QString::fromLatin1(SessionStore::TokenKey));
    session->remove(QString::fromLatin1(AccountService::UserInfoKey));
    session->remove(QString::fromLatin1(AccountService::SignInNameKey));
}

void LoginController::leaveForRequestedPage()
{
    // Everything needed is taken before navigating: the navigation replaces this page.
    AppContext *context = m_context;
    Router *router = context->router();
    LoadingScreen *loading = context->loading();
    Notifier *notifier = context->notifier();
    const QString greeting =
        FormatTime::greetingForHour(m_clock()) + LoginTexts::greetingSeparator() + LoginTexts::welcomeBack();

    const QVariantMap query = router->query();
    const QString redirect = query.value(QLatin1String(RedirectKey)).toString();
    emit signedIn();
    if (redirect.isEmpty()) {
        router->navigate(QStringLiteral("/"));
    } else {
        QVariantMap target{{QStringLiteral("path"), redirect}};
        const QString params = query.value(QLatin1String(ParamsKey)).toString();
        if (!params.isEmpty()) {
            // Text that is not a JSON object carries no query.
            const QJsonDocument doc = QJsonDocument::fromJson(params.toUtf8());
            if (doc.isObject())
                target.insert(QStringLiteral("query"), doc.object().toVariantMap());
        }
        router->navigate(target);
    }
    notifier->success(greeting);
    if (loading)
        loading->start();
}

void LoginController::setContext(AppContext *context)
{
    if (context == m_context)
        return;
    m_context = context;
    emit contextChanged();
}
