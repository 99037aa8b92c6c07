/*
 * Runs the speech engine on its own thread and exchanges queued calls with it. speak() numbers
 * each sentence and posts it to the worker; the engine's state changes come back through
 * toMainThread() as onSpeaking() and finish(). The watchdog calls the same finish(), and whichever
 * comes first ends the sentence. Both sides share the Engine object through a shared_ptr, so it
 * outlives the speaker if the thread is still using it.
 */
#include "texttospeechspeaker.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextToSpeech>
#include <QThread>

Q_LOGGING_CATEGORY(lcSpeech, "mattress.speech")

/// Lives on the speech thread and is only touched there, except `speaker`, which only the main
/// thread reads and writes (the speech thread posts to the main thread and looks it up there).
struct TextToSpeechSpeaker::Engine
{
    QTextToSpeech *tts = nullptr;
    bool started = false;
    quint64 sentence = 0;
    TextToSpeechSpeaker *speaker = nullptr;
};

namespace {
template <typename Engine, typename F> void toMainThread(const std::shared_ptr<Engine> &engine, F f)
{
    // The application object lives on the main thread, so the lambda runs there. The speaker
    // pointer is checked only then, on the thread that also clears it, so no lock is needed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [engine, f] {
            if (engine->speaker)
                f(engine->speaker);
        },
        Qt::QueuedConnection);
}
} // namespace

TextToSpeechSpeaker::TextToSpeechSpeaker(QObject *parent)
    : Speaker(parent), m_thread(new QThread), m_worker(new QObject), m_engine(std::make_shared<Engine>())
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        qCWarning(lcSpeech) << "speech engine did not finish a sentence in time";
        // Set before finish(), so slots of finished() can already read lastTimedOut().
        m_lastTimedOut = true;
        finish(m_sentence);
    });

    m_engine->speaker = this;
    m_thread->setObjectName(QStringLiteral("speech"));
    m_worker->moveToThread(m_thread);
    m_thread->start();
    QObject *worker = m_worker;
    // The worker has moved to the speech thread, so this is queued and runs there. It captures the
    // engine and not the speaker, which may be destroyed while a slow engine is still opening.
    QMetaObject::invokeMethod(m_worker, [worker, engine = m_engine] {
        QString voiceName;
        bool available = false;
        if (QTextToSpeech::availableEngines().isEmpty()) {
            qCInfo(lcSpeech) << "no speech engine; alarms are shown but not spoken";
        } else {
            // Created here so that it belongs to the speech thread; as a child of the worker it is
            // deleted with it.
            engine->tts = new QTextToSpeech(worker);
            if (engine->tts->state() == QTextToSpeech::Error) {
                qCInfo(lcSpeech) << "speech engine failed to start:" << engine->tts->errorString();
            } else {
                const QLocale chinese(QLocale::Chinese, QLocale::China);
                if (engine->tts->availableLocales().contains(chinese)) {
                    engine->tts->setLocale(chinese);
                    available = true;
                } else {
                    const QList<QVoice> voices = engine->tts->availableVoices();
                    const int i = mandarinVoiceIndex(voices);
                    if (i >= 0) {
                        engine->tts->setVoice(voices.at(i));
                        available = true;
                    }
                }
                if (!available)
                    qCInfo(lcSpeech) << "no Chinese voice; alarms are shown but not spoken";
                voiceName = engine->tts->voice().name();
                QObject::connect(
                    engine->tts, &QTextToSpeech::stateChanged, worker, [engine](QTextToSpeech::State s) {
                        const quint64 sentence = engine->sentence;
                        if (s == QTextToSpeech::Speaking) {
                            engine->started = true;
                            toMainThread(engine, [](TextToSpeechSpeaker *speaker) { speaker->onSpeaking(); });
                        } else if (s == QTextToSpeech::Error ||
                                   (s == QTextToSpeech::Ready && engine->started)) {
                            engine->started = false;
                            toMainThread(engine, [sentence](TextToSpeechSpeaker *speaker) {
                                speaker->finish(sentence);
                            });
                        }
                    });
            }
        }
        if (!available) {
            // A null tts is the sign, read by the lambda in speak(), that nothing can be spoken.
            delete engine->tts;
            engine->tts = nullptr;
        }
        toMainThread(engine, [available, voiceName](TextToSpeechSpeaker *speaker) {
            speaker->onEngineReady(available, voiceName);
        });
    });
}

