/*
 * Keeps three things for the view: the control size in force, the operator's name and whether a
 * sign-out is running. The size is read from local storage once the component is complete and
 * again after a new one is saved. The name is computed on each read from the user record in the
 * stores, whose change signal is passed on. Choosing a size ends with a request to rebuild the
 * interface, which is left to the receiver.
 */
#include "userareacontroller.h"

#include "accountservice.h"
#include "servicefuture.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "userinfostore.h"

#include <QQmlEngine>

UserAreaController::UserAreaController(QObject *parent) : UserAreaController(Inputs{}, parent) {}

UserAreaController::UserAreaController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_local(inputs.local), m_account(inputs.account)
{
    // Goes through the setter, not the initialiser list, because the setter also connects to the
    // user record's change signal.
    setStores(inputs.stores);
}

void UserAreaController::classBegin() {}

void UserAreaController::componentComplete()
{
    if (!m_local)
        return;
    readSavedSize();
}

void UserAreaController::readSavedSize()
{
    // Without a saved record, or with an empty size in it, the current value stays, which is
    // "large" at the start.
    if (const auto saved = ThemeConfigStore::savedRecord(m_local)) {
        const QString size = saved->value(QStringLiteral("globalComponentSize")).toString();
        if (!size.isEmpty() && size != m_disabledSize) {
            m_disabledSize = size;
            emit disabledSizeChanged();
        }
    }
}

QString UserAreaController::displayName() const
{
    const QString name =
        m_stores ? m_stores->userInfo()->userInfo().value(QStringLiteral("username")).toString() : QString();
    return name.isEmpty() ? QStringLiteral("...") : name;
}

void UserAreaController::chooseSize(const QString &size)
{
    if (!m_stores || !m_local)
        return;
    ThemeConfigStore *record = m_stores->themeConfig();
    // When the field is not taken, nothing is saved and no rebuild is requested.
    if (!record->setField(QStringLiteral("globalComponentSize"), size))
        return;
    record->save();
    // The size is read back from storage instead of copied from the argument, so this has to
    // follow save(). It precedes the reload request so that receivers find the new disabledSize.
    readSavedSize();
    emit reloadRequested();
}

void UserAreaController::logout()
{
    if (m_logoutBusy)
        return;
    AccountService *account = m_account;
    if (!account)
        return;
    // Set before the request starts: if the callback ran at once, setting it afterwards would
    // leave the controller busy for good.
    m_logoutBusy = true;
    emit logoutBusyChanged();
    // The sign-out ends the session here whatever the service answers and reloads the interface;
    // the busy state belongs to this attempt only.
    auto done = [this] {
        m_logoutBusy = false;
        emit logoutBusyChanged();
    };
    // The same callback serves success and failure, so either outcome ends the busy state.
    ServiceFuture::settle(account->logout(), this, done, done);
}

LocalStore *UserAreaController::local() const
{
    return m_local;
}

void UserAreaController::setLocal(LocalStore *local)
{
    if (local == m_local)
        return;
    m_local = local;
    emit inputsChanged();
}

StoreContainer *UserAreaController::stores() const
{
    return m_stores;
}

void UserAreaController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    // Must happen while m_stores still points to the old container; otherwise the old user record
    // would go on announcing name changes here.
    if (m_stores)
        disconnect(m_stores->userInfo(), nullptr, this, nullptr);
    m_stores = stores;
    // The name may have been read before the stores were set (bindings run in no fixed order): it
    // is told again, and whenever the signed-in user's record changes.
    if (m_stores)
        connect(m_stores->userInfo(), &UserInfoStore::userInfoChanged, this,
                &UserAreaController::displayNameChanged);
    emit displayNameChanged();
    emit inputsChanged();
}

AccountService *UserAreaController::account() const
{
    return m_account;
}

void UserAreaController::setAccount(AccountService *account)
{
    if (account == m_account)
        return;
    m_account = account;
    emit inputsChanged();
}
