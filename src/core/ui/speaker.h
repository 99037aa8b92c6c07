#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Something that can say one sentence at a time. The queue waits for finished() before it
 * hands over the next sentence, so a speaker never has to queue anything itself.
 */
class Speaker : public QObject
{
    Q_OBJECT
    // Handed by the views to the controllers that use it, never created by them.
    QML_ANONYMOUS
  public:
    using QObject::QObject;

    /// False when no speech engine or no Chinese voice is there; the sentence is then dropped.
    virtual bool isAvailable() const = 0;
    /// Starts saying @p text; finished() follows once it has been said (or could not be).
    virtual void speak(const QString &text) = 0;

  signals:
    void finished();
};
