// The icon font and its class map: the kit draws "iconfont icon-xxx" by looking
// the class up in iconfont.json and drawing that code point in family "iconfont",
// so the map, the font and the code points that views rely on must agree.

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QtEndian>
#include <QtTest>

namespace {

const QString kFontDir = QStringLiteral(MATTRESS_SOURCE_DIR "/resources/iconfont/");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

quint32 be32(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint32>(data.constData() + offset);
}

quint16 be16(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint16>(data.constData() + offset);
}

// Table checksums by tag, from an sfnt (TrueType) table directory or a WOFF 1
// table directory; both record the checksum of the uncompressed table.
QHash<QByteArray, quint32> tableChecksums(const QByteArray &font, bool woff)
{
    QHash<QByteArray, quint32> sums;
    const qsizetype headerSize = woff ? 44 : 12;
    const qsizetype entrySize = woff ? 20 : 16;
    if (font.size() < headerSize)
        return sums;
    const quint16 count = be16(font, woff ? 12 : 4);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype at = headerSize + i * entrySize;
        if (at + entrySize > font.size())
            break;
        sums.insert(font.mid(at, 4), be32(font, at + (woff ? 16 : 4)));
    }
    return sums;
}

} // namespace

class TestIconFont : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void classMapIsWellFormed();
    void everyClassHasAGlyph();
    void classesTheViewsNameKeepTheirCodePoints_data();
    void classesTheViewsNameKeepTheirCodePoints();
    void webFormatsMatchTheTrueTypeFont_data();
    void webFormatsMatchTheTrueTypeFont();

  private:
    QJsonObject m_map;
    QRawFont m_raw;
    QString m_family;
};

void TestIconFont::initTestCase()
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(readAll(kFontDir + "iconfont.json"), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(doc.isObject());
    m_map = doc.object();

    const int id = QFontDatabase::addApplicationFont(kFontDir + "iconfont.ttf");
    QVERIFY2(id >= 0, "iconfont.ttf was not accepted as an application font");
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QCOMPARE(families, QStringList{QStringLiteral("iconfont")});
    m_family = families.constFirst();

    m_raw = QRawFont(kFontDir + "iconfont.ttf", 64);
    QVERIFY(m_raw.isValid());
}

void TestIconFont::classMapIsWellFormed()
{
    QVERIFY(!m_map.isEmpty());
    QSet<int> seen;
    for (auto it = m_map.constBegin(); it != m_map.constEnd(); ++it) {
        QVERIFY2(it.key().startsWith(QLatin1String("icon-")), qPrintable(it.key()));
        QVERIFY2(it.value().isDouble(), qPrintable(it.key()));
        const int cp = it.value().toInt(-1);
        // Private use area only: a glyph elsewhere could shadow real text.
        QVERIFY2(cp >= 0xE000 && cp <= 0xF8FF, qPrintable(it.key()));
        QVERIFY2(!seen.contains(cp), qPrintable(it.key() + QLatin1String(" reuses a code point")));
        seen.insert(cp);
    }
}

void TestIconFont::everyClassHasAGlyph()
{
    const QFont font(m_family, 16);
    const QFontMetrics metrics(font);
    for (auto it = m_map.constBegin(); it != m_map.constEnd(); ++it) {
        const auto cp = static_cast<uint>(it.value().toInt());
        const QByteArray name = it.key().toUtf8();
        QVERIFY2(m_raw.supportsCharacter(cp), name.constData());
        // The family the kit asks for must resolve to this font, not a fallback.
        QVERIFY2(metrics.inFontUcs4(cp), name.constData());

        const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(QChar(char16_t(cp))));
        QCOMPARE(glyphs.size(), 1);
        const QPainterPath outline = m_raw.pathForGlyph(glyphs.constFirst());
        QVERIFY2(!outline.isEmpty(), name.constData());
        // Drawn inside the em square (with the usual overshoot), so the icon neither
        // spills into neighbouring text nor shrinks to a dot.
        const QRectF box = outline.boundingRect();
        QVERIFY2(qMax(box.width(), box.height()) > 64 / 3.0, name.constData());
        QVERIFY2(box.left() >= -1 && box.right() <= 64 + 1, name.constData());
        QCOMPARE(m_raw.advancesForGlyphIndexes(glyphs).constFirst().x(), 64.0);
    }
}

