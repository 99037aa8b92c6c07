#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

/**
 * @brief State of the full-window nine-square loading screen of one interface load: a stack of
 * layers (the view draws the screen while `layers` > 0) and the three-state loading flag.
 */
class LoadingScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Number of loading layers stacked by start() and not yet removed by done().
    Q_PROPERTY(int layers READ layers NOTIFY layersChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY layersChanged)
    Q_PROPERTY(Flag flag READ flag NOTIFY flagChanged)
  public:
    /// NeverSet: no layer has been started or finished since this interface load began.
    enum Flag
    {
        NeverSet,
        On,
        Off
    };
    Q_ENUM(Flag)

    // Deliberately not default-constructible: Qt 6.4 builds a QML singleton with its default
    // constructor in preference to create(), which would give QML a second, unrelated instance.
    explicit LoadingScreen(QObject *parent);
    /// The loading screen of the interface load that owns @p engine.
    static LoadingScreen *create(QQmlEngine *, QJSEngine *engine);

    int layers() const { return m_layers; }
    bool isVisible() const { return m_layers > 0; }
    Flag flag() const { return m_flag; }

    /// Runs a piece of work after a number of milliseconds; by default a timer owned by this object.
    using Scheduler = std::function<void(int delayMs, std::function<void()> work)>;
    /// Replaces the timers that done() waits on, so a test can decide when each one fires.
    void setScheduler(Scheduler scheduler) { m_schedule = std::move(scheduler); }

    /// Puts a new layer in front of everything and sets the flag on.
    Q_INVOKABLE void start();
    /// After the current frame and a further @p delayMs, sets the flag off and removes the newest layer
    /// (nothing to remove when none is shown).
    Q_INVOKABLE void done(int delayMs = 0);

  signals:
    void layersChanged();
    void flagChanged();

  private:
    void later(int delayMs, std::function<void()> work);
    void finish();
    void setFlag(Flag flag);

    int m_layers = 0;
    Flag m_flag = NeverSet;
    Scheduler m_schedule;
};
