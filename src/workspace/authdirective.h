#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

/**
 * @brief Permission checks attached to any item (`Auth.auth`, `Auth.auths`, `Auth.authAll`): an
 * item whose check fails against the signed-in user's `permissions` is taken out of its parent for
 * good. Each check is decided once, when the item is created; later changes of the permissions or of
 * the value change nothing.
 *
 * @code
 * KitButton { text: "删除"; Auth.auths: ["resident:delete", "admin"] }
 * @endcode
 */
class AuthAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    /// One permission the user must hold.
    Q_PROPERTY(QString auth READ auth WRITE setAuth NOTIFY decided)
    /// The user must hold at least one of these.
    Q_PROPERTY(QStringList auths READ auths WRITE setAuths NOTIFY decided)
    /// The user must hold every one of these (an empty list keeps the item).
    Q_PROPERTY(QStringList authAll READ authAll WRITE setAuthAll NOTIFY decided)
    /// False once a check has removed the item.
    Q_PROPERTY(bool kept READ kept NOTIFY decided)
  public:
    explicit AuthAttached(QObject *attachee);

    QString auth() const { return m_auth; }
    void setAuth(const QString &permission);
    QStringList auths() const { return m_auths; }
    void setAuths(const QStringList &permissions);
    QStringList authAll() const { return m_authAll; }
    void setAuthAll(const QStringList &permissions);
    bool kept() const { return m_kept; }

  signals:
    void decided();

  private:
    /// The signed-in user's permissions as the item's interface load holds them.
    QStringList userPermissions() const;
    /// Applies one check's outcome, unless the creation of the item is over.
    void apply(bool keep);
    void settle();

    QPointer<QQuickItem> m_item;
    QString m_auth;
    QStringList m_auths;
    QStringList m_authAll;
    bool m_kept = true;
    bool m_settled = false;
    bool m_settleQueued = false;
};

/// @brief The attaching type of the permission checks (`Auth.auth: ...`); not creatable.
class AuthDirective : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Auth)
    QML_UNCREATABLE("Auth is only used as attached properties")
    QML_ATTACHED(AuthAttached)
  public:
    static AuthAttached *qmlAttachedProperties(QObject *object) { return new AuthAttached(object); }
};
