/*
 * Lets one sentence out at a time: enqueue() starts an idle speaker, and each finished() signal
 * sends the next.
 */
#include "speechqueue.h"

#include "speaker.h"

SpeechQueue::SpeechQueue(Speaker *speaker, QObject *parent) : QObject(parent), m_speaker(speaker)
{
    if (m_speaker) {
        connect(m_speaker, &Speaker::finished, this, [this] {
            m_speaking = false;
            speakNext();
        });
    }
}

void SpeechQueue::enqueue(const QString &sentence)
{
    if (!m_speaker || !m_speaker->isAvailable())
        return;
    m_waiting.enqueue(sentence);
    if (!m_speaking)
        speakNext();
}

void SpeechQueue::speakNext()
{
    if (m_speaking || m_waiting.isEmpty() || !m_speaker)
        return;
    // Set before speak(), so a finished() emitted inside that call is not overwritten.
    m_speaking = true;
    m_speaker->speak(m_waiting.dequeue());
}
