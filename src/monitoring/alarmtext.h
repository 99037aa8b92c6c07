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
/// Longest piece the alarm modal lays out at a time.
inline constexpr int MaxPiece = 1000;

/// @p text cut after @p max characters and marked with "…"; never splits a surrogate pair.
QString bounded(const QString &text, int max = MaxShown);

/// @p text in its lines, each line split into pieces of at most @p maxPiece characters, so a view
/// can lay out only the pieces it shows. Joining the pieces of one line gives the line back.
QStringList pieces(const QString &text, int maxPiece = MaxPiece);

} // namespace AlarmText
