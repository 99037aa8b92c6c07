// New-password encryption, decrypted again by an independent implementation (the openssl tool)
// with the simulator's development private key.

#include "rsaencode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both paths are built from MATTRESS_SOURCE_DIR at compile time, so the tests read the keys from
// the source tree whatever the working directory is. The two files have to stay a matching pair:
// the public one is compared with the built-in key, the private one decrypts what that key
// encrypted.
const QString PrivateKey = QStringLiteral(MATTRESS_SOURCE_DIR "/sim/keys/dev-private.pem");
const QString PublicKey = QStringLiteral(MATTRESS_SOURCE_DIR "/sim/keys/dev-public.pem");

// A file that cannot be opened gives an empty array, so the caller sees it as a mismatch and not
// as a read error.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The plaintext openssl recovers from @p base64, or nothing when it cannot.
std::optional<QByteArray> opensslDecrypt(const QString &base64)
{
    // The directory is deleted when this function returns, so it has to live until openssl has
    // finished reading the file in it.
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("cipher.bin"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly))
        return std::nullopt;
    f.write(QByteArray::fromBase64(base64.toLatin1()));
    // Closing flushes the buffered bytes; openssl opens the file by name and would otherwise see
    // it short or empty.
    f.close();
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("pkeyutl"), QStringLiteral("-decrypt"),
                                        QStringLiteral("-inkey"), PrivateKey, QStringLiteral("-pkeyopt"),
                                        QStringLiteral("rsa_padding_mode:pkcs1"), QStringLiteral("-in"), in});
    // A tool that did not start, ran past 30 seconds, crashed or returned an error code gives
    // nothing, which keeps a failed decryption apart from an empty plaintext.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

} // namespace

// The encoder's output is judged through opensslDecrypt() and not by comparing ciphertexts, since
// the padding is random. The _data functions supply the rows for the test of the same name.
class TestRsaEncode : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void decryptsBackToTheEncodedText_data();
    void decryptsBackToTheEncodedText();
    void surrogateHalvesAreEncodedOnTheirOwn();
    void twoEncryptionsDiffer();
    void blockLimit_data();
    void blockLimit();
    void unusableKeyGivesNothing();
};

void TestRsaEncode::initTestCase()
{
    // A skip inside initTestCase() skips the whole class, because the round-trip tests cannot run
    // without the tool.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("the openssl tool is not installed");
    QVERIFY(QFile::exists(PrivateKey));
    // The build's key is the development key these tests decrypt with.
    QCOMPARE(RsaEncode::builtInKey().trimmed(), readFile(PublicKey).trimmed());
}

void TestRsaEncode::decryptsBackToTheEncodedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("Secret-123") << QByteArray("Secret-123");
    QTest::newRow("chinese") << QStringLiteral("护理站密码") << QStringLiteral("护理站密码").toUtf8();
    // U+1F600 is the pair D83D DE00, and each half becomes three bytes: ED A0 BD, then ED B8 80.
    // The expected literal is split before "b" because the compiler would otherwise read that
    // letter as another digit of \x80.
    QTest::newRow("outside the basic plane") << QStringLiteral("a\U0001F600b")
                                             << QByteArray("a\xED\xA0\xBD\xED\xB8\x80"
                                                           "b");
    // The longest text for one block: 256 bytes less the 11 that PKCS#1 v1.5 padding needs at
    // least.
    QTest::newRow("245 bytes") << QString(245, QLatin1Char('x')) << QByteArray(245, 'x');
    QTest::newRow("one byte") << QStringLiteral("1") << QByteArray("1");
}

void TestRsaEncode::decryptsBackToTheEncodedText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::optional<QString> encoded = RsaEncode::rsaEncode(text);
    QVERIFY(encoded.has_value());
    // Standard Base64 of exactly one 256-byte block.
    QCOMPARE(encoded->size(), 344);
    // 256 bytes are 85 groups of three and one byte over, so Base64 gives 85 * 4 + 4 = 344
    // characters and ends in padding.
    QVERIFY(encoded->endsWith(QLatin1Char('=')));
    // The strict option makes a line break or a URL-style character an error; the default decoding
    // would skip it silently.
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decoded);
    QCOMPARE(decoded.decoded.size(), 256);
    QCOMPARE(opensslDecrypt(*encoded), std::optional<QByteArray>(bytes));
}

void TestRsaEncode::surrogateHalvesAreEncodedOnTheirOwn()
{
    // Six bytes for one emoji, where ordinary UTF-8 would take four.
    QCOMPARE(RsaEncode::encodeUnits(QStringLiteral("\U0001F600")), QByteArray("\xED\xA0\xBD\xED\xB8\x80"));
    // Outside the surrogate range the result equals UTF-8: two bytes for the first character,
    // three for the second.
    QCOMPARE(RsaEncode::encodeUnits(QStringLiteral("é中")), QByteArray("\xC3\xA9\xE4\xB8\xAD"));
    // A lone half is encoded the same way rather than dropped or replaced.
    QCOMPARE(RsaEncode::encodeUnits(QString(QChar(0xDC00))), QByteArray("\xED\xB0\x80"));
}

void TestRsaEncode::twoEncryptionsDiffer()
{
    const auto first = RsaEncode::rsaEncode(QStringLiteral("same"));
    const auto second = RsaEncode::rsaEncode(QStringLiteral("same"));
    QVERIFY(first && second);
    // PKCS#1 v1.5 encryption fills the block with random bytes, so equal texts must give different
    // ciphertexts.
    QVERIFY(*first != *second);
    QCOMPARE(opensslDecrypt(*first), std::optional<QByteArray>("same"));
    QCOMPARE(opensslDecrypt(*second), std::optional<QByteArray>("same"));
}

void TestRsaEncode::blockLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("245 ascii") << QString(245, QLatin1Char('a')) << true;
    QTest::newRow("246 ascii") << QString(246, QLatin1Char('a')) << false;
    QTest::newRow("81 chinese = 243 bytes") << QString(81, QChar(0x4E2D)) << true;
    QTest::newRow("82 chinese = 246 bytes") << QString(82, QChar(0x4E2D)) << false;
    // At six bytes each, 40 emoji take 240 bytes and 41 take 246. Counted as four-byte UTF-8, 41
    // would be only 164 and would fit, so these two rows also pin down how the length is measured.
    QTest::newRow("40 emoji = 240 bytes") << QStringLiteral("\U0001F600").repeated(40) << true;
    QTest::newRow("41 emoji = 246 bytes") << QStringLiteral("\U0001F600").repeated(41) << false;
    // An empty text is still encrypted; it is not treated as a failure.
    QTest::newRow("empty") << QString() << true;
}

void TestRsaEncode::blockLimit()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    // A text over the limit gives no value at all, neither a shortened one nor a second block.
    QCOMPARE(RsaEncode::rsaEncode(text).has_value(), fits);
}

void TestRsaEncode::unusableKeyGivesNothing()
{
    QVERIFY(!RsaEncode::encodeWith(QStringLiteral("x"), QByteArray("not a key")).has_value());
    // A private key file is not the public key the client is built with.
    QVERIFY(!RsaEncode::encodeWith(QStringLiteral("x"), readFile(PrivateKey)).has_value());
}

QTEST_GUILESS_MAIN(TestRsaEncode)
#include "tst_rsaencode.moc"
