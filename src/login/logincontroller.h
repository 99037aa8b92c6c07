#pragma once

#include "appcontext.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

/**
 * @brief State and steps of the login screen: the form (server address, user name, password), the
 * remember-me box, the server-address dialog, and the sign-in that stores the connection settings,
 * signs in, runs the initial load and leads on to the requested page.
 *
 * Created by the login page in QML (it finds its interface load through the engine), or in C++ with
 * the load's AppContext.
 */
class LoginController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The interface load this works for; its page sets it (`context: App`).
    Q_PROPERTY(AppContext *context READ context WRITE setContext NOTIFY contextChanged REQUIRED)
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
    AppContext *context() const { return m_context; }
    void setContext(AppContext *context);
    explicit LoginController(QObject *parent = nullptr);
    explicit LoginController(AppContext *context, QObject *parent = nullptr);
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
    void contextChanged();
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

    QPointer<AppContext> m_context;
    QString m_baseUrl;
    QString m_username;
    QString m_password;
    bool m_rememberMe = false;
    bool m_showPassword = false;
    bool m_loading = false;
    bool m_dialogVisible = false;
    std::function<QDateTime()> m_clock;
};
