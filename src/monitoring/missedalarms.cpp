/*
 * Matches pages of recorded alarms against a counted set of known identities and a list of live
 * announcements. Live alarms go in through noteLive(), which numbers them; the first page passed
 * to takeNew() or setBaseline() becomes the baseline. Later pages run through classify(), lose one
 * record per matching live announcement, and what remains is returned and also queued in
 * m_caughtUp, where caughtUpAlready() looks up late pushes. The caller must read liveMark() before
 * it sends a feed request and hand that value in with the reply.
 */
#include "missedalarms.h"

#include <QJsonValue>
#include <algorithm>

namespace {

// Numbers and strings become the same text, so a code sent as 12 in one place and "12" in another
// still matches. 17 significant digits keep distinct doubles distinct; null, missing and other
// types give an empty string.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

} // namespace

QString MissedAlarms::liveKey(const QString &room, const QString &bed, const QString &name,
                              const QString &content)
{
    // A separator no service text holds, so that "1", "23" and "12", "3" stay apart.
    return QStringList{room, bed, name, content}.join(QChar(0x1f));
}

QString MissedAlarms::liveKeyOf(const QJsonObject &record)
{
    return liveKey(
        textOf(record.value(QLatin1String("roomCode"))), textOf(record.value(QLatin1String("bedCode"))),
        textOf(record.value(QLatin1String("customerName"))), textOf(record.value(QLatin1String("content"))));
}

// The "id:" prefix keeps an id apart from the fallback key, which adds the time so that repeats of
// the same alarm at different times stay distinct.
QString MissedAlarms::keyOf(const QJsonObject &record)
{
    const QJsonValue id = record.value(QLatin1String("id"));
    if (id.isString() || id.isDouble())
        return QStringLiteral("id:") + textOf(id);
    return liveKeyOf(record) + QChar(0x1f) + textOf(record.value(QLatin1String("createTime")));
}

QDateTime MissedAlarms::timeOf(const QJsonObject &record)
{
    const QString text = record.value(QLatin1String("createTime")).toString().trimmed();
    if (text.isEmpty())
        return {};
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODateWithMs);
    return t;
}

void MissedAlarms::noteLive(const QString &room, const QString &bed, const QString &name,
                            const QString &content)
{
    // Entries are appended in index order, so the first is the oldest. The index comes from the
    // running count, not the list position, and so stays valid after removals.
    if (m_live.size() >= MaxLive)
        m_live.removeFirst();
    m_live.append(Live{liveKey(room, bed, name, content), m_liveCount++});
}

void MissedAlarms::noteLive(const QJsonObject &customer, const QString &message)
{
    noteLive(textOf(customer.value(QLatin1String("roomCode"))),
             textOf(customer.value(QLatin1String("bedCode"))), textOf(customer.value(QLatin1String("name"))),
             message);
}

bool MissedAlarms::caughtUpAlready(const QJsonObject &customer, const QString &message)
{
    // Expired entries go first, so an old catch-up cannot swallow a later alarm with the same
    // text.
    m_caughtUp.erase(std::remove_if(m_caughtUp.begin(), m_caughtUp.end(),
                                    [](const CaughtUp &c) { return c.until.hasExpired(); }),
                     m_caughtUp.end());
    const QString key = liveKey(textOf(customer.value(QLatin1String("roomCode"))),
                                textOf(customer.value(QLatin1String("bedCode"))),
                                textOf(customer.value(QLatin1String("name"))), message);
    const auto found = std::find_if(m_caughtUp.begin(), m_caughtUp.end(),
                                    [&key](const CaughtUp &c) { return c.key == key; });
    if (found == m_caughtUp.end())
        return false;
    // One entry answers one push: two identical records caught up absorb two pushes, and a third
    // is announced.
    m_caughtUp.erase(found);
    return true;
}

