// The parts of a multipart form as the service client sends them: which fields are left out, the
// text of each kind of value, and the part headers, as tables.

#include "multipartencoding.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTest>

namespace {

// Gives the braced pairs a definite type, so that tables and calls can mix texts, numbers and
// empty values, each converted to QVariant.
FieldList fields(std::initializer_list<std::pair<QString, QVariant>> list)
{
    return FieldList(list);
}

} // namespace

// Two functions are checked through tables, multipartFields for the bodies and
// multipartDisposition for the header; the remaining slots cover order and the path from a JSON
// object to parts.
class TestMultipartEncoding : public QObject
{
    Q_OBJECT

  private slots:
    void partBodies_data();
    void partBodies();
    void fieldOrderKept();
    void disposition_data();
    void disposition();
    void jsonObjectAsForm();
};

void TestMultipartEncoding::partBodies_data()
{
    QTest::addColumn<QVariant>("value");
    // False means that the field yields no part at all; the body column is then not used.
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QByteArray>("body");

    // The text goes out byte for byte: the characters that a URL-encoded form would escape stay as
    // they are.
    QTest::newRow("text") << QVariant("p@ss word&x=1") << true << QByteArray("p@ss word&x=1");
    // Empty text is a value and yields a part with an empty body, unlike the rows below that hold
    // no value.
    QTest::newRow("empty text sent") << QVariant(QStringLiteral("")) << true << QByteArray();
    QTest::newRow("chinese as utf-8")
        << QVariant(QStringLiteral("张三")) << true << QStringLiteral("张三").toUtf8();
    QTest::newRow("no value left out") << QVariant() << false << QByteArray();
    QTest::newRow("null left out") << QVariant::fromValue(nullptr) << false << QByteArray();
    QTest::newRow("json null left out") << QVariant::fromValue(QJsonValue()) << false << QByteArray();
    QTest::newRow("json undefined left out")
        << QVariant::fromValue(QJsonValue(QJsonValue::Undefined)) << false << QByteArray();
    // A JSON string is sent as its bare text, without the quotes and the backslash that
    // serialising it would add.
    QTest::newRow("json string unquoted")
        << QVariant::fromValue(QJsonValue(QStringLiteral("a\"b"))) << true << QByteArray("a\"b");
    QTest::newRow("json number") << QVariant::fromValue(QJsonValue(3)) << true << QByteArray("3");
    // False is a value like any other and must not be mistaken for a missing one.
    QTest::newRow("json bool") << QVariant::fromValue(QJsonValue(false)) << true << QByteArray("false");
    // Maps become compact JSON with sorted keys: b is given first, yet a is written first.
    QTest::newRow("map as json") << QVariant(QVariantMap{{"b", 1}, {"a", "x"}}) << true
                                 << QByteArray(R"({"a":"x","b":1})");
    QTest::newRow("list as json") << QVariant(QStringList{"x", "y"}) << true << QByteArray(R"(["x","y"])");
    QTest::newRow("json array") << QVariant(QJsonArray{1, QStringLiteral("z")}) << true
                                << QByteArray(R"([1,"z"])");
    QTest::newRow("boolean") << QVariant(true) << true << QByteArray("true");
    QTest::newRow("integer") << QVariant(-7) << true << QByteArray("-7");
    QTest::newRow("whole double without fraction") << QVariant(2.0) << true << QByteArray("2");
    QTest::newRow("fraction") << QVariant(1.5) << true << QByteArray("1.5");
    // The milliseconds are written with three digits, so 6 becomes .006, and Z marks UTC.
    QTest::newRow("date-time in utc") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC))
                                      << true << QByteArray("2024-01-02T03:04:05.006Z");
    QTest::newRow("date") << QVariant(QDate(2024, 12, 31)) << true << QByteArray("2024-12-31");
}

// The tested field sits between two fixed ones. A value left out must give exactly before and
// after, with no empty part in the gap; the integer row gives before=1, field=-7, after=2.
void TestMultipartEncoding::partBodies()
{
    QFETCH(QVariant, value);
    QFETCH(bool, sent);
    QFETCH(QByteArray, body);

    const QList<MultipartField> parts =
        multipartFields(fields({{"before", "1"}, {"field", value}, {"after", "2"}}));
    QList<MultipartField> expected{{"before", "1"}};
    if (sent)
        expected.append(MultipartField{"field", body});
    expected.append(MultipartField{"after", "2"});
    QCOMPARE(parts, expected);
}

void TestMultipartEncoding::fieldOrderKept()
{
    // The names are deliberately unsorted: sorting would give baseUrl, m, z. The field a has no
    // value and drops out without disturbing its neighbours.
    const QList<MultipartField> parts =
        multipartFields(fields({{"z", 1}, {"baseUrl", "http://h"}, {"a", QVariant()}, {"m", "x"}}));
    QStringList names;
    for (const MultipartField &part : parts)
        names << part.name;
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE(names, (QStringList{"z", "baseUrl", "m"}));
    QVERIFY(multipartFields(FieldList()).isEmpty());
}

void TestMultipartEncoding::disposition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "username"
                           << R"(form-data; name="username")";
    // Both quotes in the name become %22, so the text after them stays inside the name and does
    // not start a filename parameter. The semicolon and the blank need no change, being within
    // quotes.
    QTest::newRow("quote cannot end the name") << R"(a"; filename="x)"
                                               << R"(form-data; name="a%22; filename=%22x")";
    // Characters outside ASCII are left readable, not percent-encoded.
    QTest::newRow("chinese") << QStringLiteral("床位") << QStringLiteral(R"(form-data; name="床位")");
}

void TestMultipartEncoding::disposition()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(multipartDisposition(name), expected);
}

void TestMultipartEncoding::jsonObjectAsForm()
{
    // The two functions are chained here: the object becomes a field list first, then parts, where
    // the number 7 turns into the text 7.
    const QJsonObject object{{"password", "new pw"}, {"uid", 7}, {"note", QJsonValue::Null}};
    const QList<MultipartField> parts = multipartFields(fieldsFromJsonObject(object));
    // The object's own (key) order; its null member is left out like any field without a value.
    QCOMPARE(parts, (QList<MultipartField>{{"password", "new pw"}, {"uid", "7"}}));
}

QTEST_GUILESS_MAIN(TestMultipartEncoding)
#include "tst_multipartencoding.moc"
