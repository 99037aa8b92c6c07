/*
 * Shortens, splits and flattens texts through stateless functions that leave their argument
 * untouched, so calls can be nested. Both shortening and splitting take their cut points from one
 * helper.
 */
#include "alarmtext.h"

#include <algorithm>

namespace {

/// Where to cut @p text at or before @p at so that no surrogate pair is torn apart.
qsizetype safeCut(const QString &text, qsizetype at)
{
    if (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate())
        return at - 1;
    return at;
}

} // namespace

QString AlarmText::bounded(const QString &text, int max)
{
    if (text.size() <= max)
        return text;
    // The mark comes on top of the limit: 600 characters with max 500 give up to 501.
    return text.left(safeCut(text, max)) + QChar(0x2026);
}

QStringList AlarmText::pieces(const QString &text, int maxPiece)
{
    QStringList out;
    // With a step of 1, safeCut would move a cut inside a surrogate pair back to its start, and
    // the loop below would never advance.
    const qsizetype step = qMax(2, maxPiece);
    qsizetype lineStart = 0;
    // The <= lets an empty text, or the end after a final line break, still yield one empty piece.
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        if (lineEnd == lineStart)
            out << QString();
        for (qsizetype at = lineStart; at < lineEnd;) {
            const qsizetype end = at + step >= lineEnd ? lineEnd : safeCut(text, at + step);
            out << text.mid(at, end - at);
            at = end;
        }
        lineStart = lineEnd + 1;
    }
    return out;
}

QString AlarmText::oneLine(const QString &text)
{
    QString out = text;
    // Must run before the loop, which would turn each CRLF into two spaces.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x0b || u == 0x0c || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return out;
}

QString AlarmText::isolated(const QString &text)
{
    const bool hasControl = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e) ||
               (u >= 0x2066 && u <= 0x2069);
    });
    if (!hasControl)
        return text;
    // FSI ... PDI; the closing PDI also ends whatever the text left open inside the isolate.
    return QChar(0x2068) + text + QChar(0x2069);
}
