#include "loadingscreen.h"

#include "appcontext.h"

#include <QPointer>
#include <QTimer>

LoadingScreen::LoadingScreen(QObject *parent) : QObject(parent) {}

LoadingScreen *LoadingScreen::create(QQmlEngine *, QJSEngine *engine)
{
    return AppContext::handOut(engine, &AppContext::loading);
}

void LoadingScreen::start()
{
    ++m_layers;
    setFlag(On);
    emit layersChanged();
}

void LoadingScreen::done(int delayMs)
{
    // The view cannot be awaited from here: a zero timer lets the current frame's work finish first,
    // then the delay runs. Timers are children of this object, so they die with the interface load.
    QTimer::singleShot(0, this, [this, delayMs] {
        if (delayMs <= 0)
            finish();
        else
            QTimer::singleShot(delayMs, this, &LoadingScreen::finish);
    });
}

void LoadingScreen::finish()
{
    setFlag(Off);
    if (m_layers == 0)
        return;
    --m_layers;
    emit layersChanged();
}

void LoadingScreen::setFlag(Flag flag)
{
    if (m_flag == flag)
        return;
    m_flag = flag;
    emit flagChanged();
}
