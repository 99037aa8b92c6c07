#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AccountService;
class ServiceFailure;
class StoreContainer;
class ThemeConfigStore;

Q_MOC_INCLUDE("accountservice.h")
Q_MOC_INCLUDE("storecontainer.h")

/**
 * @brief The lock screen's state: the countdown kept in the appearance record, the clock texts,
 * which layer shows, and unlocking.
 *
 * It exists only while the lock is armed. The countdown runs from the moment it exists, whatever
 * the operator does; when it has run out the record is saved, so a restart comes back locked.
 * Unlocking takes the password of the operator signed in on this run; after a restart nobody is
 * signed in, so the panel then asks for a user name too and unlocking is a full sign-in, after
 * which it asks for the interface to be rebuilt (reloadRequested).
 */
class LockScreenController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Holds the appearance record with the countdown, and the server address a full sign-in uses.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// Who is signed in on this run, and the checks of the typed password.
    Q_PROPERTY(AccountService *account READ account WRITE setAccount NOTIFY inputsChanged REQUIRED)
    /// The picture with the clock is up (the countdown has run out).
    Q_PROPERTY(bool showLockScreen READ showLockScreen NOTIFY showLockScreenChanged)
    /// The unlock panel is up (the picture was pushed away).
    Q_PROPERTY(bool showPanel READ showPanel NOTIFY showPanelChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY clockChanged)
    Q_PROPERTY(QString secondsText READ secondsText NOTIFY clockChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY clockChanged)
    /// Nobody is signed in on this run: the panel asks for the user name as well.
    Q_PROPERTY(bool asksUserName READ asksUserName NOTIFY asksUserNameChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
  public:
    static constexpr int TickMs = 1000;
    static constexpr int DisarmedCountdown = 30;

    /// The parts of the interface load the lock talks to.
    struct Inputs
    {
        StoreContainer *stores = nullptr;
        AccountService *account = nullptr;
    };

    explicit LockScreenController(QObject *parent = nullptr);
    explicit LockScreenController(const Inputs &inputs, QObject *parent = nullptr);

    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    AccountService *account() const;
    void setAccount(AccountService *account);

    bool showLockScreen() const { return m_showLockScreen; }
    bool showPanel() const { return m_showPanel; }
    QString timeText() const { return m_timeText; }
    QString secondsText() const { return m_secondsText; }
    QString dateText() const { return m_dateText; }
    bool asksUserName() const;
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }

    /// What the panel says when the service did not confirm: the service's own message if it sent one.
    static QString refusalText(const ServiceFailure &failure);

    /// Where "now" comes from (tests set a fixed time).
    void setClock(std::function<QDateTime()> clock);

    /// Starts both timers (runs by itself when the view is complete).
    Q_INVOKABLE void start();
    /// One second of the countdown.
    Q_INVOKABLE void countdownTick();
    /// Re-reads the clock texts.
    Q_INVOKABLE void clockTick();
    /// The picture has been pushed away: the panel comes up.
    Q_INVOKABLE void uncover();
    /**
     * Checks the typed password (and, when nobody is signed in, the user name) with the service.
     * False when nothing was sent (empty field, a check already under way).
     */
    Q_INVOKABLE bool unlock(const QString &userName, const QString &password);

    void classBegin() override;
    void componentComplete() override;

  signals:
    void inputsChanged();
    void showLockScreenChanged();
    void showPanelChanged();
    void clockChanged();
    void asksUserNameChanged();
    void busyChanged();
    void errorTextChanged();
    /// The lock is off and the record saved.
    void unlocked();
    /// The service did not confirm; the panel stays.
    void refused();
    /// A full sign-in was made here: the interface must be built again for the signed-in operator.
    /// Said just before unlocked(), while this object is still sure to exist.
    void reloadRequested();

  private:
    ThemeConfigStore *theme() const;
    void disarm();
    void setBusy(bool value);
    void setErrorText(const QString &text);

    QPointer<StoreContainer> m_stores;
    QPointer<AccountService> m_account;
    std::function<QDateTime()> m_clock;
    QTimer m_countdown;
    QTimer m_clockTimer;
    bool m_showLockScreen = false;
    bool m_showPanel = false;
    bool m_busy = false;
    QString m_timeText;
    QString m_secondsText;
    QString m_dateText;
    QString m_errorText;
};
