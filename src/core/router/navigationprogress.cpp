/*
 * Drives the bar's value with two timers: one repeats and creeps the value upward between start()
 * and done(), the other fires once to hide and zero it after filling.
 */
#include "navigationprogress.h"

#include <algorithm>

NavigationProgress::NavigationProgress(QObject *parent) : QObject(parent)
{
    m_trickle.setInterval(TrickleMs);
    connect(&m_trickle, &QTimer::timeout, this, &NavigationProgress::trickle);
    m_hide.setSingleShot(true);
    m_hide.setInterval(FinishMs);
    connect(&m_hide, &QTimer::timeout, this, [this] {
        m_visible = false;
        m_value = 0;
        emit changed();
    });
}

void NavigationProgress::start()
{
    if (m_started)
        return;
    m_started = true;
    // A start within 400 ms of done() finds the hide still pending; left running, it would blank
    // the new run's bar.
    m_hide.stop();
    m_visible = true;
    set(Minimum);
    m_trickle.start();
}

void NavigationProgress::done()
{
    if (!m_started)
        return;
    m_started = false;
    m_trickle.stop();
    set(1.0);
    m_hide.start();
}

void NavigationProgress::trickle()
{
    // Large steps at first, ever smaller ones as the bar fills; it never completes on its own.
    double step = 0;
    // From 0.08 the value goes 0.18, 0.28, 0.32.
    if (m_value < 0.2)
        step = 0.1;
    else if (m_value < 0.5)
        step = 0.04;
    else if (m_value < 0.8)
        step = 0.02;
    else if (m_value < 0.99)
        step = 0.005;
    set(std::min(m_value + step, 0.994));
}

void NavigationProgress::set(double value)
{
    m_value = std::clamp(value, 0.0, 1.0);
    emit changed();
}
