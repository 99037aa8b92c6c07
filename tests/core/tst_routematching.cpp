// Route patterns against paths, paths filled from parameters, and the query text of a location, as
// tables of small cases.

#include "routematching.h"

#include <QTest>

// Runs four free functions on literal input: matching a pattern against path segments, filling a
// pattern from parameters, parsing query text and writing it. QTest pairs each slot with the slot
// of the same name ending in _data, which declares the columns and rows that QFETCH then reads by
// name. The two writing tests also feed their text back through the matcher or the parser, so a
// change to one direction has to keep the other in step. The tests share no state.
class TestRouteMatching : public QObject
{
    Q_OBJECT

  private slots:
    void matchRoutePattern_data();
    void matchRoutePattern();
    void fillRoutePattern_data();
    void fillRoutePattern();
    void parseRouteQueryText_data();
    void parseRouteQueryText();
    void routeQueryText_data();
    void routeQueryText();
};

// In the scored rows the result follows the loosest segment, not a sum: "/system/Device" and
// "/home" both give 2, "/updatePwd/:uid" gives 1, and a pattern with a repeating parameter gives
// 0.
void TestRouteMatching::matchRoutePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<int>("score"); // -1: not compared
    QTest::addColumn<QVariantMap>("params");

    const QVariantMap none;
    QTest::newRow("static") << "/home"
                            << "/home" << true << 2 << none;
    QTest::newRow("static ignores case") << "/system/Device"
                                         << "/SYSTEM/device" << true << 2 << none;
    QTest::newRow("extra segment") << "/home"
                                   << "/home/more" << false << -1 << none;
    QTest::newRow("missing segment") << "/system/device"
                                     << "/system" << false << -1 << none;
    // The doubled, tripled and trailing slashes yield no segments, so just "system" and "device"
    // are matched.
    QTest::newRow("empty segments skipped") << "/system/device"
                                            << "//system///device/" << true << 2 << none;
    QTest::newRow("parameter") << "/updatePwd/:uid"
                               << "/updatePwd/7" << true << 1 << QVariantMap{{"uid", "7"}};
    // Splitting has to come before decoding. The %2F stays inside one segment and becomes a slash
    // in the value; decoded first, the path would have a segment too many for the pattern.
    QTest::newRow("parameter decoded")
        << "/user/:name"
        << "/user/a%2Fb%20%E5%BC%A0" << true << 1 << QVariantMap{{"name", QStringLiteral("a/b 张")}};
    QTest::newRow("parameter with regex") << "/user/:id(\\d+)"
                                          << "/user/12" << true << 1 << QVariantMap{{"id", "12"}};
    QTest::newRow("parameter missing") << "/user/:id"
                                       << "/user" << false << -1 << none;
    // An optional parameter that is absent adds no key at all, since the found map is compared
    // with an empty one.
    QTest::newRow("optional parameter absent") << "/user/:id?"
                                               << "/user" << true << -1 << none;
    QTest::newRow("optional parameter present") << "/user/:id?"
                                                << "/user/3" << true << 1 << QVariantMap{{"id", "3"}};
    QTest::newRow("catch-all") << "/:pathMatch(.*)*"
                               << "/no/such%20page" << true << 0
                               << QVariantMap{{"pathMatch", QStringList{"no", "such page"}}};
    // The root path has no segments, yet the repeating parameter is still entered, as an empty
    // list.
    QTest::newRow("catch-all at the root") << "/:pathMatch(.*)*"
                                           << "/" << true << 0 << QVariantMap{{"pathMatch", QStringList{}}};
    QTest::newRow("one or more, none given") << "/files/:rest+"
                                             << "/files" << false << -1 << none;
    QTest::newRow("one or more") << "/files/:rest+"
                                 << "/files/a/b" << true << 0 << QVariantMap{{"rest", QStringList{"a", "b"}}};
}

void TestRouteMatching::matchRoutePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, path);
    QFETCH(bool, matches);
    QFETCH(int, score);
    QFETCH(QVariantMap, params);

    QVariantMap found;
    // The leading :: is needed because the slot has the same name and would hide the free
    // function. Any result from 0 up counts as a match.
    const int result = ::matchRoutePattern(pattern, routePathSegments(path), found);
    QCOMPARE(result >= 0, matches);
    // On a mismatch neither the score nor the contents of the map are checked.
    if (!matches)
        return;
    if (score >= 0)
        QCOMPARE(result, score);
    QCOMPARE(found, params);
}

