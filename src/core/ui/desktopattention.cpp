/*
 * Draws the operator back to a window that is not active, by flashing its taskbar entry and by
 * sending a notification over the session bus. alarm() does both for one alarm, while setPending()
 * and the window's activeChanged signal repeat the flash as long as alarms wait. The service
 * answers later with an id, under which the sentence is remembered in m_sentences. A click or a
 * close arrives as a bus signal carrying that id, and a click raises the window and hands the
 * sentence to activated().
 */
#include "desktopattention.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QWindow>

#ifdef MATTRESS_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

Q_LOGGING_CATEGORY(lcAttention, "mattress.attention")

namespace {
constexpr auto Service = "org.freedesktop.Notifications";
constexpr auto Path = "/org/freedesktop/Notifications";
constexpr auto Interface = "org.freedesktop.Notifications";
// Kept only while the desktop shows them; a flood must not grow this without end.
constexpr int MaxRemembered = 200;
} // namespace

DesktopAttention::DesktopAttention(QObject *parent) : QObject(parent)
{
#ifdef MATTRESS_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // SLOT() is a string resolved at run time: renaming either slot or changing its parameter
    // types still compiles, but the signal no longer arrives.
    bus.connect(QString::fromLatin1(Service), QString::fromLatin1(Path), QString::fromLatin1(Interface),
                QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(QString::fromLatin1(Service), QString::fromLatin1(Path), QString::fromLatin1(Interface),
                QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
    // Services that read markup in bodies are told plain text by escaping it; others show it as is.
    QDBusMessage capabilities =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                       QString::fromLatin1(Interface), QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(capabilities), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        // On an error m_markup keeps its starting value of true. An alarm sent before this reply
        // is therefore escaped as well.
        if (!reply.isError())
            m_markup = reply.value().contains(QStringLiteral("body-markup"));
    });
#endif
}

DesktopAttention::~DesktopAttention() = default;

QString DesktopAttention::bounded(const QString &text, int max)
{
    if (text.size() <= max)
        return text;
    // One place is kept for the "…": with max 200, a text of 250 units becomes its first 199 plus
    // "…". If the last unit kept is the first half of a surrogate pair, it goes too, and the
    // result is 199 units long.
    qsizetype cut = max - 1;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

void DesktopAttention::setWindow(QWindow *window)
{
    // Without this the previous window would go on triggering the flash after it has been
    // replaced.
    if (m_activeWatch)
        disconnect(m_activeWatch);
    m_window = window;
    if (window) {
        // activeChanged also fires when the window becomes active, so the state is checked again
        // here. m_window is a QPointer and turns null when the window is destroyed.
        m_activeWatch = connect(window, &QWindow::activeChanged, this, [this] {
            if (m_pending && m_window && !m_window->isActive())
                askForAttention();
        });
    }
}

void DesktopAttention::setPending(bool pending)
{
    // Only a change acts. Further alarms while one already waits cause no new flash here; alarm()
    // asks for each of them itself.
    if (pending == m_pending)
        return;
    m_pending = pending;
    if (pending && m_window && !m_window->isActive())
        askForAttention();
}

void DesktopAttention::askForAttention()
{
    // 0 means no time limit: the entry flashes until the window becomes active. m_window is not
    // checked here, so callers must do it first.
    m_window->alert(0);
    emit attentionRequested();
}

void DesktopAttention::alarm(const QString &title, const QString &sentence)
{
    if (!m_window || m_window->isActive())
        return;
    askForAttention();
#ifdef MATTRESS_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Cut first and escaped afterwards, so the cut cannot fall inside an entity such as "&amp;".
    // The escaped body may therefore be longer than MaxBody.
    const QString shownBody = bounded(sentence, MaxBody);
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                       QString::fromLatin1(Interface), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2))); // critical: stays until seen
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    hints.insert(QStringLiteral("desktop-entry"), QCoreApplication::organizationDomain());
    // Service texts are plain text; a notification service that reads markup must not interpret them.
    const QString body = m_markup ? shownBody.toHtmlEscaped() : shownBody;
    call << QCoreApplication::applicationName() << uint(0) << QStringLiteral("dialog-warning")
         << bounded(title, MaxTitle) << body << QStringList{QStringLiteral("default"), QStringLiteral("查看")}
         << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The reply comes after alarm() has returned, so the sentence is captured by value. It is the
    // cut but unescaped text, which activated() later reports.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, shownBody](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            // No notification service on this desktop: the in-window announcement stands alone.
            if (!m_serviceMissing)
                qCInfo(lcAttention) << "no desktop notifications:" << reply.error().name();
            // Logs once per outage: the flag is cleared by the next notification that succeeds, so
            // a later failure is logged again.
            m_serviceMissing = true;
            return;
        }
        m_serviceMissing = false;
        // Makes room first, so the hash never exceeds MaxRemembered. A click on a notification
        // whose entry was dropped is ignored by onActionInvoked().
        if (m_sentences.size() >= MaxRemembered)
            m_sentences.erase(m_sentences.begin());
        m_sentences.insert(reply.value(), shownBody);
        emit notified(reply.value());
    });
#else
    Q_UNUSED(title)
    Q_UNUSED(sentence)
#endif
}

void DesktopAttention::onActionInvoked(uint id, const QString &action)
{
    const auto it = m_sentences.constFind(id);
    if (it == m_sentences.constEnd())
        return;      // another program's notification
    Q_UNUSED(action) // the body click and our one button mean the same
    const QString sentence = *it;
    raiseWindow();
    emit activated(sentence);
}

void DesktopAttention::onNotificationClosed(uint id, uint)
{
    // The signal also comes for notifications of other programs; their ids are not in the hash and
    // removing them does nothing.
    m_sentences.remove(id);
}

void DesktopAttention::raiseWindow()
{
    if (!m_window)
        return;
    // Only a minimised or hidden window is shown anew; showNormal() on a maximised or full-screen
    // one would take that state away.
    if (m_window->visibility() == QWindow::Minimized || m_window->visibility() == QWindow::Hidden)
        m_window->showNormal();
    m_window->raise();
    m_window->requestActivate();
}
