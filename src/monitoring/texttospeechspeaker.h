#pragma once

#include "speaker.h"

#include <QTimer>
#include <QVoice>
#include <memory>

class QThread;

/**
 * @brief Speaks Chinese (zh-CN) through the platform's engine with its default rate, pitch and volume.
 *
 * Engines that offer no zh_CN locale (speech-dispatcher lists its Mandarin voices under "C") get a
 * Mandarin voice chosen by name. Without an engine or a Chinese voice the speaker is unavailable.
 *
 * The engine lives on its own thread: a stuck speech daemon blocks its client library in open and
 * close, and must never freeze the board. A watchdog ends a sentence whose end the engine never
 * reports, so the queue cannot stall either.
 */
class TextToSpeechSpeaker : public Speaker
{
    Q_OBJECT
  public:
    explicit TextToSpeechSpeaker(QObject *parent = nullptr);
    ~TextToSpeechSpeaker() override;

    /// True until the engine has been found missing or without a Chinese voice.
    bool isAvailable() const override { return m_available; }
    void speak(const QString &text) override;

    /// The engine has started (or failed to); voiceName() is known from then on.
    bool isReady() const { return m_ready; }
    QString voiceName() const { return m_voiceName; }
    /// Longest waits for the engine to begin a sentence and to finish it.
    void setTimeouts(int startMs, int sentenceMs)
    {
        m_startTimeoutMs = startMs;
        m_sentenceTimeoutMs = sentenceMs;
    }
    /// The last sentence was given up on because the engine never reported its end.
    bool lastTimedOut() const { return m_lastTimedOut; }

    /// The Mandarin voice among @p voices by name, or -1.
    static int mandarinVoiceIndex(const QList<QVoice> &voices);

  signals:
    void ready();

  private:
    void onEngineReady(bool available, const QString &voiceName);
    void onSpeaking();
    void finish(quint64 sentence);

    struct Engine;
    QThread *m_thread;
    QObject *m_worker;
    std::shared_ptr<Engine> m_engine;
    QTimer m_watchdog;
    quint64 m_sentence = 0;
    bool m_available = true;
    bool m_ready = false;
    bool m_busy = false;
    bool m_lastTimedOut = false;
    QString m_voiceName;
    int m_startTimeoutMs = 10000;
    int m_sentenceTimeoutMs = 120000;
};
