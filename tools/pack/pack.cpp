// Packs the interface's files into the resource table compiled into the client.
//
// Input: a list file, one entry per line, tab-separated:
//   index  <file>             -> "/index.qml"
//   favicon <file>            -> "/favicon.ico"
//   view   <file>             -> "/assets/<Base>.<hash8>.qml", listed in "/assets/qmldir"
//   asset  <logical> <file>   -> "/assets/<base>.<hash8>.<ext>", listed in the asset manifest
// Output: <out>.bin (every entry brotli-compressed, back to back) and <out>.cpp (the index of
// keys, offsets and sizes, the logical asset names, and the blob embedded with .incbin).
//
// hash8 is the first 8 characters of the base64url SHA-256 of the uncompressed bytes, so a
// changed file gets a new key and nothing stale can be served.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTextStream>
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <cstdio>

namespace {

struct Entry
{
    QString key;
    QByteArray raw;
};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "mattress-pack: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

QString hash8(const QByteArray &bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).left(8));
}

QByteArray compressAt(const QByteArray &raw, int quality)
{
    size_t size = BrotliEncoderMaxCompressedSize(static_cast<size_t>(raw.size()));
    if (size == 0)
        size = static_cast<size_t>(raw.size()) + 1024;
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE,
                               static_cast<size_t>(raw.size()),
                               reinterpret_cast<const uint8_t *>(raw.constData()), &size,
                               reinterpret_cast<uint8_t *>(out.data())))
        fail(QStringLiteral("brotli compression failed"));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// A brotli stream of uncompressed meta-blocks (RFC 7932, 9.2): valid for every decoder and decoded
// at copy speed. Used for data that is already compressed (JPEG, PNG, WOFF2), where entropy coding
// gains little (under 12 %) at the cost of much slower decoding.
QByteArray storeUncompressed(const QByteArray &raw)
{
    QByteArray out;
    quint64 bits = 0;
    int used = 0;
    auto put = [&](quint64 value, int count) {
        bits |= value << used;
        used += count;
        while (used >= 8) {
            out.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            used -= 8;
        }
    };
    auto flushToByte = [&] {
        if (used > 0)
            put(0, 8 - used);
    };
    put(1, 1); // WBITS = 24: "1" then n = 7 in three bits
    put(7, 3);
    constexpr qsizetype Chunk = 1 << 20;
    for (qsizetype pos = 0; pos < raw.size(); pos += Chunk) {
        const qsizetype len = qMin(Chunk, raw.size() - pos);
        // MLEN - 1 must use exactly its nibbles (a zero top nibble beyond four is invalid).
        const quint64 mlen1 = static_cast<quint64>(len - 1);
        const int nibbles = mlen1 < (1u << 16) ? 4 : mlen1 < (1u << 20) ? 5 : 6;
        put(0, 1); // ISLAST
        put(static_cast<quint64>(nibbles - 4), 2);
        put(mlen1, nibbles * 4);
        put(1, 1); // ISUNCOMPRESSED
        flushToByte();
        out.append(raw.constData() + pos, len);
    }
    put(1, 1); // ISLAST
    put(1, 1); // ISLASTEMPTY
    flushToByte();
    return out;
}

QByteArray compress(const QByteArray &raw)
{
    const QByteArray best = compressAt(raw, BROTLI_MAX_QUALITY);
    if (raw.isEmpty() || best.size() < raw.size() * 88 / 100)
        return best;
    return storeUncompressed(raw);
}

