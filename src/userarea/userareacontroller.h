#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class AccountService;
class LocalStore;
class StoreContainer;

Q_MOC_INCLUDE("accountservice.h")
Q_MOC_INCLUDE("localstore.h")
Q_MOC_INCLUDE("storecontainer.h")

/**
 * @brief The user area's state: the control size in force, the operator's display name, and the
 * sign-out behind "退出登录" (the same confirmation and sign-out as the board's). A new size asks for
 * the interface to be rebuilt (reloadRequested).
 */
class UserAreaController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Where the saved appearance record is read from.
    Q_PROPERTY(LocalStore *local READ local WRITE setLocal NOTIFY inputsChanged REQUIRED)
    /// The signed-in operator's record and the appearance record.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// Signs the operator out.
    Q_PROPERTY(AccountService *account READ account WRITE setAccount NOTIFY inputsChanged REQUIRED)
    /// The size whose entry in the size menu is disabled.
    Q_PROPERTY(QString disabledSize READ disabledSize NOTIFY disabledSizeChanged)
    /// The signed-in operator's display name, "..." when it is empty.
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)
    Q_PROPERTY(bool logoutBusy READ logoutBusy NOTIFY logoutBusyChanged)
  public:
    /// The parts of the interface load the user area talks to.
    struct Inputs
    {
        LocalStore *local = nullptr;
        StoreContainer *stores = nullptr;
        AccountService *account = nullptr;
    };

    explicit UserAreaController(QObject *parent = nullptr);
    explicit UserAreaController(const Inputs &inputs, QObject *parent = nullptr);

    LocalStore *local() const;
    void setLocal(LocalStore *local);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    AccountService *account() const;
    void setAccount(AccountService *account);

    QString disabledSize() const { return m_disabledSize; }
    QString displayName() const;
    bool logoutBusy() const { return m_logoutBusy; }

    /// Saves @p size as the size of every control and rebuilds the interface with it.
    Q_INVOKABLE void chooseSize(const QString &size);
    Q_INVOKABLE void logout();

    void classBegin() override;
    void componentComplete() override;

  signals:
    void inputsChanged();
    void disabledSizeChanged();
    void displayNameChanged();
    void logoutBusyChanged();
    /// A new control size was saved: the interface must be built again with it.
    void reloadRequested();

  private:
    void readSavedSize();

    QPointer<LocalStore> m_local;
    QPointer<StoreContainer> m_stores;
    QPointer<AccountService> m_account;
    QString m_disabledSize = QStringLiteral("large");
    bool m_logoutBusy = false;
};
