#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Reaches the operator outside the main window when an alarm comes while the window is not
 * the active one (minimised, behind another window, on another desktop).
 *
 * The window's taskbar entry is asked to flash until the operator comes back, and a desktop
 * notification carries the same title and sentence as the corner notification (freedesktop
 * notifications on the session bus). Clicking it raises the window and reports the sentence, so the
 * board can open its alarm modal. Without a notification service this does nothing and says nothing:
 * the in-window announcement is the one that always happens.
 *
 * It lives for the whole run, so a click on a notification from before a reload still reaches the
 * board that is shown now.
 */
class DesktopAttention : public QObject
{
    Q_OBJECT
    // Handed by the views to the controllers that use it, never created by them.
    QML_ANONYMOUS
  public:
    /// Longest title and sentence handed to the desktop; longer service texts are cut with "…".
    static constexpr int MaxTitle = 200;
    static constexpr int MaxBody = 500;

    explicit DesktopAttention(QObject *parent = nullptr);
    ~DesktopAttention() override;

    void setWindow(QWindow *window);
    QWindow *window() const { return m_window; }

    /// Announces one alarm outside the window; nothing while the window is the active one.
    void alarm(const QString &title, const QString &sentence);
    /// Alarms wait for an acknowledgement: whenever the window stops being the active one, its
    /// taskbar entry asks for attention again, until none waits.
    void setPending(bool pending);

    /// @p text cut to @p max characters (the last one "…"); never splits a surrogate pair.
    static QString bounded(const QString &text, int max);

  signals:
    /// The operator clicked the desktop notification of @p sentence (the window has been raised).
    void activated(const QString &sentence);
    /// A notification was handed to the desktop (tests, logs).
    void notified(uint id);
    /// The taskbar entry was asked to flash (tests, logs).
    void attentionRequested();

  private slots:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

  private:
    void raiseWindow();
    /// The taskbar entry flashes until the operator comes back to the window.
    void askForAttention();

    QPointer<QWindow> m_window;
    QHash<uint, QString> m_sentences; ///< shown notifications by their desktop id
    bool m_markup = true;             ///< the service reads markup in bodies: escape service text
    bool m_serviceMissing = false;
    bool m_pending = false;
    QMetaObject::Connection m_activeWatch;
};
