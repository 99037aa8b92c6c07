/*
 * Reads colour texts, mixes colours towards white or black and measures contrast. The QColor
 * functions work on fractional channels and limit the level to 0 to 1. The hex functions split the
 * text into three integers, round each result down and format it again, giving no value for any
 * other form.
 */
#include "colormix.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

std::optional<std::array<int, 3>> hexChannels(const QString &hex)
{
    static const QRegularExpression form(QStringLiteral("^#?([0-9a-fA-F]{6})$"));
    const QRegularExpressionMatch match = form.match(hex.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(1);
    std::array<int, 3> channels{};
    // For 1a2b3c the pairs at 0, 2 and 4 give 26, 43 and 60. The pattern has already ensured hex
    // digits, so the conversion cannot fail.
    for (int i = 0; i < 3; ++i)
        channels[i] = digits.mid(i * 2, 2).toInt(nullptr, 16);
    return channels;
}

QString hexText(const std::array<int, 3> &channels)
{
    QString text = QStringLiteral("#");
    // The hex functions do not limit their level, so a channel may leave 0 to 255; clamping keeps
    // it at two digits. 10 is padded to 0a.
    for (int channel : channels)
        text += QStringLiteral("%1").arg(std::clamp(channel, 0, 255), 2, 16, QLatin1Char('0'));
    return text;
}

double clampUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

QColor ColorMix::parse(const QString &text)
{
    // Alpha is optional under either name, so rgb with four values and rgba with three are
    // accepted too.
    static const QRegularExpression functional(QStringLiteral(
        R"(^\s*rgba?\(\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*(?:,\s*([\d.]+%?)\s*)?\)\s*$)"));
    const QRegularExpressionMatch match = functional.match(text);
    if (match.hasMatch()) {
        const double red = match.captured(1).toDouble();
        const double green = match.captured(2).toDouble();
        const double blue = match.captured(3).toDouble();
        double alpha = 1.0;
        if (match.hasCaptured(4) && !match.captured(4).isEmpty()) {
            QString a = match.captured(4);
            // 50% and 0.5 both give an alpha of 0.5.
            alpha = a.endsWith(QLatin1Char('%')) ? a.chopped(1).toDouble() / 100.0 : a.toDouble();
        }
        return QColor::fromRgbF(float(clampUnit(red / 255.0)), float(clampUnit(green / 255.0)),
                                float(clampUnit(blue / 255.0)), float(clampUnit(alpha)));
    }
    // Hex forms and names are left to QColor, which yields an invalid colour for a text it does
    // not know.
    return QColor(text.trimmed());
}

QColor ColorMix::towardsWhite(const QColor &colour, double level)
{
    const double l = clampUnit(level);
    const QColor rgb = colour.toRgb();
    // Adds a share of the distance to 1: channel 0.2 at level 0.5 becomes 0.2 + 0.8 * 0.5 = 0.6.
    // Alpha is not mixed.
    auto mix = [l](float c) { return float(c + (1.0 - c) * l); };
    return QColor::fromRgbF(mix(rgb.redF()), mix(rgb.greenF()), mix(rgb.blueF()), rgb.alphaF());
}

QColor ColorMix::towardsBlack(const QColor &colour, double level)
{
    const double l = clampUnit(level);
    const QColor rgb = colour.toRgb();
    // Scales towards 0: channel 0.2 at level 0.5 becomes 0.1.
    auto mix = [l](float c) { return float(c * (1.0 - l)); };
    return QColor::fromRgbF(mix(rgb.redF()), mix(rgb.greenF()), mix(rgb.blueF()), rgb.alphaF());
}

std::optional<QString> ColorMix::lightenHex(const QString &hex, double level)
{
    auto channels = hexChannels(hex);
    if (!channels)
        return std::nullopt;
    // Channel 100 at level 0.3 gives 155 * 0.3 + 100 = 146.5, stored as 146.
    for (int &c : *channels)
        c = int(std::floor((255 - c) * level + c));
    return hexText(*channels);
}

std::optional<QString> ColorMix::darkenHex(const QString &hex, double level)
{
    auto channels = hexChannels(hex);
    if (!channels)
        return std::nullopt;
    // Channel 101 at level 0.5 gives 50.5, stored as 50.
    for (int &c : *channels)
        c = int(std::floor(c * (1.0 - level)));
    return hexText(*channels);
}

double ColorMix::contrastRatio(const QColor &a, const QColor &b)
{
    // Relative luminance: the sRGB curve is undone for each channel before weighting. The weights
    // add up to 1, so white gives 1 and black 0; alpha is ignored.
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger value on top makes the argument order irrelevant. White on black gives
    // 1.05 / 0.05 = 21, equal colours give 1, and the added 0.05 keeps the divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
