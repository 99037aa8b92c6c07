#pragma once

#include "loadbuilder.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <memory>

/// Start-up phases, for measuring the way to the first frame: off unless enabled with
/// QT_LOGGING_RULES="mattress.startup.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
/// Logs a start-up phase with the CLOCK_MONOTONIC time in milliseconds (comparable across processes).
void startupPhase(const char *name);

class QQmlComponent;
class QQmlEngine;
class QQmlNetworkAccessManagerFactory;
class QQuickItem;
class QQuickWindow;
class AppContext;
class CredentialStore;
class ResourceTable;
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
    /// What every load borrows from the process (see LoadBuilder).
    using Storages = LoadInputs;

    Interface(QQuickWindow *window, const ResourceTable &table, const Storages &storages,
              QObject *parent = nullptr);
    ~Interface() override;

    /// Builds the engine and the root item; false (with errorString) when the main page fails to load.
    /// @p location is where the first navigation goes (path with query), as a reload keeps the page.
    /// While the remembered sign-in is still being read, the engine is made and the page compiled,
    /// and the rest is built once the read is over: load() returns true at once and loaded() tells
    /// the outcome. Otherwise everything is built within the call, which emits loaded() too.
    bool load(const QString &location = QStringLiteral("/"),
              const QString &mainPage = QStringLiteral("app://local/index.qml"));
    /// Whether the load is complete: its stores, root item and first navigation in place.
    bool isReady() const { return m_ready; }
    /// Whether the load is being built right now (the caller is somewhere inside it).
    bool isBuilding() const { return m_building; }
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
    /// The load is complete (@p ok) or failed to build, within load() or once the read it waited for
    /// is over; never for a load retired before then.
    void loaded(bool ok);

  private:
    /// Everything that needs the stores: the load's parts, the root item, the first navigation.
    bool build(const QString &mainPage);

    QQuickWindow *m_window;
    const ResourceTable &m_table;
    Storages m_storages;
    QQmlEngine *m_engine = nullptr;
    // The engine owns neither its network factory nor its incubation controller; both must outlive
    // it, and both belong to this load alone.
    std::unique_ptr<QQmlNetworkAccessManagerFactory> m_networkFactory;
    std::unique_ptr<LoadIncubator> m_incubator;
    /// The main page, compiled before the stores exist and created once they do.
    std::unique_ptr<QQmlComponent> m_component;
    QMetaObject::Connection m_waitingForCredentials;
    AppContext *m_context = nullptr;
    QPointer<QQuickItem> m_root;
    QString m_location;
    QString m_error;
    bool m_building = false;
    bool m_ready = false;
};
