/*
 * Serves files out of a packed table by request path. The constructor builds two hashes over the
 * table, one from key to entry and one from logical name to key. A lookup resolves the path to a
 * key that is present, unpacks that entry's slice of the shared blob and works out the media type
 * from the result. Nothing unpacked is kept, so each lookup decompresses again.
 */
#include "resourcetable.h"

#include <brotli/decode.h>

namespace {
const QString MainPage = QStringLiteral("index.qml");
}

ResourceTable::ResourceTable(const PackedTable &table) : m_table(table)
{
    // The index holds pointers into the entry array, so that array must outlive this object. A key
    // that occurs twice keeps its last entry.
    for (std::size_t i = 0; i < table.entryCount; ++i)
        m_index.insert(QString::fromUtf8(table.entries[i].key), &table.entries[i]);
    for (std::size_t i = 0; i < table.assetCount; ++i)
        m_assets.insert(QString::fromUtf8(table.assets[i].logical), QString::fromUtf8(table.assets[i].key));
}

const ResourceTable &ResourceTable::builtIn()
{
    static const ResourceTable table(packedTable());
    return table;
}

QString ResourceTable::resolve(const QString &requestPath) const
{
    QString path = requestPath;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        path = MainPage;
    else if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // Keys carry the leading "/"; the candidates are tried in the fixed order, the main page last.
    const QString candidates[] = {path, path + QStringLiteral(".qml"), path + QStringLiteral("/index.qml"),
                                  MainPage};
    // For "/home/" the keys tried are "/home", "/home.qml", "/home/index.qml" and "/index.qml";
    // the first one in the index wins.
    for (const QString &candidate : candidates) {
        const QString key = QLatin1Char('/') + candidate;
        if (m_index.contains(key))
            return key;
    }
    return {};
}

std::optional<QByteArray> ResourceTable::decompress(const unsigned char *data, qint64 packedSize,
                                                    qint64 rawSize)
{
    QByteArray out(rawSize, Qt::Uninitialized);
    // Goes in as the room in the buffer and comes back as the number of bytes written.
    size_t size = static_cast<size_t>(rawSize);
    if (rawSize == 0)
        return QByteArray();
    const auto result = BrotliDecoderDecompress(static_cast<size_t>(packedSize), data, &size,
                                                reinterpret_cast<uint8_t *>(out.data()));
    // A result shorter than rawSize is refused too, because the unwritten tail of the
    // uninitialised buffer would otherwise pass as data.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != static_cast<size_t>(rawSize))
        return std::nullopt;
    return out;
}

std::optional<QByteArray> ResourceTable::entry(const QString &key) const
{
    const PackedEntry *e = m_index.value(key);
    if (!e)
        return std::nullopt;
    return decompress(m_table.blob + e->offset, e->packedSize, e->rawSize);
}

QByteArrayView ResourceTable::packedBytes(const QString &key) const
{
    // The view returned below points into the blob and must not outlive it; an unknown key gives
    // an empty view.
    const PackedEntry *e = m_index.value(key);
    if (!e)
        return {};
    return QByteArrayView(m_table.blob + e->offset, e->packedSize);
}

std::optional<Resource> ResourceTable::lookup(const QString &requestPath) const
{
    const QString key = resolve(requestPath);
    if (key.isEmpty())
        return std::nullopt;
    auto bytes = entry(key);
    if (!bytes)
        return std::nullopt;
    return Resource{key, *bytes, mediaType(*bytes, key)};
}

QString ResourceTable::mediaType(const QByteArray &bytes, const QString &key)
{
    // The bytes decide where they can: the login background is a JPEG stored under ".png".
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("image/png");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral("image/gif");
    if (bytes.startsWith("wOF2"))
        return QStringLiteral("font/woff2");
    if (bytes.startsWith("wOFF"))
        return QStringLiteral("font/woff");
    // The length is given because the signature contains zero bytes: a plain literal would end at
    // the first one, and the empty prefix left over would match every file.
    if (bytes.startsWith(QByteArray("\x00\x01\x00\x00", 4)) || bytes.startsWith("OTTO"))
        return QStringLiteral("font/ttf");
    // From here the suffix counts as well, in any letter case. A key without a dot yields the
    // whole key, which matches none of the names below and ends as plain text.
    const QString ext = key.section(QLatin1Char('.'), -1).toLower();
    if (ext == QLatin1String("ico") || bytes.startsWith(QByteArray("\x00\x00\x01\x00", 4)))
        return QStringLiteral("image/vnd.microsoft.icon");
    if (ext == QLatin1String("qml"))
        return QStringLiteral("text/x-qml; charset=utf-8");
    if (ext == QLatin1String("js") || ext == QLatin1String("mjs"))
        return QStringLiteral("text/javascript; charset=utf-8");
    if (ext == QLatin1String("json"))
        return QStringLiteral("application/json");
    if (ext == QLatin1String("html"))
        return QStringLiteral("text/html; charset=utf-8");
    if (ext == QLatin1String("css"))
        return QStringLiteral("text/css; charset=utf-8");
    if (ext == QLatin1String("svg"))
        return QStringLiteral("image/svg+xml");
    if (ext == QLatin1String("ttf"))
        return QStringLiteral("font/ttf");
    return QStringLiteral("text/plain; charset=utf-8");
}
