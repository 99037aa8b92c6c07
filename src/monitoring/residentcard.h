#pragma once

#include "customer.h"

#include <QString>

/**
 * @brief What one resident card shows, worked out from the record alone. Values the rules do not
 * know fall into the "any other value" branches; no record is rejected.
 */
struct ResidentCard
{
    QString name;
    QString sexText;    ///< "男" for 0, "女" for anything else
    QString motionText; ///< only while in bed and the state is known
    QString placeText;  ///< room(bed)
    bool inBed = false;
    QString heartText;
    QString breathText;
    QString bandColor;
    QString networkText;
    QString stateText; ///< "设备在线,在床" and the like

    static ResidentCard from(const Customer &customer);
};
