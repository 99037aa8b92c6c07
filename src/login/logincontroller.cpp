/*
 * Drives the sign-in form from stored settings to the requested page. mount() fills the fields
 * from the system info store, submit() saves them back and sends the login, and a confirmed login
 * goes on to the router's initial load and then to navigation. If the login is confirmed but the
 * load is not, the session entries are removed and the form becomes usable again. The
 * collaborators sit in QPointers that read as null once their object is destroyed, so they are
 * checked where they are used. m_loading spans both requests and keeps a second submit() out.
 */
#include "logincontroller.h"

#include "accountservice.h"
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

// The messages logged here name the step only; form values such as the password stay out of them.
Q_LOGGING_CATEGORY(lcLogin, "mattress.login")

namespace {
// Query fields the navigation guard leaves on the login route.
constexpr auto RedirectKey = "redirect";
// Holds the target page's query as JSON text, which leaveForRequestedPage() parses.
constexpr auto ParamsKey = "params";
} // namespace

// QML constructs the object without arguments, so all inputs start null and arrive through the
// property setters before componentComplete().
LoginController::LoginController(QObject *parent) : LoginController(Inputs{}, parent) {}

LoginController::LoginController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_stores(inputs.stores), m_session(inputs.session), m_account(inputs.account),
      m_router(inputs.router), m_notifier(inputs.notifier), m_loadingScreen(inputs.loadingScreen),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

LoginController::~LoginController() = default;

void LoginController::classBegin() {}

// The inputs are assigned by now, which they are not yet in classBegin(). The QML engine makes
// this call, so an object created in C++ needs mount() called directly.
void LoginController::componentComplete()
{
    mount();
}

// Like the setters below, it returns early on an equal value, so a field bound in both directions
// does not echo its own change back endlessly.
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
    if (!m_stores)
        return;
    if (m_loadingScreen)
        m_loadingScreen->done(0);
    SystemInfoStore *info = m_stores->systemInfo();
    // The default goes into the store and not just into the form, so other readers of the store
    // find an address even before the first sign-in.
    if (info->baseApiUrl().isEmpty())
        info->setBaseApiUrl(QStringLiteral(MATTRESS_DEFAULT_SERVER));
    setBaseUrl(info->baseApiUrl());
    setUsername(info->username());
    // The remember-me box is not restored here. Submitting with it unticked therefore erases the
    // saved name and password, even when the form was filled from them.
    setPassword(info->passward());
}

QString LoginController::fieldError(const QString &field, const QString &value) const
{
    // Only the check trims: "   " counts as empty, while a value with outer spaces passes and is
    // sent unchanged. An unknown field name yields no message and so reads as valid.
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
    if (!m_stores || !m_notifier || m_loading)
        return false;
    if (!fieldError(QStringLiteral("username"), m_username).isEmpty() ||
        !fieldError(QStringLiteral("password"), m_password).isEmpty())
        return false;
    // Unlike the two fields above, a missing address is reported through the notifier, because
    // fieldError() has no message for it.
    if (m_baseUrl.trimmed().isEmpty()) {
        m_notifier->error(LoginTexts::serverAddressMissing());
        return false;
    }

    // Stored before the attempt, so they stay even when it fails and the request already goes to
    // the new address.
    SystemInfoStore *info = m_stores->systemInfo();
    info->setServer(m_baseUrl);
    if (m_rememberMe) {
        info->setUsername(m_username);
        info->setPassward(m_password);
    } else {
        // Password first, so the user name is never saved with the forgotten password again.
        info->setPassward(QString());
        info->setUsername(QString());
    }

    AccountService *account = m_account;
    if (!account)
        return false;
    // Set before the request starts, so that a second submit() is turned away. Each path that ends
    // the attempt has to clear it again, or the form stays locked.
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
    // True means the attempt was started, not that it succeeded; the outcome is told by signedIn()
    // or signInFailed().
    return true;
}

// Second half of the sign-in, entered with m_loading still set. The login has been confirmed, so
// each failure from here on must also undo the session through abandonSession().
void LoginController::continueAfterSignIn()
{
    Router *router = m_router;
    if (!router) {
        abandonSession();
        setLoading(false);
        emit signInFailed();
        return;
    }
    // Three outcomes are possible: loaded with a session, finished without one (false), or failed
    // outright. Only the first leaves the page.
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
    SessionStore *session = m_session;
    if (!session)
        return;
    session->remove(QString::fromLatin1(SessionStore::TokenKey));
    session->remove(QString::fromLatin1(AccountService::UserInfoKey));
    session->remove(QString::fromLatin1(AccountService::SignInNameKey));
}

void LoginController::leaveForRequestedPage()
{
    // Everything needed is taken before navigating: the navigation replaces this page.
    Router *router = m_router;
    // Plain local copies, because navigating may destroy this object; after navigate() no member
    // may be touched.
    LoadingScreen *loading = m_loadingScreen;
    Notifier *notifier = m_notifier;
    const QString greeting =
        FormatTime::greetingForHour(m_clock()) + LoginTexts::greetingSeparator() + LoginTexts::welcomeBack();

    // Read before navigating, since the query belongs to the login route that is about to be left.
    const QVariantMap query = router->query();
    const QString redirect = query.value(QLatin1String(RedirectKey)).toString();
    emit signedIn();
    if (redirect.isEmpty()) {
        router->navigate(QStringLiteral("/"));
    } else {
        // For example, redirect "/board" with params {"id":3} navigates to path "/board" with the
        // query id = 3. With unparsable params only the path is passed.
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
    // Uses the local copies only, as this page may already be gone.
    if (notifier)
        notifier->success(greeting);
    if (loading)
        loading->start();
}

StoreContainer *LoginController::stores() const
{
    return m_stores;
}

// Replacing the stores does not refill the form; only mount() reads the settings. All input
// setters share the one inputsChanged() signal.
void LoginController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    m_stores = stores;
    emit inputsChanged();
}

SessionStore *LoginController::session() const
{
    return m_session;
}

void LoginController::setSession(SessionStore *session)
{
    if (session == m_session)
        return;
    m_session = session;
    emit inputsChanged();
}

AccountService *LoginController::account() const
{
    return m_account;
}

void LoginController::setAccount(AccountService *account)
{
    if (account == m_account)
        return;
    m_account = account;
    emit inputsChanged();
}

Router *LoginController::router() const
{
    return m_router;
}

// The router is looked up when the login reply arrives, so one set while the request is running is
// the one that gets used.
void LoginController::setRouter(Router *router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit inputsChanged();
}

Notifier *LoginController::notifier() const
{
    return m_notifier;
}

void LoginController::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}

LoadingScreen *LoginController::loadingScreen() const
{
    return m_loadingScreen;
}

void LoginController::setLoadingScreen(LoadingScreen *loadingScreen)
{
    if (loadingScreen == m_loadingScreen)
        return;
    m_loadingScreen = loadingScreen;
    emit inputsChanged();
}
