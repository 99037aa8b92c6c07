/*
 * Decides which page instances outlive being shown. A host asks cached(), enters what it found or
 * made, and calls leave() once the old page is off screen; the names count at enter() and again in
 * prune(). Instances are held by QPointer, so one deleted elsewhere reads as null.
 */
#include "pagecache.h"

PageCache::PageCache(QObject *parent) : QObject(parent) {}

PageCache::~PageCache()
{
    // Kept pages that are not on screen belong to nobody else.
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it) {
        if (it->instance && it->instance != m_current)
            destroy(it->instance);
    }
}

void PageCache::setNames(const QStringList &names)
{
    if (m_names == names)
        return;
    m_names = names;
    emit namesChanged();
    prune();
}

QObject *PageCache::cached(const QString &key) const
{
    const auto it = m_kept.constFind(key);
    return it == m_kept.cend() ? nullptr : it->instance.data();
}

void PageCache::enter(const QString &key, const QString &name, QObject *instance)
{
    if (instance && m_names.contains(name)) {
        const auto it = m_kept.constFind(key);
        // A replaced instance that is still current is spared; with its entry overwritten it is no
        // longer kept, so leave() destroys it.
        if (it != m_kept.cend() && it->instance && it->instance != instance && it->instance != m_current)
            destroy(it->instance);
        m_kept.insert(key, Entry{name, instance});
        emit keysChanged();
    }
    if (m_current != instance) {
        m_current = instance;
        emit currentChanged();
    }
}

bool PageCache::leave(QObject *instance)
{
    if (!instance)
        return false;
    if (m_current == instance) {
        // Cleared before the deletion, so listeners do not find a current page that is about to
        // go.
        m_current = nullptr;
        emit currentChanged();
    }
    if (isKept(instance))
        return false;
    destroy(instance);
    return true;
}

bool PageCache::isKept(QObject *instance) const
{
    if (!instance)
        return false;
    for (const Entry &entry : m_kept) {
        if (entry.instance == instance)
            return true;
    }
    return false;
}

void PageCache::prune()
{
    bool changed = false;
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (!it->instance || !m_names.contains(it->name)) {
            if (it->instance && it->instance != m_current)
                destroy(it->instance);
            it = m_kept.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        emit keysChanged();
}

void PageCache::destroy(QObject *instance)
{
    // Deletion waits for the event loop, so handlers still running on the instance can finish.
    instance->deleteLater();
}
