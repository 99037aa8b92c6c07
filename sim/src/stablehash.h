#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace sim {

/// The splitmix64 finaliser: spreads every input bit over the result.
constexpr quint64 mix64(quint64 x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

/// A hash that stays the same across runs, platforms and Qt versions (FNV-1a, then mixed with @p salt).
inline quint64 stableHash(QByteArrayView bytes, quint64 salt = 0)
{
    quint64 h = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 0x100000001b3ULL;
    }
    return mix64(h ^ mix64(salt));
}

/// A number in [0, 1) taken from the high bits of @p hash.
constexpr double unitInterval(quint64 hash)
{
    return double(hash >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace sim
