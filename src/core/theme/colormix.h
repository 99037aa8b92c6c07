#pragma once

#include <QColor>
#include <QString>
#include <optional>

/// Colour arithmetic of the appearance settings.
namespace ColorMix {

/// Reads "#rgb", "#rrggbb", "#aarrggbb", "rgb(r, g, b)", "rgba(r, g, b, a)" and colour names.
QColor parse(const QString &text);

/// @p colour moved @p level (0 to 1) of the way towards white, channels kept unrounded.
QColor towardsWhite(const QColor &colour, double level);
/// @p colour moved @p level (0 to 1) of the way towards black, channels kept unrounded.
QColor towardsBlack(const QColor &colour, double level);

/// The contrast ratio of two opaque colours as readability guidelines define it: 1 (none) to 21.
double contrastRatio(const QColor &a, const QColor &b);

/**
 * The settings drawer's rounded forms on "#rrggbb" texts (the "#" optional, any case): each channel
 * becomes floor((255 - c) * level + c) for lighten and floor(c * (1 - level)) for darken. The result
 * is "#" with six lower-case hex digits; a text in any other form gives no colour.
 */
std::optional<QString> lightenHex(const QString &hex, double level);
std::optional<QString> darkenHex(const QString &hex, double level);

} // namespace ColorMix
