#pragma once

#include "speaker.h"

#include <QTextToSpeech>
#include <QTimer>

/**
 * @brief Speaks Chinese (zh-CN) through the platform's engine with its default rate, pitch and volume.
 *
 * Engines that offer no zh_CN locale (speech-dispatcher lists its Mandarin voices under "C") get a
 * Mandarin voice chosen by name. Without an engine or a Chinese voice the speaker is unavailable.
 * A watchdog ends a sentence whose end the engine never reports, so the queue cannot stall.
 */
class TextToSpeechSpeaker : public Speaker
{
    Q_OBJECT
public:
    explicit TextToSpeechSpeaker(QObject *parent = nullptr);

    bool isAvailable() const override { return m_available; }
    void speak(const QString &text) override;

    QString voiceName() const;

    /// The Mandarin voice among @p voices by name, or -1.
    static int mandarinVoiceIndex(const QList<QVoice> &voices);

private:
    void onState(QTextToSpeech::State state);
    void finish();

    QTextToSpeech *m_tts = nullptr;
    QTimer m_watchdog;
    bool m_available = false;
    bool m_busy = false;
    bool m_started = false;
};
