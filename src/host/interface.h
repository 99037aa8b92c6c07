#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <functional>
#include <memory>

/// Start-up phases, for measuring the way to the first frame: off unless enabled with
/// QT_LOGGING_RULES="mattress.startup.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
/// Logs a start-up phase with the CLOCK_MONOTONIC time in milliseconds (comparable across processes).
void startupPhase(const char *name);

class QQmlEngine;
class QQmlNetworkAccessManagerFactory;
class QQuickItem;
class QQuickWindow;
class AppContext;
class LocalStore;
class SessionStore;
class CredentialStore;
class ResourceTable;
class Speaker;
class DesktopAttention;
class LoadIncubator;

/**
 * @brief One load of the interface: its own QML engine, the load's AppContext (stores, client,
 * router, notifier...) and the root item placed in the main window.
 *
 * Destroying it tears the whole graph down: requests in flight are aborted, timers stop and the
 * live channel closes. Process-lifetime storages are borrowed and survive.
 */
class Interface : public QObject
{
    Q_OBJECT
  public:
    struct Storages
    {
        LocalStore *local = nullptr;
        SessionStore *session = nullptr;
        CredentialStore *credentials = nullptr;
        /// The process's speech output (made on first use); empty where no speech is wanted.
        std::function<Speaker *()> speaker = {};
        /// Alarms outside the window (taskbar flash, desktop notification); null for none.
        DesktopAttention *attention = nullptr;
        /// A card's figures older than this are shown as old; 0 = never.
        int staleAfterSeconds = 60;
        /// Minutes between spoken reminders of an unacknowledged alarm; 0 = none.
        int remindUnacknowledgedMinutes = 0;
    };

    Interface(QQuickWindow *window, const ResourceTable &table, const Storages &storages,
              QObject *parent = nullptr);
    ~Interface() override;

    /// Builds the engine and the root item; false (with errorString) when the main page fails to load.
    /// @p location is where the first navigation goes (path with query), as a reload keeps the page.
    bool load(const QString &location = QStringLiteral("/"),
              const QString &mainPage = QStringLiteral("app://local/index.qml"));
    /// Takes this load out of service before the next one is built: its requests end, and its views
    /// (with their timers, live channel and speech) are destroyed, leaving the window empty. What is
    /// left (engine, stores) goes with the object, which the host deletes later.
    void retire();
    /// The current route (path and query) of this load, for the next load to return to.
    QString location() const;
    QString errorString() const { return m_error; }

    QQmlEngine *engine() const { return m_engine; }
    AppContext *context() const { return m_context; }
    QQuickItem *root() const { return m_root; }

  signals:
    /// The interface asks to be rebuilt (sign-out, expired session, settings reset).
    void reloadRequested();

  private:
    void start(const QString &location);

    QQuickWindow *m_window;
    const ResourceTable &m_table;
    Storages m_storages;
    QQmlEngine *m_engine = nullptr;
    // The engine owns neither its network factory nor its incubation controller; both must outlive
    // it, and both belong to this load alone.
    std::unique_ptr<QQmlNetworkAccessManagerFactory> m_networkFactory;
    std::unique_ptr<LoadIncubator> m_incubator;
    AppContext *m_context = nullptr;
    QPointer<QQuickItem> m_root;
    QString m_error;
};
