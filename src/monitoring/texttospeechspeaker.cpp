#include "texttospeechspeaker.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSpeech, "mattress.speech")

namespace {
// Longest wait for the engine to begin a sentence, and for a sentence to be said.
constexpr int StartTimeoutMs = 10000;
constexpr int SentenceTimeoutMs = 120000;
} // namespace

TextToSpeechSpeaker::TextToSpeechSpeaker(QObject *parent) : Speaker(parent)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        qCWarning(lcSpeech) << "speech engine did not finish a sentence in time";
        finish();
    });
    if (QTextToSpeech::availableEngines().isEmpty()) {
        qCInfo(lcSpeech) << "no speech engine; alarms are shown but not spoken";
        return;
    }
    m_tts = new QTextToSpeech(this);
    if (m_tts->state() == QTextToSpeech::Error) {
        qCInfo(lcSpeech) << "speech engine failed to start:" << m_tts->errorString();
        return;
    }
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    if (m_tts->availableLocales().contains(chinese)) {
        m_tts->setLocale(chinese);
        m_available = true;
    } else {
        const QList<QVoice> voices = m_tts->availableVoices();
        const int i = mandarinVoiceIndex(voices);
        if (i >= 0) {
            m_tts->setVoice(voices.at(i));
            m_available = true;
        }
    }
    if (!m_available)
        qCInfo(lcSpeech) << "no Chinese voice; alarms are shown but not spoken";
    connect(m_tts, &QTextToSpeech::stateChanged, this, &TextToSpeechSpeaker::onState);
}

int TextToSpeechSpeaker::mandarinVoiceIndex(const QList<QVoice> &voices)
{
    int fallback = -1;
    for (int i = 0; i < voices.size(); ++i) {
        const QString name = voices.at(i).name().toLower();
        const QLocale locale = voices.at(i).locale();
        if (name.contains(QLatin1String("mandarin")) || name == QLatin1String("cmn")
            || name.startsWith(QLatin1String("cmn")))
            return i;
        if (fallback < 0
            && ((locale.language() == QLocale::Chinese && locale.territory() != QLocale::HongKong)
                || name == QLatin1String("zh") || name.startsWith(QLatin1String("zh-"))
                || name.startsWith(QLatin1String("zh_"))))
            fallback = i;
    }
    return fallback;
}

QString TextToSpeechSpeaker::voiceName() const
{
    return m_tts ? m_tts->voice().name() : QString();
}

void TextToSpeechSpeaker::speak(const QString &text)
{
    if (!m_available) {
        QMetaObject::invokeMethod(this, &Speaker::finished, Qt::QueuedConnection);
        return;
    }
    m_busy = true;
    m_started = false;
    m_watchdog.start(StartTimeoutMs);
    m_tts->say(text);
}

void TextToSpeechSpeaker::onState(QTextToSpeech::State state)
{
    if (!m_busy)
        return;
    if (state == QTextToSpeech::Speaking) {
        m_started = true;
        m_watchdog.start(SentenceTimeoutMs);
    } else if (state == QTextToSpeech::Error || (state == QTextToSpeech::Ready && m_started)) {
        if (state == QTextToSpeech::Error)
            qCWarning(lcSpeech) << "speech failed:" << m_tts->errorString();
        finish();
    }
}

void TextToSpeechSpeaker::finish()
{
    if (!m_busy)
        return;
    m_busy = false;
    m_watchdog.stop();
    emit finished();
}
