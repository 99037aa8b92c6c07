#pragma once

#include <QObject>
#include <QTimer>

/**
 * @brief State of the navigation progress bar: it creeps forward while a navigation runs, then fills
 * up and fades out. The kit draws it (2 px, primary colour); this only holds the numbers.
 */
class NavigationProgress : public QObject
{
    Q_OBJECT
  public:
    static constexpr double Minimum = 0.08;
    static constexpr int TrickleMs = 200;
    /// Time the bar stays full before it is hidden (fill animation plus fade-out).
    static constexpr int FinishMs = 400;

    explicit NavigationProgress(QObject *parent = nullptr);

    double value() const { return m_value; }
    bool isVisible() const { return m_visible; }
    bool isStarted() const { return m_started; }

    /// Shows the bar at its minimum and lets it creep; a running bar is left as it is.
    void start();
    /// Fills the bar and hides it shortly after; nothing when it was not started.
    void done();

  signals:
    void changed();

  private:
    void trickle();
    void set(double value);

    QTimer m_trickle;
    QTimer m_hide;
    double m_value = 0;
    bool m_visible = false;
    bool m_started = false;
};