void MissedAlarms::setBaseline(const QJsonArray &newestFirst, quint64 liveMark)
{
    m_hasBaseline = true;
    // know() only adds to the counts and only moves m_newest forward, so both must be reset before
    // a new baseline is read.
    m_known.clear();
    m_newest = {};
    know(newestFirst);
    // The service records an alarm before it pushes it, so what was announced before the request
    // went out is in its reply.
    m_live.erase(std::remove_if(m_live.begin(), m_live.end(),
                                [liveMark](const Live &l) { return l.index < liveMark; }),
                 m_live.end());
}

void MissedAlarms::know(const QJsonArray &newestFirst)
{
    for (const QJsonValue &value : newestFirst) {
        const QJsonObject record = value.toObject();
        ++m_known[keyOf(record)];
        const QDateTime t = timeOf(record);
        if (t.isValid() && (!m_newest.isValid() || t > m_newest))
            m_newest = t;
    }
}

QList<bool> MissedAlarms::classify(const QJsonArray &newestFirst) const
{
    QList<bool> out;
    out.reserve(newestFirst.size());
    QHash<QString, int> seen;
    bool pastKnown = false;
    for (const QJsonValue &value : newestFirst) {
        const QJsonObject record = value.toObject();
        const QString key = keyOf(record);
        // Counts matter for records that share a key: with two known and three on the page, the
        // tests 0 < 2 and 1 < 2 pass and the third record, 2 < 2, goes on to the time check.
        if (seen[key]++ < m_known.value(key)) {
            pastKnown = true;
            out << false;
            continue;
        }
        // With a newest known time of 10:00:05, an unknown record of 10:00:05 is new, while one of
        // 10:00:04 is an older record that moved onto the page.
        const QDateTime t = timeOf(record);
        // Times have whole seconds: one in the baseline's newest second that the baseline does not
        // hold came after it. Where times cannot be read, the order says it: the feed is newest first.
        if (m_newest.isValid() && t.isValid())
            out << (t >= m_newest);
        else
            out << !pastKnown;
    }
    return out;
}

bool MissedAlarms::allNew(const QJsonArray &newestFirst) const
{
    // std::all_of is true for an empty range, so an empty page needs its own answer.
    if (newestFirst.isEmpty())
        return false;
    const QList<bool> flags = classify(newestFirst);
    return std::all_of(flags.begin(), flags.end(), [](bool b) { return b; });
}

QList<QJsonObject> MissedAlarms::takeNew(const QJsonArray &newestFirst, quint64 liveMark)
{
    if (!m_hasBaseline) {
        setBaseline(newestFirst, liveMark);
        return {};
    }
    // Classified before anything below changes m_known, so the whole page is judged against the
    // same baseline.
    const QList<bool> flags = classify(newestFirst);
    QJsonArray fresh;
    QList<QJsonObject> out;
    // Walks the page backwards to return the oldest first.
    for (qsizetype i = newestFirst.size() - 1; i >= 0; --i) {
        if (!flags.at(i))
            continue;
        const QJsonObject record = newestFirst.at(i).toObject();
        // Added even if it was announced live, since the record must be known to the next call
        // either way.
        fresh.append(record);
        // Announced live already (after the channel came back, before this reply): not again.
        const QString live = liveKeyOf(record);
        const auto heard =
            std::find_if(m_live.begin(), m_live.end(), [&live](const Live &l) { return l.key == live; });
        if (heard != m_live.end()) {
            m_live.erase(heard);
            continue;
        }
        out << record;
        m_caughtUp.append(CaughtUp{live, QDeadlineTimer(CaughtUpWindowMs)});
    }
    // Only the new records are counted. Adding the whole page would raise a known record's count
    // from 1 to 2 and hide a later one with the same key.
    know(fresh);
    // With a mark of 5, indexes 0 to 4 are dropped; 5 and later stay, as their records may only
    // appear in a later reply.
    m_live.erase(std::remove_if(m_live.begin(), m_live.end(),
                                [liveMark](const Live &l) { return l.index < liveMark; }),
                 m_live.end());
    return out;
}
