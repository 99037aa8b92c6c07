/*
 * Reads loosely typed JSON fields of a resident record and compares ids that may arrive as numbers
 * or as text. displayText() is the common conversion: the header's text readers and idText() go
 * through it, and idKey() uses it for numeric ids. sameId() builds two keys and leaves the
 * decision to IdKey's equality.
 */
#include "customer.h"

#include <QLocale>
#include <QVariant>
#include <cmath>

std::optional<int> Customer::bedAlarmStatus() const
{
    const QJsonValue v = m_json.value(QLatin1String("bedAlarmStatus"));
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Rejects fractions such as 2.5, and the size limit keeps the cast below within int range.
    if (d != std::floor(d) || std::abs(d) > 1e9)
        return std::nullopt;
    return static_cast<int>(d);
}

QString Customer::displayText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        // Integers keep every digit (long service keys); other numbers read as the shortest exact form.
        const QVariant v = value.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        const double d = value.toDouble();
        // Prints a whole double in plain digits, where the 'g' format below could switch to an
        // exponent.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return {};
}

QString Customer::idText(const QJsonValue &id)
{
    return displayText(id);
}

Customer::IdKey Customer::idKey(const QJsonValue &id)
{
    IdKey key;
    if (id.isDouble()) {
        key.text = idText(id);
        key.isNumber = true;
        key.hasNumeric = true;
        key.numeric = id.toDouble();
    } else if (id.isString()) {
        key.text = id.toString();
        const QString t = key.text.trimmed();
        if (!t.isEmpty()) {
            bool ok = false;
            const qlonglong asInt = t.toLongLong(&ok);
            if (ok) {
                key.numeric = double(asInt);
                key.hasNumeric = true;
            } else {
                key.numeric = t.toDouble(&ok);
                key.hasNumeric = ok;
            }
        }
    }
    return key;
}

bool Customer::IdKey::operator==(const IdKey &other) const
{
    if (text.isNull() && !isNumber)
        return false; // neither a number nor text: matches nothing
    if (other.text.isNull() && !other.isNumber)
        return false;
    // Same kind compares exactly, so the texts "7" and "07" differ although each equals the number
    // 7. Equality is therefore not transitive.
    if (isNumber == other.isNumber)
        return text == other.text;
    // A number against text: the text must read as that number ("7" matches 7, "" matches nothing).
    const IdKey &number = isNumber ? *this : other;
    const IdKey &textKey = isNumber ? other : *this;
    if (!textKey.hasNumeric)
        return false;
    const QString trimmed = textKey.text.trimmed();
    if (trimmed.size() == number.text.size() && trimmed == number.text)
        return true;
    // From 2^53 on, neighbouring integers share one double, so long ids can match only through the
    // digit comparison above.
    return textKey.numeric == number.numeric && std::abs(number.numeric) < 9007199254740992.0;
}

bool Customer::sameId(const QJsonValue &a, const QJsonValue &b)
{
    return idKey(a) == idKey(b);
}
