/*
 * Turns each message into a closure that emits its signal, and runs it at once or keeps it in
 * m_held until something listens. Boxes also get an id, under which their answer callback waits in
 * m_pending. resolve() ends a box by that id, whether it was shown or is still held.
 */
#include "notifier.h"

#include "appcontext.h"

#include <algorithm>

void Notifier::sendOrHold(const QMetaMethod &signal, std::function<void()> send, int boxId)
{
    // Behind held messages of the same kind, a new one waits its turn so the order stays.
    const bool queued =
        std::any_of(m_held.cbegin(), m_held.cend(), [&signal](const Held &h) { return h.signal == signal; });
    // The order is kept per signal: a held alert does not delay a toast that has a listener.
    if (!queued && isSignalConnected(signal)) {
        send();
        return;
    }
    m_held.append({signal, std::move(send), boxId});
}

void Notifier::showHeld()
{
    // The list is emptied first, so a message held again below, or during a send, goes into a
    // fresh list and not the one being walked.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &h : held) {
        if (isSignalConnected(h.signal))
            h.send();
        else
            m_held.append(h);
    }
}

void Notifier::toast(Kind kind, const QString &message)
{
    sendOrHold(QMetaMethod::fromSignal(&Notifier::toastRequested),
               [this, kind, message] { emit toastRequested(kind, message); });
}

int Notifier::alert(const QString &title, const QString &text, Answer answer)
{
    const int id = m_nextId++;
    // Stored before sending, because a directly connected listener may call resolve() during the
    // emit. The answer can then run before alert() has returned the id.
    m_pending.insert(id, std::move(answer));
    sendOrHold(
        QMetaMethod::fromSignal(&Notifier::alertRequested),
        [this, id, title, text] { emit alertRequested(id, title, text); }, id);
    return id;
}

int Notifier::confirm(const QString &title, const QString &text, const QString &confirmText,
                      const QString &cancelText, Answer answer)
{
    const int id = m_nextId++;
    m_pending.insert(id, std::move(answer));
    sendOrHold(
        QMetaMethod::fromSignal(&Notifier::confirmRequested),
        [=, this] { emit confirmRequested(id, title, text, confirmText, cancelText); }, id);
    return id;
}

void Notifier::notify(Kind kind, const QString &title, const QString &body, int durationMs)
{
    sendOrHold(QMetaMethod::fromSignal(&Notifier::notificationRequested),
               [=, this] { emit notificationRequested(kind, title, body, durationMs); });
}

void Notifier::resolve(int id, bool accepted)
{
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    // Taken out before it is called, so a second resolve() for this id finds nothing and the
    // answer runs at most once. The answer may itself open another box, which changes m_pending.
    Answer answer = std::move(it.value());
    m_pending.erase(it);
    // Answered before any host showed it: it is not shown afterwards.
    m_held.removeIf([id](const Held &h) { return h.boxId == id; });
    emit dismissed(id, accepted);
    if (answer)
        answer(accepted);
}

Notifier *Notifier::create(QQmlEngine *, QJSEngine *engine)
{
    return AppContext::handOut(engine, &AppContext::notifier);
}
