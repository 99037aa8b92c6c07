#pragma once

#include <QObject>
#include <QQmlIncubationController>
#include <QTimer>

class QWindow;

/**
 * @brief Builds one interface load's asynchronous parts (Loaders, incubated components) in short
 * slices between the window's frames.
 *
 * Each load has its own: an engine detaches its controller when it is destroyed, and the engine of
 * a replaced load is destroyed after the next load has started. A controller shared by the loads
 * (the window's own) would be detached from the new engine at that moment, and everything that load
 * builds asynchronously (dialogs, the settings drawer, the watermark) would never appear.
 */
class LoadIncubator : public QObject, public QQmlIncubationController
{
    Q_OBJECT
  public:
    /// Slices are a third of a frame of @p window's screen (at least 1 ms).
    explicit LoadIncubator(QWindow *window, QObject *parent = nullptr);

    /// Stops building: the load is leaving the window.
    void stop();

  protected:
    void incubatingObjectCountChanged(int count) override;

  private:
    void step();

    QTimer m_step;
    int m_sliceMs = 5;
    bool m_stopped = false;
};
