#pragma once

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

/**
 * @brief Every message the interface shows the operator: toasts, alerts, confirmation boxes and
 * corner notifications. C++ decides and emits; the kit's hosts draw and answer through resolve().
 *
 * The hosts are built after the first frame, so a message can come before the host that draws it
 * exists. A message nobody listens to yet is held, in order, and sent when a host asks for what
 * was held (showHeld()); nothing said at start-up is lost.
 */
class Notifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    enum Kind
    {
        Success,
        Info,
        Warning,
        Error
    };
    Q_ENUM(Kind)

    using Answer = std::function<void(bool accepted)>;

    // No default constructor on purpose: QML would build its own instance instead of asking create().
    explicit Notifier(QObject *parent) : QObject(parent) {}
    /// The notifier of the interface load that owns @p engine.
    static Notifier *create(QQmlEngine *, QJSEngine *engine);

    Q_INVOKABLE void toast(Kind kind, const QString &message);
    Q_INVOKABLE void success(const QString &message) { toast(Success, message); }
    Q_INVOKABLE void info(const QString &message) { toast(Info, message); }
    Q_INVOKABLE void warning(const QString &message) { toast(Warning, message); }
    Q_INVOKABLE void error(const QString &message) { toast(Error, message); }

    /// A modal box with the single button "确定"; @p answer gets true for that button, false when
    /// the box is closed otherwise.
    int alert(const QString &title, const QString &text, Answer answer = {});
    /// A modal box with a confirm and a cancel button.
    int confirm(const QString &title, const QString &text, const QString &confirmText,
                const QString &cancelText, Answer answer = {});
    /// A corner notification (stacked at the top right) that closes itself after @p durationMs.
    Q_INVOKABLE void notify(Kind kind, const QString &title, const QString &body, int durationMs);

    /// Called by the view that showed box @p id.
    Q_INVOKABLE void resolve(int id, bool accepted);
    /// Called by the notification host when the operator clicks a corner notification.
    Q_INVOKABLE void activateNotification(const QString &title, const QString &body)
    {
        emit notificationActivated(title, body);
    }
    Q_INVOKABLE bool isPending(int id) const { return m_pending.contains(id); }
    /// Sends the held messages that now have a listener, in the order they came; the others stay
    /// held. Each host calls it once it listens.
    Q_INVOKABLE void showHeld();
    int heldCount() const { return int(m_held.size()); }

  signals:
    void toastRequested(Notifier::Kind kind, const QString &message);
    void alertRequested(int id, const QString &title, const QString &text);
    void confirmRequested(int id, const QString &title, const QString &text, const QString &confirmText,
                          const QString &cancelText);
    void notificationRequested(Notifier::Kind kind, const QString &title, const QString &body,
                               int durationMs);
    void dismissed(int id, bool accepted);
    void notificationActivated(const QString &title, const QString &body);

  private:
    struct Held
    {
        QMetaMethod signal;
        std::function<void()> send;
        int boxId = 0; ///< the box it asks for, 0 for a toast or a notification
    };
    /// Sends through @p signal now, or holds the message while nothing listens to it.
    void sendOrHold(const QMetaMethod &signal, std::function<void()> send, int boxId = 0);

    int m_nextId = 1;
    QHash<int, Answer> m_pending;
    QList<Held> m_held;
};
