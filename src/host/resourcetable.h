#pragma once

#include "packedtable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>

/// @brief A resource served to the interface: uncompressed bytes and their media type.
struct Resource
{
    QString key;
    QByteArray bytes;
    QString mimeType;
};

/**
 * @brief The interface's files packed into the executable, compressed with brotli and decompressed
 * only on request. Lookup never fails while the main page exists: unknown paths yield the main page.
 */
class ResourceTable
{
  public:
    explicit ResourceTable(const PackedTable &table);

    /// The table compiled into this executable.
    static const ResourceTable &builtIn();

    /// The key a request path resolves to, following the fallback order; empty if even the main
    /// page is missing.
    QString resolve(const QString &requestPath) const;
    std::optional<Resource> lookup(const QString &requestPath) const;
    /// Decompressed bytes of exactly @p key, or nothing.
    std::optional<QByteArray> entry(const QString &key) const;

    /// The stored (brotli) bytes of exactly @p key, without copying.
    QByteArrayView packedBytes(const QString &key) const;

    QStringList keys() const { return m_index.keys(); }
    /// Logical asset name -> table key.
    const QHash<QString, QString> &assets() const { return m_assets; }

    static QString mediaType(const QByteArray &bytes, const QString &key);
    static std::optional<QByteArray> decompress(const unsigned char *data, qint64 packedSize, qint64 rawSize);

  private:
    PackedTable m_table;
    QHash<QString, const PackedEntry *> m_index;
    QHash<QString, QString> m_assets;
};
