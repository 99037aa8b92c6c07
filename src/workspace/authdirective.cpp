/*
 * Checks an item's attached permissions against those in the user store. A failing check hides the
 * item at once; a zero-delay timer, started by the first check, then detaches it from its parent
 * item and freezes the outcome, after which the setters return early. Several checks on one item
 * must all pass, since a failure is never undone.
 */
#include "authdirective.h"

#include "appcontext.h"
#include "storecontainer.h"
#include "viewdirectives.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

AuthAttached::AuthAttached(QObject *attachee)
    : QObject(attachee), m_item(qobject_cast<QQuickItem *>(attachee))
{
}

void AuthAttached::setAuth(const QString &permission)
{
    if (m_settled)
        return;
    m_auth = permission;
    apply(ViewDirectives::auth(userPermissions(), permission));
}

void AuthAttached::setAuths(const QStringList &permissions)
{
    if (m_settled)
        return;
    m_auths = permissions;
    apply(ViewDirectives::auths(userPermissions(), permissions));
}

void AuthAttached::setAuthAll(const QStringList &permissions)
{
    if (m_settled)
        return;
    m_authAll = permissions;
    apply(ViewDirectives::authAll(userPermissions(), permissions));
}

QStringList AuthAttached::userPermissions() const
{
    StoreContainer *stores = AppContext::forObject(parent(), &AppContext::stores);
    if (!stores)
        return {};
    return stores->userInfo()->userInfo().value(QStringLiteral("permissions")).toStringList();
}

void AuthAttached::apply(bool keep)
{
    if (!keep && m_kept) {
        m_kept = false;
        // Hidden at once so it is never drawn; taken out of its parent once the creation that
        // placed it there has finished.
        if (m_item)
            m_item->setVisible(false);
        emit decided();
    }
    // Queued on a passing check too, because settling is also what closes the setters; later
    // checks share the one timer.
    if (!m_settleQueued) {
        m_settleQueued = true;
        QTimer::singleShot(0, this, &AuthAttached::settle);
    }
}

void AuthAttached::settle()
{
    m_settled = true;
    if (!m_kept && m_item)
        m_item->setParentItem(nullptr);
}
