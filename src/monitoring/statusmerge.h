#pragma once

#include "statusmessage.h"

#include <QJsonObject>

/**
 * @brief Writes one live status message into a card's record.
 *
 * The bed state always follows the message; the connection only when it is a non-empty text; the
 * rates and the motion state only when present and not zero, so a zero never hides the last real
 * reading. No other field of the card is touched, and a value equal to the one held is not written
 * again, so a message that changes nothing leaves the record's storage alone.
 */
struct StatusMerge
{
    struct Outcome
    {
        bool changed = false; ///< the record now differs from before
        bool figures = false; ///< a heart or breathing rate was taken (its age starts again)
    };
    static Outcome apply(QJsonObject &card, const StatusMessage &message);
};
