#pragma once

#include "interface.h"

#include <QObject>
#include <memory>

class QQuickWindow;
class ResourceTable;

/// Application identity compiled into the executable.
namespace Identity {
inline const QString ProductName = QStringLiteral("客户管理");
inline const QString Version = QStringLiteral(MATTRESS_VERSION);
inline const QString Identifier = QStringLiteral(MATTRESS_APP_IDENTIFIER);
} // namespace Identity

/**
 * @brief The process-lifetime part of the client: the main window, the storages and the current
 * interface load, which it rebuilds in the same window on request.
 */
class Host : public QObject
{
    Q_OBJECT
  public:
    Host(const ResourceTable &table, const Interface::Storages &storages, QObject *parent = nullptr);
    ~Host() override;

    QQuickWindow *window() const { return m_window.get(); }
    Interface *interface() const { return m_interface; }

    /// Creates the window (800 × 600, captioned, with the icon) and loads the first interface; the
    /// window shows once that load is complete. @p location is the first navigation of the run (path
    /// with query). False when the load failed at once; a load that waits for the remembered sign-in
    /// completes later, and started() tells how it went either way.
    bool start(const QString &location = QStringLiteral("/"));
    /// Tears the current interface down and builds a new one in the same window. Asked while a load
    /// is being built, it follows that load instead of tearing it down half-built; a load still
    /// waiting for the remembered sign-in is replaced, and the new one waits for the same read.
    bool reload();
    /// A reload on the next turn of the event loop; requests made before it runs coalesce into it.
    void requestReload();

  signals:
    /// The first load of the run is complete (@p ok), or failed to build.
    void started(bool ok);
    /// A load, the first one included, is complete or failed to build.
    void reloaded();

  private:
    bool loadInterface();
    void interfaceLoaded(Interface *load, bool ok);

    const ResourceTable &m_table;
    Interface::Storages m_storages;
    std::unique_ptr<QQuickWindow> m_window;
    Interface *m_interface = nullptr;
    QString m_firstLocation = QStringLiteral("/");
    bool m_loading = false;
    bool m_reloadQueued = false;
    bool m_started = false;
};
