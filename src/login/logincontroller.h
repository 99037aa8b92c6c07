#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AccountService;
class LoadingScreen;
class Notifier;
class Router;
class SessionStore;
class StoreContainer;

Q_MOC_INCLUDE("accountservice.h")
Q_MOC_INCLUDE("loadingscreen.h")
Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("sessionstore.h")
Q_MOC_INCLUDE("storecontainer.h")

/**
 * @brief State and steps of the login screen: the form (server address, user name, password), the
 * remember-me box, the server-address dialog, and the sign-in that stores the connection settings,
 * signs in, runs the initial load and leads on to the requested page.
 *
 * Created by the login page in QML with the parts of the load it uses, or in C++ with the same parts.
 */
class LoginController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Where the connection settings and the remembered sign-in are kept.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// Cleared of a half-made sign-in.
    Q_PROPERTY(SessionStore *session READ session WRITE setSession NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(AccountService *account READ account WRITE setAccount NOTIFY inputsChanged REQUIRED)
    /// Runs the initial load and leads on to the requested page.
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    /// Hidden when the page comes up, started again on the way out.
    Q_PROPERTY(
        LoadingScreen *loadingScreen READ loadingScreen WRITE setLoadingScreen NOTIFY inputsChanged REQUIRED)
    /// The server address being edited (also the field of the server-address dialog).
    Q_PROPERTY(QString baseUrl READ baseUrl WRITE setBaseUrl NOTIFY baseUrlChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    /// The "记住密码" box; unticked at every visit.
    Q_PROPERTY(bool isRememberMe READ isRememberMe WRITE setRememberMe NOTIFY isRememberMeChanged)
    Q_PROPERTY(bool isShowPassword READ isShowPassword WRITE setShowPassword NOTIFY isShowPasswordChanged)
    /// A sign-in is in progress.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    /// The server-address dialog is open.
    Q_PROPERTY(bool dialogVisible READ dialogVisible WRITE setDialogVisible NOTIFY dialogVisibleChanged)
  public:
    /// The parts of the interface load the login screen talks to.
    struct Inputs
    {
        StoreContainer *stores = nullptr;
        SessionStore *session = nullptr;
        AccountService *account = nullptr;
        Router *router = nullptr;
        Notifier *notifier = nullptr;
        LoadingScreen *loadingScreen = nullptr;
    };

    explicit LoginController(QObject *parent = nullptr);
    explicit LoginController(const Inputs &inputs, QObject *parent = nullptr);
    ~LoginController() override;

    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString &value);
    QString username() const { return m_username; }
    void setUsername(const QString &value);
    QString password() const { return m_password; }
    void setPassword(const QString &value);
    bool isRememberMe() const { return m_rememberMe; }
    void setRememberMe(bool value);
    bool isShowPassword() const { return m_showPassword; }
    void setShowPassword(bool value);
    bool loading() const { return m_loading; }
    bool dialogVisible() const { return m_dialogVisible; }
    void setDialogVisible(bool value);

    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    SessionStore *session() const;
    void setSession(SessionStore *session);
    AccountService *account() const;
    void setAccount(AccountService *account);
    Router *router() const;
    void setRouter(Router *router);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);
    LoadingScreen *loadingScreen() const;
    void setLoadingScreen(LoadingScreen *loadingScreen);

    /// Hides the loading screen, makes sure an address is stored and fills the form from the stored
    /// settings. Runs by itself when the page is created.
    Q_INVOKABLE void mount();

    /// The validation message of @p field ("username" or "password") for @p value; empty when valid.
    Q_INVOKABLE QString fieldError(const QString &field, const QString &value) const;

    /// Starts the sign-in with the current form. False (and nothing sent) when a field is invalid, the
    /// address is empty, or a sign-in is already running.
    Q_INVOKABLE bool submit();

    /// Replaces the clock that picks the greeting (tests).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    void classBegin() override;
    void componentComplete() override;

  signals:
    void inputsChanged();
    void baseUrlChanged();
    void usernameChanged();
    void passwordChanged();
    void isRememberMeChanged();
    void isShowPasswordChanged();
    void loadingChanged();
    void dialogVisibleChanged();
    /// The sign-in or the initial load failed; the screen stays as it was.
    void signInFailed();
    /// Signed in: the navigation to the requested page has been started.
    void signedIn();

  private:
    void setLoading(bool value);
    void continueAfterSignIn();
    /// Drops the token and user record of a sign-in whose initial load did not complete.
    void abandonSession();
    void leaveForRequestedPage();

    QPointer<StoreContainer> m_stores;
    QPointer<SessionStore> m_session;
    QPointer<AccountService> m_account;
    QPointer<Router> m_router;
    QPointer<Notifier> m_notifier;
    QPointer<LoadingScreen> m_loadingScreen;
    QString m_baseUrl;
    QString m_username;
    QString m_password;
    bool m_rememberMe = false;
    bool m_showPassword = false;
    bool m_loading = false;
    bool m_dialogVisible = false;
    std::function<QDateTime()> m_clock;
};
