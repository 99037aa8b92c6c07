#pragma once

#include "appcontext.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The user area's state: the control size in force, the operator's display name, and the
 * sign-out behind "退出登录" (the same confirmation and sign-out as the board's).
 */
class UserAreaController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The interface load this works for; its page sets it (`context: App`).
    Q_PROPERTY(AppContext *context READ context WRITE setContext NOTIFY contextChanged REQUIRED)
    /// The size whose entry in the size menu is disabled.
    Q_PROPERTY(QString disabledSize READ disabledSize NOTIFY disabledSizeChanged)
    /// The signed-in operator's display name, "..." when it is empty.
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)
    Q_PROPERTY(bool logoutBusy READ logoutBusy NOTIFY logoutBusyChanged)
  public:
    AppContext *context() const { return m_context; }
    void setContext(AppContext *context);
    explicit UserAreaController(QObject *parent = nullptr);
    explicit UserAreaController(AppContext *context, QObject *parent = nullptr);

    QString disabledSize() const { return m_disabledSize; }
    QString displayName() const;
    bool logoutBusy() const { return m_logoutBusy; }

    /// Saves @p size as the size of every control and rebuilds the interface with it.
    Q_INVOKABLE void chooseSize(const QString &size);
    Q_INVOKABLE void logout();

    void classBegin() override;
    void componentComplete() override;

  signals:
    void contextChanged();
    void disabledSizeChanged();
    void displayNameChanged();
    void logoutBusyChanged();

  private:
    void readSavedSize();

    QPointer<AppContext> m_context;
    QString m_disabledSize = QStringLiteral("large");
    bool m_logoutBusy = false;
};
