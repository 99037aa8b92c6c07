#pragma once

// A speaker for tests that hear alarms without a speech engine: it says nothing, keeps every
// sentence it was given, and finishes each at once unless told to hold it.

#include "speaker.h"

#include <QStringList>

class SilentSpeaker : public Speaker
{
  public:
    /// Every sentence given, in order.
    QStringList said;
    /// Keeps every sentence "being said" until the test calls finishCurrent().
    bool hold = false;

    bool isAvailable() const override { return true; }
    void speak(const QString &text) override
    {
        said << text;
        if (!hold)
            emit finished();
    }
    void finishCurrent() { emit finished(); }
};
