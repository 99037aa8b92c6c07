#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

/// @brief One field of the appearance record: its name, value type and default.
struct ThemeConfigField
{
    QString name;
    QMetaType::Type type; // Bool, Int or QString
    QVariant defaultValue;
};

/**
 * The appearance record's fields in their fixed order. The order is part of the saved form (the
 * record is written field by field in this order) and of the copy the settings drawer offers.
 */
const QList<ThemeConfigField> &themeConfigFields();
