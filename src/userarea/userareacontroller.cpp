#include "userareacontroller.h"

#include "accountservice.h"
#include "appcontext.h"
#include "servicefuture.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "userinfostore.h"

#include <QQmlEngine>

UserAreaController::UserAreaController(QObject *parent) : UserAreaController(nullptr, parent) {}

UserAreaController::UserAreaController(AppContext *context, QObject *parent) : QObject(parent)
{
    setContext(context);
}

void UserAreaController::classBegin() {}

void UserAreaController::componentComplete()
{
    if (!m_context)
        return;
    readSavedSize();
}

void UserAreaController::readSavedSize()
{
    if (const auto saved = ThemeConfigStore::savedRecord(m_context->local())) {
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
        m_context ? m_context->stores()->userInfo()->userInfo().value(QStringLiteral("username")).toString()
                  : QString();
    return name.isEmpty() ? QStringLiteral("...") : name;
}

void UserAreaController::chooseSize(const QString &size)
{
    if (!m_context)
        return;
    ThemeConfigStore *record = m_context->stores()->themeConfig();
    if (!record->setField(QStringLiteral("globalComponentSize"), size))
        return;
    record->save();
    readSavedSize();
    m_context->reload();
}

void UserAreaController::logout()
{
    if (m_logoutBusy || !m_context)
        return;
    auto *account = m_context->account();
    if (!account)
        return;
    m_logoutBusy = true;
    emit logoutBusyChanged();
    // The sign-out ends the session here whatever the service answers and reloads the interface;
    // the busy state belongs to this attempt only.
    auto done = [this] {
        m_logoutBusy = false;
        emit logoutBusyChanged();
    };
    ServiceFuture::settle(account->logout(), this, done, done);
}

void UserAreaController::setContext(AppContext *context)
{
    if (context == m_context)
        return;
    if (m_context)
        disconnect(m_context->stores()->userInfo(), nullptr, this, nullptr);
    m_context = context;
    // The name may have been read before the context was set (bindings run in no fixed order): it
    // is told again, and whenever the signed-in user's record changes.
    if (m_context)
        connect(m_context->stores()->userInfo(), &UserInfoStore::userInfoChanged, this,
                &UserAreaController::displayNameChanged);
    emit contextChanged();
    emit displayNameChanged();
}
