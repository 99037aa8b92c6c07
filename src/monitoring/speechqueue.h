#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

class Speaker;

/**
 * @brief First in, first out: a sentence that comes while another is being said waits for it, so
 * every sentence is heard in full and in order. Without a usable speaker sentences are dropped.
 */
class SpeechQueue : public QObject
{
    Q_OBJECT
  public:
    explicit SpeechQueue(Speaker *speaker, QObject *parent = nullptr);

    void enqueue(const QString &sentence);
    /// Sentences not yet handed to the speaker.
    qsizetype pending() const { return m_waiting.size(); }
    bool isSpeaking() const { return m_speaking; }

  private:
    void speakNext();

    QPointer<Speaker> m_speaker;
    QQueue<QString> m_waiting;
    bool m_speaking = false;
};
