// Reads back the compiled Windows resources (app.rc compiled by windres into a .res
// file by the fixture test) and checks what Windows will find in the executable:
// the icon group, the common-controls manifest and the version block.

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

namespace {

// These numeric resource types form the first half of the keys in m_resources; the second half is
// the resource's own id.
constexpr int kRtIcon = 3;
constexpr int kRtGroupIcon = 14;
constexpr int kRtVersion = 16;
constexpr int kRtManifest = 24;

// A file that cannot be opened and an empty file both give an empty array, so the caller needs
// only one check.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// There is no bounds check here: the caller makes sure that two bytes exist at the offset.
quint16 le16(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}

quint32 le32(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

// Rounds up to the next multiple of four and leaves multiples as they are: 37 becomes 40, 40 stays
// 40.
qsizetype align4(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

// A NUL-terminated UTF-16 string starting at `at`; `end` receives the offset after the NUL.
QString utf16At(const QByteArray &d, qsizetype at, qsizetype *end)
{
    QString s;
    while (at + 2 <= d.size()) {
        const char16_t c = le16(d, at);
        // Advancing before the NUL test puts the reported end behind the terminator. If the data
        // runs out first, the text so far is returned and the end is where reading stopped.
        at += 2;
        if (c == 0)
            break;
        s.append(QChar(c));
    }
    *end = at;
    return s;
}

// Resources of a .res file keyed by (numeric type, numeric name). Named resources
// are not used by this project and are skipped.
QHash<QPair<int, int>, QByteArray> readResFile(const QByteArray &res)
{
    QHash<QPair<int, int>, QByteArray> out;
    qsizetype at = 0;
    while (at + 8 <= res.size()) {
        const quint32 dataSize = le32(res, at);
        const quint32 headerSize = le32(res, at + 4);
        // Sixteen bytes is the smallest possible header: two sizes of four bytes and two numeric
        // ids of four. The sum is taken in 64 bits so that large sizes cannot wrap around. An
        // entry that fails ends the walk, and the entries before it are kept.
        if (headerSize < 16 || quint64(at) + headerSize + dataSize > quint64(res.size()))
            break;
        qsizetype p = at + 8;
        // The type comes first, then the name; -1 stays in place for one given as a string, which
        // keeps that entry out of the result.
        int ids[2] = {-1, -1};
        for (int &id : ids) {
            // The word 0xFFFF announces a numeric id in the next word. Anything else is the first
            // character of a string, which is read only to move past it.
            if (le16(res, p) == 0xFFFF) {
                id = le16(res, p + 2);
                p += 4;
            } else {
                utf16At(res, p, &p);
            }
        }
        // The size test also drops the empty entry that opens a 32-bit .res file. The language is
        // not part of the key, so a later entry with the same type and name replaces the earlier
        // one.
        if (dataSize > 0 && ids[0] >= 0 && ids[1] >= 0)
            out.insert({ids[0], ids[1]}, res.mid(at + headerSize, dataSize));
        // Entries start on four-byte boundaries: a 32-byte header at 0 with 5 bytes of data ends
        // at 37, so the next entry is at 40.
        at = align4(at + headerSize + dataSize);
    }
    return out;
}

// One node of a VS_VERSIONINFO tree.
struct VersionNode
{
    QString key;
    quint16 type = 0;
    QByteArray value;
    QList<VersionNode> children;
};

// Reads a node and, by recursion, all nodes below it. Padding is counted from the start of the
// whole block, so the root must sit at an aligned offset. For the root, the key starts at 6 and
// takes 32 bytes with its NUL, which gives 38, padded to 40; its 52-byte value then puts the first
// child at 92.
VersionNode readVersionNode(const QByteArray &d, qsizetype at)
{
    VersionNode node;
    const quint16 length = le16(d, at);
    const quint16 valueLength = le16(d, at + 2);
    node.type = le16(d, at + 4);
    qsizetype p = 0;
    node.key = utf16At(d, at + 6, &p);
    p = align4(p);
    // Text nodes (type 1) count their value in 16-bit characters, binary nodes in bytes: "0.1.0"
    // with its NUL is 6 characters, hence 12 bytes.
    const qsizetype valueBytes = node.type == 1 ? valueLength * 2 : valueLength;
    node.value = d.mid(p, valueBytes);
    p = align4(p + valueBytes);
    const qsizetype end = qMin<qsizetype>(at + length, d.size());
    while (p + 6 <= end) {
        const quint16 childLength = le16(d, p);
        // A child of length zero would never move the offset forward, so it ends the list.
        if (childLength == 0)
            break;
        node.children.append(readVersionNode(d, p));
        p = align4(p + childLength);
    }
    return node;
}

// The result points into the node's own list, so it holds only while that list is unchanged. It is
// null when no direct child has exactly this key.
const VersionNode *child(const VersionNode &node, const QString &key)
{
    for (const VersionNode &c : node.children) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

// Stops at the first NUL, so a terminator counted in the value does not end up in the compared
// text.
QString textValue(const VersionNode &node)
{
    QString s;
    for (qsizetype i = 0; i + 2 <= node.value.size(); i += 2) {
        const char16_t c = le16(node.value, i);
        if (c == 0)
            break;
        s.append(QChar(c));
    }
    return s;
}

} // namespace

class TestWinResources : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void iconGroupHoldsSixThirtyTwoBitSizes();
    void manifestAsksForCommonControlsSixAndPerMonitorDpi();
    void versionBlockCarriesTheIdentity();
    void versionStrings_data();
    void versionStrings();

  private:
    QHash<QPair<int, int>, QByteArray> m_resources;
    VersionNode m_version;
    // Points into m_version, which therefore must not be assigned again once initTestCase() has
    // set this.
    const VersionNode *m_strings = nullptr;
};

void TestWinResources::initTestCase()
{
    const QByteArray res = readAll(QStringLiteral(MATTRESS_WINRES_FILE));
    // A failure in initTestCase() keeps Qt Test from running the test functions, so they can rely
    // on the members set here.
    QVERIFY2(!res.isEmpty(), "compiled resources missing: the windres test must run first");
    m_resources = readResFile(res);
    QVERIFY(!m_resources.isEmpty());

    const QByteArray version = m_resources.value({kRtVersion, 1});
    QVERIFY2(!version.isEmpty(), "no version block");
    m_version = readVersionNode(version, 0);
    QCOMPARE(m_version.key, QStringLiteral("VS_VERSION_INFO"));
    const VersionNode *fileInfo = child(m_version, QStringLiteral("StringFileInfo"));
    QVERIFY(fileInfo);
    // With exactly one string table there is no doubt which one the later tests read.
    QCOMPARE(fileInfo->children.size(), 1);
    m_strings = &fileInfo->children.constFirst();
}

void TestWinResources::iconGroupHoldsSixThirtyTwoBitSizes()
{
    // 32512 is the id Windows uses for an application's default icon.
    const QByteArray group = m_resources.value({kRtGroupIcon, 32512});
    QVERIFY2(group.size() >= 6, "icon group 32512 missing");
    // The second word tells icons (1) from cursors (2).
    QCOMPARE(le16(group, 2), quint16(1));
    const int count = le16(group, 4);
    // The header takes 6 bytes and each entry 14, so six images make 90 bytes.
    QCOMPARE(group.size(), 6 + count * 14);

    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 6 + i * 14;
        // The width is a single byte, in which 256 does not fit and is written as 0. The cast
        // keeps widths above 127 from turning negative where char is signed.
        const int size = uchar(group.at(e)) == 0 ? 256 : uchar(group.at(e));
        sizes.append(size);
        QCOMPARE(le16(group, e + 6), quint16(32));
        // The group only points at the images; each must exist with the promised length.
        const QByteArray image = m_resources.value({kRtIcon, le16(group, e + 12)});
        QVERIFY2(!image.isEmpty(), qPrintable(QStringLiteral("image of %1 px missing").arg(size)));
        QCOMPARE(quint32(image.size()), le32(group, e + 8));
    }
    // Order counts as well as content: the images must be listed from smallest to largest.
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 256}));
}

