#include "alarmtext.h"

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
    return text.left(safeCut(text, max)) + QChar(0x2026);
}

QStringList AlarmText::pieces(const QString &text, int maxPiece)
{
    QStringList out;
    const qsizetype step = qMax(2, maxPiece);
    qsizetype lineStart = 0;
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
