#include "lockscreencontroller.h"

#include "accountservice.h"
#include "appcontext.h"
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

LockScreenController::LockScreenController(QObject *parent) : LockScreenController(nullptr, parent) {}

LockScreenController::LockScreenController(AppContext *context, QObject *parent)
    : QObject(parent), m_context(context), m_clock([] { return QDateTime::currentDateTime(); })
{
    m_countdown.setInterval(TickMs);
    m_clockTimer.setInterval(TickMs);
    connect(&m_countdown, &QTimer::timeout, this, &LockScreenController::countdownTick);
    connect(&m_clockTimer, &QTimer::timeout, this, &LockScreenController::clockTick);
    clockTick();
}

void LockScreenController::classBegin() {}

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
    return m_context ? m_context->stores()->themeConfig() : nullptr;
}

bool LockScreenController::asksUserName() const
{
    auto *account = m_context ? m_context->account() : nullptr;
    return !account || account->signInName().isEmpty();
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
    if (record->lockScreenTime() > 1) {
        record->setLockScreenTime(record->lockScreenTime() - 1);
        return;
    }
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
    const QDateTime now = m_clock();
    m_timeText = FormatTime::formatPattern(now, QStringLiteral("HH:MM"));
    m_secondsText = FormatTime::formatPattern(now, QStringLiteral("SS"));
    m_dateText = FormatTime::formatPattern(now, QStringLiteral("mm月dd日，WWW"));
    emit clockChanged();
}

void LockScreenController::uncover()
{
    if (!m_showLockScreen || m_showPanel)
        return;
    m_showPanel = true;
    emit showPanelChanged();
}

bool LockScreenController::unlock(const QString &userName, const QString &password)
{
    if (m_busy || !m_context)
        return false;
    auto *account = m_context->account();
    if (!account)
        return false;
    const bool fullSignIn = asksUserName();
    if (fullSignIn && userName.trimmed().isEmpty()) {
        setErrorText(LockTexts::userNameMissing());
        return false;
    }
    if (password.isEmpty()) {
        setErrorText(LockTexts::passwordMissing());
        return false;
    }
    setErrorText(QString());
    setBusy(true);

    QFuture<Envelope> check;
    if (fullSignIn) {
        // The same addresses the login screen would store, so the board's live channel finds its way.
        SystemInfoStore *info = m_context->stores()->systemInfo();
        info->setServer(info->baseApiUrl());
        check = account->login(AccountService::signInForm(info->baseApiUrl(), userName.trimmed(), password));
    } else {
        check = account->confirmPassword(password);
    }
    // The view may go away while the check is under way (a reload, a sign-out elsewhere).
    QPointer<AppContext> context(m_context);
    ServiceFuture::settle(
        check, this,
        [this, context, fullSignIn] {
            setBusy(false);
            // Disarming removes this view and may delete the controller with it: nothing of it is
            // touched afterwards.
            disarm();
            // A sign-in made here starts the session the way the login screen would: the interface
            // is built again for the signed-in operator.
            if (fullSignIn && context)
                context->reload();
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

void LockScreenController::setContext(AppContext *context)
{
    if (context == m_context)
        return;
    m_context = context;
    emit contextChanged();
}
