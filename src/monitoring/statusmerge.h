#pragma once

#include "statusmessage.h"

#include <QJsonObject>

/**
 * @brief Writes one live status message into a card's record.
 *
 * The bed state always follows the message; the connection only when it is a non-empty text; the
 * rates and the motion state only when present and not zero, so a zero never hides the last real
 * reading. No other field of the card is touched.
 */
struct StatusMerge
{
    static void apply(QJsonObject &card, const StatusMessage &message);
};
