// The packed pictures and icons: formats and pixel sizes that the screens lay out
// against, and the ICO structure Windows expects.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QtEndian>
#include <QtTest>

namespace {

QString sourcePath(const QString &relative)
{
    return QStringLiteral(MATTRESS_SOURCE_DIR "/") + relative;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The start-of-frame marker of a JPEG (0xC0..0xCF without DHT, JPG and DAC), or 0.
int jpegFrameMarker(const QByteArray &jpeg)
{
    qsizetype at = 2; // after SOI
    while (at + 4 <= jpeg.size()) {
        if (uchar(jpeg.at(at)) != 0xFF)
            return 0;
        const int marker = uchar(jpeg.at(at + 1));
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    }
    return 0;
}

struct IconEntry
{
    int size;
    int bitCount;
};

// Reads the ICO directory: one 16-byte entry per image, 0 standing for 256 px.
QList<IconEntry> icoDirectory(const QByteArray &ico)
{
    QList<IconEntry> entries;
    if (ico.size() < 6 || qFromLittleEndian<quint16>(ico.constData() + 2) != 1)
        return entries;
    const int count = qFromLittleEndian<quint16>(ico.constData() + 4);
    for (int i = 0; i < count && 6 + (i + 1) * 16 <= ico.size(); ++i) {
        const char *entry = ico.constData() + 6 + i * 16;
        const int width = uchar(entry[0]) == 0 ? 256 : uchar(entry[0]);
        entries.append({width, qFromLittleEndian<quint16>(entry + 6)});
    }
    return entries;
}

} // namespace

class TestImages : public QObject
{
    Q_OBJECT

  private slots:
    void picturesHaveTheirFormatAndSize_data();
    void picturesHaveTheirFormatAndSize();
    void loginBackgroundIsProgressiveJpeg();
    void iconFilesHoldThirtyTwoBitImages_data();
    void iconFilesHoldThirtyTwoBitImages();
};

void TestImages::picturesHaveTheirFormatAndSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    // login-bg keeps its ".png" name although it is a JPEG: readers must go by content.
    QTest::newRow("login-bg") << "resources/images/login-bg.png" << QByteArray("jpeg") << QSize(4134, 2060);
    QTest::newRow("index-bg") << "resources/images/index-bg.png" << QByteArray("png") << QSize(517, 429);
    QTest::newRow("401") << "resources/images/401.png" << QByteArray("png") << QSize(438, 268);
    QTest::newRow("404") << "resources/images/404.png" << QByteArray("png") << QSize(438, 268);
    QTest::newRow("logo-mini") << "resources/images/logo-mini.png" << QByteArray("png") << QSize(64, 64);
    QTest::newRow("favicon") << "resources/favicon.ico" << QByteArray("ico") << QSize(32, 32);
    for (int n : {16, 24, 32, 48, 64, 256}) {
        const QString file = QStringLiteral("resources/icons/app-%1.png").arg(n);
        QTest::newRow(qPrintable(file)) << file << QByteArray("png") << QSize(n, n);
    }
}

void TestImages::picturesHaveTheirFormatAndSize()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QImageReader reader(sourcePath(file));
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    // Everything but the full-window background is drawn over other content.
    if (format != "jpeg")
        QVERIFY(image.hasAlphaChannel());
}

void TestImages::loginBackgroundIsProgressiveJpeg()
{
    const QByteArray jpeg = readAll(sourcePath("resources/images/login-bg.png"));
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    // SOF2: progressive, so the screen shows a coarse picture while the rest decodes.
    QCOMPARE(jpegFrameMarker(jpeg), 0xC2);
    // The largest packed resource; keep it from growing unnoticed.
    QVERIFY(jpeg.size() < 1024 * 1024);
}

void TestImages::iconFilesHoldThirtyTwoBitImages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("sizes");

    QTest::newRow("favicon") << "resources/favicon.ico" << QList<int>{32};
    QTest::newRow("executable icon group") << "src/host/win/app.ico" << QList<int>{16, 24, 32, 48, 64, 256};
}

void TestImages::iconFilesHoldThirtyTwoBitImages()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, sizes);

    const QList<IconEntry> entries = icoDirectory(readAll(sourcePath(file)));
    QList<int> declared;
    for (const IconEntry &e : entries) {
        declared.append(e.size);
        QCOMPARE(e.bitCount, 32);
    }
    QCOMPARE(declared, sizes);

    // Every entry must also decode to what its directory entry promises.
    QImageReader reader(sourcePath(file), "ico");
    QCOMPARE(reader.imageCount(), sizes.size());
    QList<int> decoded;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        QVERIFY(image.hasAlphaChannel());
        decoded.append(image.width());
    }
    std::sort(decoded.begin(), decoded.end());
    QCOMPARE(decoded, sizes);
}

QTEST_MAIN(TestImages)
#include "tst_images.moc"
