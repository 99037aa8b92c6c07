/*
 * Reads single values out of a resident's JSON record and turns them into text, a status number or
 * a comparison of ids. sameId() leans on idText() and through it on displayText(), so numeric ids
 * are compared by their digits.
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
    // Fractions and anything past 1e9 give nothing, which keeps the cast below inside int: 2
    // passes, 2.5 and 3e9 do not.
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
        // Below 1e15 a whole double converts to qint64 without loss and prints as plain digits.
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

bool Customer::sameId(const QJsonValue &a, const QJsonValue &b)
{
    if (a.isString() && b.isString())
        return a.toString() == b.toString();
    if (a.isDouble() && b.isDouble())
        return idText(a) == idText(b);
    if (a.isDouble() != b.isDouble() && (a.isString() || b.isString())) {
        // A number against text: the text must read as that number ("7" matches 7, "" matches nothing).
        const QString t = (a.isString() ? a : b).toString().trimmed();
        const QJsonValue n = a.isDouble() ? a : b;
        if (t.isEmpty())
            return false;
        bool ok = false;
        const qlonglong asInt = t.toLongLong(&ok);
        // Parsing drops leading zeros, so " 007 " matches 7; digits are compared because long keys
        // would round as doubles.
        if (ok)
            return idText(n) == QString::number(asInt);
        const double asDouble = t.toDouble(&ok);
        return ok && asDouble == n.toDouble();
    }
    return false;
}
