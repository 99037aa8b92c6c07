#include "notifier.h"

#include "appcontext.h"

int Notifier::alert(const QString &title, const QString &text, Answer answer)
{
    const int id = m_nextId++;
    m_pending.insert(id, std::move(answer));
    emit alertRequested(id, title, text);
    return id;
}

int Notifier::confirm(const QString &title, const QString &text, const QString &confirmText,
                      const QString &cancelText, Answer answer)
{
    const int id = m_nextId++;
    m_pending.insert(id, std::move(answer));
    emit confirmRequested(id, title, text, confirmText, cancelText);
    return id;
}

void Notifier::notify(Kind kind, const QString &title, const QString &body, int durationMs)
{
    emit notificationRequested(kind, title, body, durationMs);
}

void Notifier::resolve(int id, bool accepted)
{
    const auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Answer answer = std::move(it.value());
    m_pending.erase(it);
    emit dismissed(id, accepted);
    if (answer)
        answer(accepted);
}

Notifier *Notifier::create(QQmlEngine *, QJSEngine *engine)
{
    return AppContext::handOut(engine, &AppContext::notifier);
}
