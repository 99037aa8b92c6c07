/*
 * Backs a form with two password fields: it checks them, encrypts the new password, sends it and
 * moves on to the login route. Setters only store values and signal; messages change when a field
 * is validated, which submitting does for both. The loading flag is raised before encryption and
 * lowered on each way out, so it also keeps a second submission from starting. Replies arrive
 * later through callbacks, which use the same guarded pointers as the rest of the class.
 */
#include "passwordcontroller.h"

#include "accountservice.h"
#include "commonfunction.h"
#include "loadingscreen.h"
#include "notifier.h"
#include "passwordtexts.h"
#include "router.h"
#include "serviceclient.h"
#include "servicefuture.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcPassword, "mattress.password")

namespace {
const QString NewField = QStringLiteral("newPassword");
const QString ConfirmField = QStringLiteral("confirmPassword");
} // namespace

PasswordController::PasswordController(QObject *parent) : PasswordController(Inputs{}, parent) {}

PasswordController::PasswordController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_account(inputs.account), m_router(inputs.router), m_notifier(inputs.notifier),
      m_loadingScreen(inputs.loadingScreen)
{
}

void PasswordController::classBegin() {}

void PasswordController::componentComplete()
{
    // The router is one of the page's bindings, so it is only there once they are all set.
    if (m_router) {
        // A route without `uid` leaves m_uid as it was, so the form is later sent without that
        // part.
        const QVariantMap query = m_router->query();
        if (query.contains(QStringLiteral("uid")))
            m_uid = query.value(QStringLiteral("uid"));
    }
    mount();
}

void PasswordController::mount()
{
    if (m_loadingScreen)
        m_loadingScreen->done(0);
}

void PasswordController::setNewPassword(const QString &value)
{
    // Setting the same text again emits nothing, which keeps a two-way binding from looping. An
    // error already shown stays until the field is validated again.
    if (value == m_newPassword)
        return;
    m_newPassword = value;
    emit formChanged();
}

void PasswordController::setConfirmPassword(const QString &value)
{
    if (value == m_confirmPassword)
        return;
    m_confirmPassword = value;
    emit formChanged();
}

void PasswordController::setLoading(bool value)
{
    if (value == m_loading)
        return;
    m_loading = value;
    emit loadingChanged();
}

QString PasswordController::messageFor(const QString &field) const
{
    if (field == NewField) {
        if (m_newPassword.isEmpty())
            return PasswordTexts::NewRequired;
        // Exactly 6 passes and 5 is too short. QString counts UTF-16 units, so a character outside
        // the basic plane counts as two.
        return m_newPassword.size() < PasswordTexts::MinLength ? PasswordTexts::TooShort : QString();
    }
    if (field == ConfirmField) {
        if (m_confirmPassword.isEmpty())
            return PasswordTexts::ConfirmRequired;
        // The comparison uses the new password as it is now, so a confirmation that passed earlier
        // can fail after the first field is edited.
        if (m_confirmPassword != m_newPassword)
            return PasswordTexts::ConfirmMismatch;
    }
    return {};
}

void PasswordController::setError(const QString &field, const QString &message)
{
    // Whatever name is not the new password's goes to the confirmation slot. An unknown name gets
    // an empty message from messageFor() and would therefore clear the confirmation error.
    QString &slot = field == NewField ? m_newError : m_confirmError;
    if (slot == message)
        return;
    slot = message;
    emit errorsChanged();
}

bool PasswordController::validateField(const QString &field)
{
    const QString message = messageFor(field);
    setError(field, message);
    return message.isEmpty();
}

bool PasswordController::validate()
{
    // Both checks run before their results are combined. Joining the calls with && would skip the
    // second one and leave its message out of date.
    const bool newOk = validateField(NewField);
    const bool confirmOk = validateField(ConfirmField);
    return newOk && confirmOk;
}

bool PasswordController::asksToSignInAgain(const ServiceFailure &failure)
{
    if (failure.kind() != ServiceFailure::TransportFailure || failure.httpStatus() == 0)
        return false;
    // Only a JSON string matches; the same code sent as a number does not lead to the login
    // screen.
    const QJsonValue code = failure.body().value(QStringLiteral("code"));
    return code.isString() && code.toString() == PasswordTexts::SignInAgainCode;
}

void PasswordController::goToLogin()
{
    if (m_router)
        m_router->navigate(QStringLiteral("/login"));
}

bool PasswordController::submit()
{
    // The order matters: while a request is in flight the fields are not validated again, and
    // validation updates the messages even when there is no notifier to go on with.
    if (m_loading || !validate() || !m_notifier)
        return false;
    AccountService *account = m_account;
    if (!account)
        return false;

    setLoading(true);
    const std::optional<QString> encrypted = CommonFunction::rsaEncode(m_newPassword);
    if (!encrypted) {
        // Sending the password in clear is not an option; the operator must choose a shorter one.
        m_notifier->error(PasswordTexts::TooLong);
        // No request will settle on this path, so the flag has to be lowered here or the form
        // would stay blocked.
        setLoading(false);
        return false;
    }
    FieldList form;
    if (m_uid.isValid())
        form.append({QStringLiteral("uid"), m_uid.toString()});
    form.append({QStringLiteral("password"), *encrypted});

    qCInfo(lcPassword) << "sending a password change";
    ServiceFuture::settle(
        account->updatePassword(form), this,
        [this] {
            setLoading(false);
            // The notifier is tested again because its QPointer turns null if the object is
            // destroyed while the request is under way.
            if (m_notifier)
                m_notifier->success(PasswordTexts::Changed);
            goToLogin();
            emit changed();
        },
        [this](const ServiceFailure &failure) {
            setLoading(false);
            // Other failures leave the operator on the form with the typed values kept, ready for
            // another try.
            if (asksToSignInAgain(failure))
                goToLogin();
            emit failed();
        });
    return true;
}

AccountService *PasswordController::account() const
{
    return m_account;
}

void PasswordController::setAccount(AccountService *account)
{
    if (account == m_account)
        return;
    m_account = account;
    emit inputsChanged();
}

Router *PasswordController::router() const
{
    return m_router;
}

void PasswordController::setRouter(Router *router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit inputsChanged();
}

Notifier *PasswordController::notifier() const
{
    return m_notifier;
}

void PasswordController::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}

LoadingScreen *PasswordController::loadingScreen() const
{
    return m_loadingScreen;
}

void PasswordController::setLoadingScreen(LoadingScreen *loadingScreen)
{
    if (loadingScreen == m_loadingScreen)
        return;
    m_loadingScreen = loadingScreen;
    emit inputsChanged();
}