void TestWinResources::manifestAsksForCommonControlsSixAndPerMonitorDpi()
{
    const QByteArray manifest = m_resources.value({kRtManifest, 1});
    QVERIFY2(!manifest.isEmpty(), "manifest resource 1 missing");

    bool commonControls = false;
    QString dpiAwareness;
    QXmlStreamReader xml(manifest);
    // An assemblyIdentity may also describe the application itself; only one inside a
    // dependentAssembly names a library it asks for.
    bool inDependency = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("dependentAssembly"))
            inDependency = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("dependentAssembly"))
            inDependency = false;
        else if (xml.isStartElement() && inDependency && xml.name() == QLatin1String("assemblyIdentity")) {
            const auto attrs = xml.attributes();
            commonControls = attrs.value("name") == QLatin1String("Microsoft.Windows.Common-Controls") &&
                             attrs.value("version") == QLatin1String("6.0.0.0") &&
                             attrs.value("publicKeyToken") == QLatin1String("6595b64144ccf1df");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("dpiAwareness")) {
            dpiAwareness = xml.readElementText();
        }
    }
    // A parse error also ends the loop above, so it is reported first, before the values that it
    // may have left unread.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(commonControls);
    // The element may hold a comma-separated list in order of preference; from "PerMonitorV2,
    // PerMonitor" the first entry is the one that must match.
    QVERIFY(dpiAwareness.split(',').first().trimmed() == QLatin1String("PerMonitorV2"));
}

