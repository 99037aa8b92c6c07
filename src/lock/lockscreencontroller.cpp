/*
 * Counts down to the lock screen, keeps its clock and lets the operator back in. Whether the lock
 * is armed and how much time is left live in the theme record, not here: countdownTick() lowers
 * the number there and engages the lock, uncover() shows the password panel, and unlock() sends a
 * check whose success ends in disarm(), which resets the record. Both timers stand still until
 * start() runs, and disarm() stops them.
 */
#include "lockscreencontroller.h"

#include "accountservice.h"
#include "formattime.h"
#include "locktexts.h"
#include "serviceclient.h"
#include "servicefuture.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "themeconfigstore.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcLock, "mattress.lock", QtInfoMsg)

LockScreenController::LockScreenController(QObject *parent) : LockScreenController(Inputs{}, parent) {}

LockScreenController::LockScreenController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_stores(inputs.stores), m_account(inputs.account),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    m_countdown.setInterval(TickMs);
    m_clockTimer.setInterval(TickMs);
    connect(&m_countdown, &QTimer::timeout, this, &LockScreenController::countdownTick);
    connect(&m_clockTimer, &QTimer::timeout, this, &LockScreenController::clockTick);
    clockTick();
}

void LockScreenController::classBegin() {}

// QML calls this after the initial property values are set, so stores and account are in place
// before the timers run.
void LockScreenController::componentComplete()
{
    start();
}

void LockScreenController::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    clockTick();
}

ThemeConfigStore *LockScreenController::theme() const
{
    return m_stores ? m_stores->themeConfig() : nullptr;
}

bool LockScreenController::asksUserName() const
{
    return !m_account || m_account->signInName().isEmpty();
}

void LockScreenController::start()
{
    clockTick();
    m_clockTimer.start();
    m_countdown.start();
    emit asksUserNameChanged();
}

void LockScreenController::countdownTick()
{
    ThemeConfigStore *record = theme();
    if (!record || !record->isLockScreen())
        return;
    // A count of 3 goes to 2, then to 1, and the third tick engages the lock. The count then stays
    // at 1, so a record saved in that state locks on the first tick of the next run.
    if (record->lockScreenTime() > 1) {
        record->setLockScreenTime(record->lockScreenTime() - 1);
        return;
    }
    // The timer keeps running under the lock; without this test every tick would signal and save
    // again.
    if (m_showLockScreen)
        return;
    m_showLockScreen = true;
    emit showLockScreenChanged();
    // Saved as it engages, so closing the program now comes back locked.
    record->setIsDrawer(false);
    record->save();
    qCInfo(lcLock) << "locked";
}

void LockScreenController::clockTick()
{
    // One reading serves all three texts, so they cannot disagree across a change of minute or
    // day.
    const QDateTime now = m_clock();
    m_timeText = FormatTime::formatPattern(now, QStringLiteral("HH:MM"));
    m_secondsText = FormatTime::formatPattern(now, QStringLiteral("SS"));
    // The patterns are FormatTime's own: "mm" is the month here, where QDateTime's format would
    // take it for minutes.
    m_dateText = FormatTime::formatPattern(now, QStringLiteral("mm月dd日，WWW"));
    emit clockChanged();
}

void LockScreenController::uncover()
{
    // The panel opens only over an engaged lock, and a refused unlock leaves it open.
    if (!m_showLockScreen || m_showPanel)
        return;
    m_showPanel = true;
    emit showPanelChanged();
}

// True means only that a check was started; its outcome comes later, through the callbacks below.
bool LockScreenController::unlock(const QString &userName, const QString &password)
{
    if (m_busy || !m_stores)
        return false;
    AccountService *account = m_account;
    if (!account)
        return false;
    // Settled once and captured below, so the success path follows the kind of check that was sent
    // even if the sign-in name has changed meanwhile.
    const bool fullSignIn = asksUserName();
    if (fullSignIn && userName.trimmed().isEmpty()) {
        setErrorText(LockTexts::userNameMissing());
        return false;
    }
    if (password.isEmpty()) {
        setErrorText(LockTexts::passwordMissing());
        return false;
    }
    // Clearing first makes a repeated refusal in the same words a change again, so
    // errorTextChanged fires for it.
    setErrorText(QString());
    setBusy(true);

    QFuture<Envelope> check;
    if (fullSignIn) {
        // The same addresses the login screen would store, so the board's live channel finds its way.
        SystemInfoStore *info = m_stores->systemInfo();
        info->setServer(info->baseApiUrl());
        check = account->login(AccountService::signInForm(info->baseApiUrl(), userName.trimmed(), password));
    } else {
        check = account->confirmPassword(password);
    }
    ServiceFuture::settle(
        check, this,
        [this, fullSignIn] {
            setBusy(false);
            // A sign-in made here starts the session the way the login screen would: the interface
            // is built again for the signed-in operator. Asked for before disarming, which removes
            // this view and may delete the controller with it; the rebuild itself comes later.
            if (fullSignIn)
                emit reloadRequested();
            disarm();
        },
        [this](const ServiceFailure &failure) {
            // Toasts are drawn under the lock, so the panel says it itself.
            qCInfo(lcLock) << "unlock refused";
            setBusy(false);
            setErrorText(refusalText(failure));
            emit refused();
        });
    return true;
}

QString LockScreenController::refusalText(const ServiceFailure &failure)
{
    if (!failure.envelope().message.isEmpty())
        return failure.envelope().message;
    // A missing field reads as undefined rather than as a string and falls through to the fixed
    // text.
    const QJsonValue message = failure.body().value(QStringLiteral("message"));
    if (message.isString() && !message.toString().isEmpty())
        return message.toString();
    return LockTexts::unlockFailed();
}

void LockScreenController::disarm()
{
    m_countdown.stop();
    m_clockTimer.stop();
    qCInfo(lcLock) << "unlocked";
    emit unlocked();
    ThemeConfigStore *record = theme();
    if (!record)
        return;
    // One change for the whole record: the view that owns this controller goes away with it, so
    // nothing of this object is used after it.
    QVariantMap next = record->themeConfig();
    next.insert(QStringLiteral("isLockScreen"), false);
    next.insert(QStringLiteral("lockScreenTime"), DisarmedCountdown);
    next.insert(QStringLiteral("isDrawer"), false);
    record->setThemeConfig(next);
    // Goes through the local pointer, because this object and its members may be gone after the
    // change above.
    record->save();
}

void LockScreenController::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    emit busyChanged();
}

void LockScreenController::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

StoreContainer *LockScreenController::stores() const
{
    return m_stores;
}

void LockScreenController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    // countdownTick() asks for the theme record at every tick, so a new container takes effect
    // without restarting the timers.
    m_stores = stores;
    emit inputsChanged();
}

AccountService *LockScreenController::account() const
{
    return m_account;
}

void LockScreenController::setAccount(AccountService *account)
{
    if (account == m_account)
        return;
    m_account = account;
    emit inputsChanged();
}
