#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AccountService;
class LoadingScreen;
class Notifier;
class Router;
class ServiceFailure;

Q_MOC_INCLUDE("accountservice.h")
Q_MOC_INCLUDE("loadingscreen.h")
Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("router.h")

/**
 * @brief The change-password screen: the two fields and their rules, and the submission that
 * encrypts the new password and sends it with the route's `uid`.
 *
 * Created by the page in QML (the route's `uid` is read from the router then), or in C++ with the
 * same parts of the load and setUid().
 */
class PasswordController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Sends the change.
    Q_PROPERTY(AccountService *account READ account WRITE setAccount NOTIFY inputsChanged REQUIRED)
    /// Gives the route's `uid`, and leads to the login screen afterwards.
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    /// Hidden when the page comes up.
    Q_PROPERTY(
        LoadingScreen *loadingScreen READ loadingScreen WRITE setLoadingScreen NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY formChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY formChanged)
    Q_PROPERTY(QString newPasswordError READ newPasswordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmPasswordError READ confirmPasswordError NOTIFY errorsChanged)
    /// The request is in flight; the button shows it is busy.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  public:
    /// The parts of the interface load the screen talks to.
    struct Inputs
    {
        AccountService *account = nullptr;
        Router *router = nullptr;
        Notifier *notifier = nullptr;
        LoadingScreen *loadingScreen = nullptr;
    };

    explicit PasswordController(QObject *parent = nullptr);
    explicit PasswordController(const Inputs &inputs, QObject *parent = nullptr);

    AccountService *account() const;
    void setAccount(AccountService *account);
    Router *router() const;
    void setRouter(Router *router);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);
    LoadingScreen *loadingScreen() const;
    void setLoadingScreen(LoadingScreen *loadingScreen);

    /// The user whose password changes; an invalid value leaves the `uid` part out.
    void setUid(const QVariant &uid) { m_uid = uid; }
    QVariant uid() const { return m_uid; }

    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &value);
    QString confirmPassword() const { return m_confirmPassword; }
    void setConfirmPassword(const QString &value);
    QString newPasswordError() const { return m_newError; }
    QString confirmPasswordError() const { return m_confirmError; }
    bool loading() const { return m_loading; }

    /// Checks one field ("newPassword" or "confirmPassword") and shows or hides its message.
    Q_INVOKABLE bool validateField(const QString &field);
    Q_INVOKABLE bool validate();
    /// The button: validates, encrypts and sends. False when nothing was sent.
    Q_INVOKABLE bool submit();
    /// Hides the loading screen; runs by itself when the page is created.
    Q_INVOKABLE void mount();

    /// True for a failure that came with an HTTP error reply whose body has the code "90000".
    static bool asksToSignInAgain(const ServiceFailure &failure);

    void classBegin() override;
    void componentComplete() override;

  signals:
    void inputsChanged();
    void formChanged();
    void errorsChanged();
    void loadingChanged();
    /// The service took the new password; the login screen has been asked for.
    void changed();
    /// The request failed (the service client has shown what it shows).
    void failed();

  private:
    QString messageFor(const QString &field) const;
    void setError(const QString &field, const QString &message);
    void setLoading(bool value);
    void goToLogin();

    QPointer<AccountService> m_account;
    QPointer<Router> m_router;
    QPointer<Notifier> m_notifier;
    QPointer<LoadingScreen> m_loadingScreen;
    QVariant m_uid;
    QString m_newPassword;
    QString m_confirmPassword;
    QString m_newError;
    QString m_confirmError;
    bool m_loading = false;
};
