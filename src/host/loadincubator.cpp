/*
 * Drives Qt's incubation from a timer that starts when objects are waiting and ends when none are
 * left; after stop() it never starts again.
 */
#include "loadincubator.h"

#include <QScreen>
#include <QWindow>
#include <algorithm>

LoadIncubator::LoadIncubator(QWindow *window, QObject *parent) : QObject(parent)
{
    const QScreen *screen = window ? window->screen() : nullptr;
    const qreal rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    // At 60 Hz, 5.55 is cut to 5 ms; above 333 Hz the cut would give 0, which the lower bound
    // lifts to 1.
    m_sliceMs = std::max(1, int(1000.0 / rate / 3.0));
    // A timer, not a loop: the window's input and frames run between two slices.
    m_step.setInterval(m_sliceMs);
    connect(&m_step, &QTimer::timeout, this, &LoadIncubator::step);
}

void LoadIncubator::stop()
{
    m_stopped = true;
    m_step.stop();
}

void LoadIncubator::incubatingObjectCountChanged(int count)
{
    if (count > 0 && !m_stopped && !m_step.isActive())
        m_step.start();
}

void LoadIncubator::step()
{
    // engine() is null once the engine has let go of this controller.
    if (!engine() || m_stopped || incubatingObjectCount() == 0) {
        m_step.stop();
        return;
    }
    incubateFor(2 * m_sliceMs);
    if (incubatingObjectCount() == 0)
        m_step.stop();
}