QString cString(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (const char c : s.toUtf8()) {
        if (c == '"' || c == '\\')
            out += QLatin1Char('\\');
        out += QLatin1Char(c);
    }
    return out + QLatin1Char('"');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        fail(QStringLiteral("usage: mattress-pack <list-file> <output-base>"));
    const QString outBase = args.at(2);

    QList<Entry> entries;
    QList<std::pair<QString, QString>> assets; // logical -> key
    QString qmldir;
    bool haveIndex = false;

    const QString list = QString::fromUtf8(readAll(args.at(1)));
    for (const QString &line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        const QString kind = f.value(0);
        if (kind == QLatin1String("index") && f.size() == 2) {
            entries.append({QStringLiteral("/index.qml"), readAll(f.at(1))});
            haveIndex = true;
        } else if (kind == QLatin1String("favicon") && f.size() == 2) {
            entries.append({QStringLiteral("/favicon.ico"), readAll(f.at(1))});
            assets.append({QStringLiteral("favicon"), QStringLiteral("/favicon.ico")});
        } else if (kind == QLatin1String("view") && f.size() == 2) {
            const QFileInfo info(f.at(1));
            const QByteArray raw = readAll(f.at(1));
            const QString file =
                info.completeBaseName() + QLatin1Char('.') + hash8(raw) + QLatin1Char('.') + info.suffix();
            if (info.suffix() == QLatin1String("qml"))
                qmldir += info.completeBaseName() + QStringLiteral(" 1.0 ") + file + QLatin1Char('\n');
            else if (info.suffix() == QLatin1String("js"))
                qmldir += info.completeBaseName() + QStringLiteral(" 1.0 ") + file + QLatin1Char('\n');
            entries.append({QStringLiteral("/assets/") + file, raw});
            assets.append({info.fileName(), QStringLiteral("/assets/") + file});
        } else if (kind == QLatin1String("asset") && f.size() == 3) {
            const QFileInfo info(f.at(2));
            const QByteArray raw = readAll(f.at(2));
            const QString key = QStringLiteral("/assets/") + info.completeBaseName() + QLatin1Char('.') +
                                hash8(raw) + QLatin1Char('.') + info.suffix();
            entries.append({key, raw});
            assets.append({f.at(1), key});
        } else {
            fail(QStringLiteral("bad list line: %1").arg(line));
        }
    }
    if (!haveIndex)
        fail(QStringLiteral("no index entry"));
    // The QML engine probes "<folder>/qmldir" of every folder it reads from; without these the
    // lookup's fallback would answer with the main page.
    entries.append({QStringLiteral("/assets/qmldir"), qmldir.toUtf8()});
    entries.append({QStringLiteral("/qmldir"), QByteArray()});

    QFile blob(outBase + QStringLiteral(".bin"));
    if (!blob.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(blob.fileName()));
    QString index;
    QTextStream ts(&index);
    qint64 offset = 0;
    for (const Entry &e : entries) {
        const QByteArray packed = compress(e.raw);
        QByteArray check(e.raw.size(), Qt::Uninitialized);
        size_t checkSize = static_cast<size_t>(check.size());
        if (!e.raw.isEmpty() &&
            (BrotliDecoderDecompress(
                 static_cast<size_t>(packed.size()), reinterpret_cast<const uint8_t *>(packed.constData()),
                 &checkSize, reinterpret_cast<uint8_t *>(check.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
             check != e.raw))
            fail(QStringLiteral("entry %1 does not decode back to its bytes").arg(e.key));
        blob.write(packed);
        ts << "    {" << cString(e.key) << ", " << offset << ", " << packed.size() << ", " << e.raw.size()
           << "},\n";
        offset += packed.size();
    }
    blob.close();

    QString manifest;
    QTextStream ms(&manifest);
    for (const auto &[logical, key] : assets)
        ms << "    {" << cString(logical) << ", " << cString(key) << "},\n";

    const QString blobPath = QFileInfo(blob.fileName()).absoluteFilePath();
    QString source;
    QTextStream out(&source);
    out << "// Generated by mattress-pack. Do not edit.\n"
        << "#include \"packedtable.h\"\n\n"
        << "__asm__(\".section .rodata\\n\"\n"
        << "        \".balign 16\\n\"\n"
        << "        \"mattress_packed_blob:\\n\"\n"
        << "        \".incbin \\\"" << blobPath << "\\\"\\n\"\n"
        << "        \".byte 0\\n\"\n"
        << "        \".previous\\n\");\n"
        << "extern \"C\" const unsigned char mattress_packed_blob[];\n\n"
        << "namespace {\nconst PackedEntry entries[] = {\n"
        << index << "};\nconst PackedAsset assets[] = {\n"
        << manifest << "};\n} // namespace\n\n"
        << "PackedTable packedTable()\n{\n"
        << "    return {mattress_packed_blob, entries, sizeof(entries) / sizeof(entries[0]), assets,\n"
        << "            sizeof(assets) / sizeof(assets[0])};\n}\n";
    QFile cpp(outBase + QStringLiteral(".cpp"));
    if (!cpp.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(cpp.fileName()));
    cpp.write(source.toUtf8());
    return 0;
}
