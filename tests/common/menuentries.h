#pragma once

// Menu entries as the route tree holds them, for the tests of the frame's menus and their rules.

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace MenuEntries {

/// The entry at @p path titled @p title, with the keys of @p extra ("children", "redirect", or a
/// "meta" that the title joins).
inline QVariantMap entry(const QString &path, const QString &title, const QVariantMap &extra = {})
{
    QVariantMap out = extra;
    out.insert(QStringLiteral("path"), path);
    QVariantMap meta = out.value(QStringLiteral("meta")).toMap();
    meta.insert(QStringLiteral("title"), title);
    out.insert(QStringLiteral("meta"), meta);
    return out;
}

/// The paths of @p entries, in their order.
inline QStringList pathsOf(const QVariantList &entries)
{
    QStringList out;
    for (const QVariant &e : entries)
        out << e.toMap().value(QStringLiteral("path")).toString();
    return out;
}

} // namespace MenuEntries