void TestWinResources::versionBlockCarriesTheIdentity()
{
    // VS_FIXEDFILEINFO: signature, struct version, then file and product versions.
    QCOMPARE(m_version.value.size(), 52);
    QCOMPARE(le32(m_version.value, 0), 0xFEEF04BDu);
    // Each version is two 32-bit halves, and each half holds two 16-bit numbers with the higher
    // one first.
    const quint32 fileMs = le32(m_version.value, 8), fileLs = le32(m_version.value, 12);
    const quint32 productMs = le32(m_version.value, 16), productLs = le32(m_version.value, 20);
    QCOMPARE(fileMs, 0x00000001u); // 0.1
    QCOMPARE(fileLs, 0x00000000u); // .0.0
    QCOMPARE(productMs, fileMs);
    QCOMPARE(productLs, fileLs);
    QCOMPARE(le32(m_version.value, 32), 0x40004u); // for Windows NT, 32 bit and up
    QCOMPARE(le32(m_version.value, 36), 0x1u);     // an application

    // Windows shows the string table whose language and code page the translation
    // list names; a mismatch leaves the file's details empty in Explorer.
    const VersionNode *varInfo = child(m_version, QStringLiteral("VarFileInfo"));
    QVERIFY(varInfo);
    const VersionNode *translation = child(*varInfo, QStringLiteral("Translation"));
    QVERIFY(translation);
    QCOMPARE(translation->value.size(), 4);
    // Language 0x0804 and code page 1200, which is 0x04B0, give "080404b0". The digits come out in
    // lower case, hence the toLower() on the table's key below.
    const QString expectedKey = QStringLiteral("%1%2")
                                    .arg(le16(translation->value, 0), 4, 16, QLatin1Char('0'))
                                    .arg(le16(translation->value, 2), 4, 16, QLatin1Char('0'));
    QCOMPARE(m_strings->key.toLower(), expectedKey);
    QCOMPARE(le16(translation->value, 0), quint16(0x0804)); // Chinese (PRC)
    QCOMPARE(le16(translation->value, 2), quint16(1200));   // Unicode
}

void TestWinResources::versionStrings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // The Chinese names come out right only if the compiler read the UTF-8 source as UTF-8.
    QTest::newRow("product name") << "ProductName" << QStringLiteral("客户管理");
    QTest::newRow("description") << "FileDescription" << QStringLiteral("客户管理");
    QTest::newRow("file version") << "FileVersion"
                                  << "0.1.0";
    QTest::newRow("product version") << "ProductVersion"
                                     << "0.1.0";
    QTest::newRow("internal name") << "InternalName"
                                   << "mattress-client";
    QTest::newRow("original file name") << "OriginalFilename"
                                        << "mattress-client.exe";
}

void TestWinResources::versionStrings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    const VersionNode *node = child(*m_strings, key);
    QVERIFY2(node, qPrintable(key + QLatin1String(" missing")));
    QCOMPARE(textValue(*node), value);
}

// Only files and bytes are read, so a core application without any display is enough.
QTEST_GUILESS_MAIN(TestWinResources)
#include "tst_winresources.moc"