void TestIconFont::classesTheViewsNameKeepTheirCodePoints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("codePoint");

    // Fixed code points: the board and the alarm feed draw these by code point too.
    QTest::newRow("sleep (copy)") << "icon-shuijue-copy" << 0xE600;
    QTest::newRow("line chart") << "icon-zhexianjiantou" << 0xE601;
    QTest::newRow("filled circle") << "icon-shixinyuan" << 0xE602;
    QTest::newRow("in bed") << "icon-zaichuang" << 0xE603;
    QTest::newRow("more") << "icon-gengduo" << 0xE612;
    QTest::newRow("empty bed") << "icon-kongchuang" << 0xE61B;
    QTest::newRow("sleep") << "icon-shuijue" << 0xE61C;
    QTest::newRow("bed, empty") << "icon-chuang-kongxian" << 0xE624;
    QTest::newRow("delete") << "icon-shanchu" << 0xE633;
    QTest::newRow("lungs") << "icon-fei" << 0xE641;
    QTest::newRow("breathing rate") << "icon-huxilv" << 0xE657;
    QTest::newRow("heart rate") << "icon-xinlv" << 0xE666;
    QTest::newRow("good night") << "icon-wanan" << 0xE688;
    QTest::newRow("settings") << "icon-shezhi" << 0xE7EF;
    QTest::newRow("alarm") << "icon-alarm-full" << 0xE871;
    QTest::newRow("lungs 1") << "icon-fei1" << 0xE9F9;
    QTest::newRow("delete 1") << "icon-shanchu1" << 0xEA41;
    QTest::newRow("lungs 2") << "icon-feibu" << 0xEC57;
    // Named by the workspace and the login screen; their code points are ours,
    // but stored menu and tag records name them, so they must stay present.
    QTest::newRow("control size") << "icon-ziti" << -1;
    QTest::newRow("menu") << "icon-caidan" << -1;
    QTest::newRow("home") << "icon-shouye" << -1;
    QTest::newRow("full screen") << "icon-fullscreen" << -1;
    QTest::newRow("active tag") << "icon-webicon318" << -1;
    QTest::newRow("show password") << "icon-xianshimima" << -1;
    QTest::newRow("hide password") << "icon-yincangmima" << -1;
}

void TestIconFont::classesTheViewsNameKeepTheirCodePoints()
{
    QFETCH(QString, name);
    QFETCH(int, codePoint);

    QVERIFY2(m_map.contains(name), qPrintable(name + QLatin1String(" is missing")));
    if (codePoint >= 0)
        QCOMPARE(m_map.value(name).toInt(), codePoint);
}

void TestIconFont::webFormatsMatchTheTrueTypeFont_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("signature");

    QTest::newRow("woff") << "iconfont.woff" << QByteArray("wOFF");
    QTest::newRow("woff2") << "iconfont.woff2" << QByteArray("wOF2");
}

void TestIconFont::webFormatsMatchTheTrueTypeFont()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, signature);

    const QByteArray ttf = readAll(kFontDir + "iconfont.ttf");
    const QByteArray web = readAll(kFontDir + file);
    QVERIFY(web.size() > 48);
    QCOMPARE(web.left(4), signature);
    QCOMPARE(be32(web, 4), 0x00010000u);           // wraps TrueType outlines
    QCOMPARE(qsizetype(be32(web, 8)), web.size()); // not truncated
    QCOMPARE(be16(web, 12), be16(ttf, 4));         // same number of tables

    // WOFF 1 keeps each table's checksum: outlines and character map must be those
    // of the TrueType file, or one format was not rebuilt with the others.
    if (signature == "wOFF") {
        const auto ttfSums = tableChecksums(ttf, false);
        const auto webSums = tableChecksums(web, true);
        for (const char *tag : {"glyf", "cmap", "loca"}) {
            QVERIFY2(ttfSums.contains(tag), tag);
            QCOMPARE(webSums.value(tag), ttfSums.value(tag));
        }
    }
}

QTEST_MAIN(TestIconFont)
#include "tst_iconfont.moc"