void TestRouteMatching::fillRoutePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("expected");

    QTest::newRow("static") << "/system/device" << QVariantMap() << "/system/device";
    QTest::newRow("root") << "/" << QVariantMap() << "/";
    // A slash or question mark inside a value is encoded, so the value remains one segment and
    // does not start a query.
    QTest::newRow("parameter encoded") << "/user/:name" << QVariantMap{{"name", QStringLiteral("a/b c?张")}}
                                       << "/user/a%2Fb%20c%3F%E5%BC%A0";
    QTest::newRow("optional left out") << "/user/:id?" << QVariantMap() << "/user";
    QTest::newRow("number") << "/user/:id" << QVariantMap{{"id", 42}} << "/user/42";
    // Each list element becomes a segment of its own, joined by plain slashes and encoded
    // separately.
    QTest::newRow("list") << "/:pathMatch(.*)*" << QVariantMap{{"pathMatch", QStringList{"a", "b c"}}}
                          << "/a/b%20c";
}

void TestRouteMatching::fillRoutePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QVariantMap, params);
    QFETCH(QString, expected);
    QCOMPARE(::fillRoutePattern(pattern, params), expected);

    // What is filled in matches the pattern again and gives the same parameters back.
    QVariantMap again;
    QVERIFY(::matchRoutePattern(pattern, routePathSegments(expected), again) >= 0);
    // Compared as text, because a path gives text back: 42 goes in as a number and returns as
    // "42".
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QCOMPARE(again.value(it.key()).toString(), it.value().toString());
}

void TestRouteMatching::parseRouteQueryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantMap>("expected");

    // A null value marks a key without an equals sign and keeps it apart from "a=", whose value is
    // an empty string.
    const QVariant null = QVariant::fromValue(nullptr);
    QTest::newRow("empty") << "" << QVariantMap();
    QTest::newRow("pairs") << "uid=7&name=x" << QVariantMap{{"uid", "7"}, {"name", "x"}};
    QTest::newRow("plus is a space") << "q=a+b" << QVariantMap{{"q", "a b"}};
    // An encoded %2B must stay a plus, so pluses are turned into spaces before percent-decoding,
    // not after it.
    QTest::newRow("percent-decoded") << "q=%E5%BC%A0%2B%26" << QVariantMap{{"q", QStringLiteral("张+&")}};
    QTest::newRow("key without value is null") << "flag&a=" << QVariantMap{{"flag", null}, {"a", ""}};
    QTest::newRow("repeated key gives a list")
        << "b=1&b=2&b=3" << QVariantMap{{"b", QVariantList{"1", "2", "3"}}};
    QTest::newRow("empty pairs skipped") << "&&a=1&" << QVariantMap{{"a", "1"}};
}

void TestRouteMatching::parseRouteQueryText()
{
    QFETCH(QString, text);
    QFETCH(QVariantMap, expected);
    QCOMPARE(::parseRouteQueryText(text), expected);
}

void TestRouteMatching::routeQueryText_data()
{
    QTest::addColumn<QVariantMap>("query");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QVariantMap() << "";
    // The map iterates in key order, which puts params ahead of redirect in the expected text.
    QTest::newRow("reserved characters") << QVariantMap{{"redirect", "/a?b=c&d"}, {"params", "{\"x\":1}"}}
                                         << "params=%7B%22x%22%3A1%7D&redirect=%2Fa%3Fb%3Dc%26d";
    QTest::newRow("space and chinese")
        << QVariantMap{{"q", QStringLiteral("张 三")}} << "q=%E5%BC%A0%20%E4%B8%89";
    QTest::newRow("null is a bare key") << QVariantMap{{"flag", QVariant::fromValue(nullptr)}} << "flag";
    QTest::newRow("list repeats the key") << QVariantMap{{"b", QStringList{"1", "2"}}} << "b=1&b=2";
}

void TestRouteMatching::routeQueryText()
{
    QFETCH(QVariantMap, query);
    QFETCH(QString, expected);
    const QString text = ::routeQueryText(query);
    QCOMPARE(text, expected);
    // Parsed back, the text gives the same query (lists of texts as lists).
    const QVariantMap back = ::parseRouteQueryText(text);
    QCOMPARE(back.keys(), query.keys());
    // toStringList turns a single text into a list of one, so single values and repeated keys go
    // through the same comparison.
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        QCOMPARE(back.value(it.key()).toStringList(), it.value().toStringList());
}

QTEST_GUILESS_MAIN(TestRouteMatching)
#include "tst_routematching.moc"
