#pragma once

#include <QString>
#include <QStringList>

/**
 * @brief Keeps service texts of any size harmless where they are laid out or spoken.
 *
 * A pushed alarm may carry a message of megabytes; laying that out in a notification or handing it
 * to the speech engine freezes the window and keeps every later alarm waiting.
 */
namespace AlarmText {

/// Characters kept where an alarm is shown in the corner, in the feed or spoken.
inline constexpr int MaxShown = 500;
/// Characters kept of a name or a code laid out on one line (a card's name, room and bed, the
/// feed's lines): many times what such a box shows, and a hostile reply's 16,000-character names
/// would otherwise be laid out whole, holding the window (and every alarm) for seconds.
inline constexpr int MaxField = 100;
/// Longest piece the alarm modal lays out at a time.
inline constexpr int MaxPiece = 1000;

/// @p text cut after @p max characters and marked with "…"; never splits a surrogate pair.
QString bounded(const QString &text, int max = MaxShown);

/// @p text in its lines, each line split into pieces of at most @p maxPiece characters, so a view
/// can lay out only the pieces it shows. Joining the pieces of one line gives the line back.
QStringList pieces(const QString &text, int maxPiece = MaxPiece);

/// @p text with every line break (and line or paragraph separator) turned into a space, for a
/// field laid out on one line, where a second line would push the field's neighbours out of view.
QString oneLine(const QString &text);

/// @p text inside a first-strong isolate when it holds a bidirectional control character, so that an
/// override or embedding left open in a name or message cannot reverse the texts laid out after it.
/// Other texts are returned unchanged.
QString isolated(const QString &text);

/// A service text shown on one line among others: bounded to MaxField, then oneLine and isolated.
inline QString field(const QString &text)
{
    return isolated(oneLine(bounded(text, MaxField)));
}

} // namespace AlarmText