TextToSpeechSpeaker::~TextToSpeechSpeaker()
{
    // Comes first: calls already posted to the main thread then find no speaker and do nothing.
    m_engine->speaker = nullptr;
    // The worker, and the engine object below it, must be deleted on their own thread, so this is
    // posted before the thread is told to quit.
    m_worker->deleteLater();
    m_thread->quit();
    // A stuck speech daemon can hold the thread for ever; the board must still close.
    if (m_thread->wait(2000))
        delete m_thread;
    else
        qCWarning(lcSpeech) << "speech thread did not stop; leaving it behind";
}

int TextToSpeechSpeaker::mandarinVoiceIndex(const QList<QVoice> &voices)
{
    // A name that says Mandarin wins wherever it stands; the first general Chinese voice is kept
    // only as a fallback. For voices named "zh" and "Mandarin" the result is 1, not 0.
    int fallback = -1;
    for (int i = 0; i < voices.size(); ++i) {
        const QString name = voices.at(i).name().toLower();
        const QLocale locale = voices.at(i).locale();
        if (name.contains(QLatin1String("mandarin")) || name.startsWith(QLatin1String("cmn")))
            return i;
        if (fallback < 0 &&
            ((locale.language() == QLocale::Chinese && locale.territory() != QLocale::HongKong) ||
             name == QLatin1String("zh") || name.startsWith(QLatin1String("zh-")) ||
             name.startsWith(QLatin1String("zh_"))))
            fallback = i;
    }
    return fallback;
}

void TextToSpeechSpeaker::onEngineReady(bool available, const QString &voiceName)
{
    m_available = available;
    m_voiceName = voiceName;
    m_ready = true;
    // A sentence handed over before the engine was ready has had no time limit so far; its wait
    // starts now.
    if (m_busy)
        m_watchdog.start(m_startTimeoutMs);
    emit ready();
}

void TextToSpeechSpeaker::speak(const QString &text)
{
    m_busy = true;
    m_lastTimedOut = false;
    // The number tells this sentence's end from late reports about earlier ones.
    const quint64 sentence = ++m_sentence;
    // Counted from when the engine can take the sentence; a slow start is not a stuck sentence.
    if (m_ready)
        m_watchdog.start(m_startTimeoutMs);
    // Queued behind the engine setup posted by the constructor, so tts has its final value by the
    // time this runs.
    QMetaObject::invokeMethod(m_worker, [engine = m_engine, text, sentence] {
        if (!engine->tts) {
            // Reported as finished all the same, so a caller waiting for finished() is not left
            // hanging.
            toMainThread(engine, [sentence](TextToSpeechSpeaker *speaker) { speaker->finish(sentence); });
            return;
        }
        // Both are set before say(), because the state changes it causes are judged and reported
        // by them.
        engine->sentence = sentence;
        engine->started = false;
        engine->tts->say(text);
    });
}

void TextToSpeechSpeaker::onSpeaking()
{
    // Replaces the limit for starting with the longer one for finishing, by default 10 s with 120
    // s.
    if (m_busy)
        m_watchdog.start(m_sentenceTimeoutMs);
}

void TextToSpeechSpeaker::finish(quint64 sentence)
{
    // Drops late and repeated reports: if sentence 4 timed out and 5 is being spoken, a finish(4)
    // must not end 5.
    if (!m_busy || sentence != m_sentence)
        return;
    // Cleared before the signal, since a slot may call speak() straight away, which sets the flag
    // and the watchdog again.
    m_busy = false;
    m_watchdog.stop();
    emit finished();
}
