#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <limits>

/// @brief One field of the appearance record: its name, value type and default.
struct ThemeConfigField
{
    QString name;
    QMetaType::Type type; // Bool, Int or QString
    QVariant defaultValue;
    /// For a text field with a fixed set of values: those values (empty: any text).
    QStringList allowed = {};
    /// For a number field: the smallest and largest value it may hold.
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();

    /// Whether @p value (already in the field's type) is one the field may hold.
    bool accepts(const QVariant &value) const;
};

/**
 * The appearance record's fields in their fixed order. The order is part of the saved form (the
 * record is written field by field in this order) and of the copy the settings drawer offers.
 */
const QList<ThemeConfigField> &themeConfigFields();
