/*
 * Checks the table of built-in resources: how paths are resolved, how keys are named, which media
 * types are reported and whether the packed bytes unpack correctly. All tests read the same table
 * and none changes it. lookup() answers unknown paths with the main page, so the tests compare
 * keys or bytes and do not rely on getting a value back. The last test sends requests through the
 * network access manager, and expects the same bytes and the same fallback as from the table
 * itself.
 */
#include "appnetworkaccess.h"
#include "resourcetable.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestResourceTable : public QObject
{
    Q_OBJECT
  private:
    const ResourceTable &table = ResourceTable::builtIn();

    // An unknown logical name gives an empty string. Callers must check for that before lookup(),
    // which would answer an empty path with the main page and hide the mistake.
    QString keyFor(const QString &logical) const { return table.assets().value(logical); }

  private slots:
    void lookup_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expectedKey");
        QTest::newRow("root") << "/"
                              << "/index.qml";
        QTest::newRow("empty") << ""
                               << "/index.qml";
        // Even a path that looks like a script file falls back to the main page; the extension
        // makes no difference.
        QTest::newRow("unknown path") << "/no/such/thing.js"
                                      << "/index.qml";
        QTest::newRow("route-like path") << "/bus/customer"
                                         << "/index.qml";
        QTest::newRow("main page by name") << "/index.qml"
                                           << "/index.qml";
        QTest::newRow("main page without extension") << "/index"
                                                     << "/index.qml";
        QTest::newRow("favicon") << "/favicon.ico"
                                 << "/favicon.ico";
        // A trailing slash is ignored when the rest of the path names an entry.
        QTest::newRow("favicon with trailing slash") << "/favicon.ico/"
                                                     << "/favicon.ico";
        QTest::newRow("qmldir of the views") << "/assets/qmldir"
                                             << "/assets/qmldir";
        QTest::newRow("qmldir of the root") << "/qmldir"
                                            << "/qmldir";
    }
    void lookup()
    {
        QFETCH(QString, path);
        QFETCH(QString, expectedKey);
        const auto resource = table.lookup(path);
        QVERIFY(resource.has_value());
        // The key tells which entry was served. Having a value proves little, since the fallback
        // has one too.
        QCOMPARE(resource->key, expectedKey);
    }

    void assetKeysAreHashed()
    {
        // The form is a name, a dot, eight characters from letters, digits, "_" and "-", a dot and
        // a lower-case extension. For example "/assets/logo.Ab3_x-9Z.png" matches, while
        // "/assets/logo.png" does not.
        const QRegularExpression form(QStringLiteral("^/assets/[^/]+\\.[A-Za-z0-9_-]{8}\\.[a-z0-9]+$"));
        int checked = 0;
        for (const QString &key : table.keys()) {
            // These keys are asked for by their fixed names, so they carry no hash part.
            if (key == QLatin1String("/index.qml") || key == QLatin1String("/favicon.ico") ||
                key == QLatin1String("/qmldir") || key == QLatin1String("/assets/qmldir"))
                continue;
            QVERIFY2(form.match(key).hasMatch(), qPrintable(key));
            ++checked;
        }
        // Without this count the test would also pass on a table that holds nothing but the exempt
        // keys.
        QVERIFY(checked > 0);
    }

    void mediaTypes_data()
    {
        QTest::addColumn<QString>("logical");
        QTest::addColumn<QString>("mimeType");
        // Left empty for fonts, which makes mediaTypes() skip the image check.
        QTest::addColumn<QByteArray>("imageFormat");
        // The login background is a JPEG although its name ends in ".png".
        QTest::newRow("login background") << "login-bg"
                                          << "image/jpeg" << QByteArray("jpeg");
        QTest::newRow("png picture") << "404"
                                     << "image/png" << QByteArray("png");
        QTest::newRow("favicon") << "favicon"
                                 << "image/vnd.microsoft.icon" << QByteArray("ico");
        QTest::newRow("truetype font") << "iconfont.ttf"
                                       << "font/ttf" << QByteArray();
        QTest::newRow("woff2 font") << "iconfont.woff2"
                                    << "font/woff2" << QByteArray();
    }
    void mediaTypes()
    {
        QFETCH(QString, logical);
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, imageFormat);
        const QString key = keyFor(logical);
        QVERIFY2(!key.isEmpty(), qPrintable(logical));
        const auto resource = table.lookup(key);
        QVERIFY(resource.has_value());
        QCOMPARE(resource->mimeType, mimeType);
        if (!imageFormat.isEmpty()) {
            // QBuffer only takes a non-const pointer, hence the cast. The reader opens the buffer
            // read-only, so the bytes stay unchanged; the resource has to outlive both objects.
            QBuffer buffer(const_cast<QByteArray *>(&resource->bytes));
            QImageReader reader(&buffer);
            // A buffer has no file name, so the format is detected from the content. That is how
            // the login background shows up as "jpeg".
            QCOMPARE(reader.format(), imageFormat);
        }
    }

    void faviconIs32x32()
    {
        const auto resource = table.lookup(QStringLiteral("/favicon.ico"));
        QVERIFY(resource.has_value());
        const QImage image = QImage::fromData(resource->bytes);
        // Data that cannot be decoded gives a null image of size 0x0, so this comparison catches
        // that case as well.
        QCOMPARE(image.size(), QSize(32, 32));
    }

    void qmldirNamesEveryView()
    {
        const auto qmldir = table.lookup(QStringLiteral("/assets/qmldir"));
        QVERIFY(qmldir.has_value());
        const QString text = QString::fromUtf8(qmldir->bytes);
        QVERIFY(text.contains(QStringLiteral("AppRoot 1.0 AppRoot.")));
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Takes everything from the third space-separated field on: "AppRoot 1.0
            // AppRoot.x.qml" gives "AppRoot.x.qml". Every non-empty line is therefore expected to
            // have the form type, version, file.
            const QString file = line.section(QLatin1Char(' '), 2);
            // entry() is used because lookup() would return the main page for a missing view and
            // the check could not fail.
            QVERIFY2(table.entry(QStringLiteral("/assets/") + file).has_value(), qPrintable(line));
        }
    }

    // Every entry decodes with an independent brotli decoder to exactly our bytes.
    void independentDecoderAgrees()
    {
        const QString brotli = QStandardPaths::findExecutable(QStringLiteral("brotli"));
        if (brotli.isEmpty())
            QSKIP("the brotli command-line tool is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString &key : table.keys()) {
            const QByteArrayView packed = table.packedBytes(key);
            const QString in = dir.filePath(QStringLiteral("entry.br"));
            const QString out = dir.filePath(QStringLiteral("entry"));
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(packed.data(), packed.size());
            // Closing flushes the data to disk before the external tool reads it.
            f.close();
            // The same output name is used for every key. Removing the old file keeps a previous
            // result from being read as the current one.
            QFile::remove(out);
            // Blocks until the tool ends. A tool that cannot be started or crashes gives a
            // negative value, so that fails here too.
            QCOMPARE(QProcess::execute(
                         brotli, {QStringLiteral("-d"), QStringLiteral("-f"), in, QStringLiteral("-o"), out}),
                     0);
            QFile decoded(out);
            QVERIFY(decoded.open(QIODevice::ReadOnly));
            QCOMPARE(decoded.readAll(), table.entry(key).value());
        }
    }

    void corruptDataIsRejected()
    {
        const unsigned char garbage[] = {0x1b, 0xff, 0x00, 0x12, 0x34};
        // Input that is not a valid stream must yield no value at all, not partly decoded bytes.
        QVERIFY(!ResourceTable::decompress(garbage, sizeof garbage, 100).has_value());
    }

    // The QML engine reaches the table through the app: scheme.
    void appSchemeServesResources()
    {
        AppNetworkAccessManager manager(table);
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("app://local/favicon.ico"))));
        // The spy is connected after get() returns, so the reply must not emit finished() from
        // within that call. wait() runs the event loop until the signal arrives or two seconds
        // have passed.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(2000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                 QStringLiteral("image/vnd.microsoft.icon"));
        QCOMPARE(reply->readAll(), table.entry(QStringLiteral("/favicon.ico")).value());
        reply->deleteLater();

        QNetworkReply *unknown =
            manager.get(QNetworkRequest(QUrl(QStringLiteral("app://local/nothing/here"))));
        QSignalSpy unknownFinished(unknown, &QNetworkReply::finished);
        QVERIFY(unknownFinished.wait(2000));
        // An unknown address is not a network error; it is answered with the main page, just as
        // lookup() does.
        QCOMPARE(unknown->error(), QNetworkReply::NoError);
        QCOMPARE(unknown->readAll(), table.entry(QStringLiteral("/index.qml")).value());
        unknown->deleteLater();
    }
};

QTEST_MAIN(TestResourceTable)
#include "tst_resourcetable.moc"
