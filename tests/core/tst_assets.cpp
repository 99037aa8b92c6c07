// The packed assets of one interface load: names resolved through the load's own manifest and
// reader, the icon font's class map read from that load's table, and the QML singleton answering
// with the assets of the load that owns the engine.

#include "appcontext.h"
#include "assets.h"
#include "loadbuilder.h"
#include "localstore.h"
#include "sessionstore.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The core module's types, linked in with the core library.
void qml_register_types_Mattress_Core();

namespace {

/// A table of its own: logical name -> key, key -> bytes; every read is counted.
struct Table
{
    QHash<QString, QString> manifest;
    QHash<QString, QByteArray> bytes;
    int reads = 0;

    Assets *make(QObject *parent = nullptr)
    {
        return new Assets(
            manifest,
            [this](const QString &key) {
                ++reads;
                return bytes.value(key);
            },
            parent);
    }
};

Table iconTable(int codePoint)
{
    Table t;
    t.manifest = {{"iconfont.json", "/assets/iconfont.json"},
                  {"login-bg", "/assets/login-bg.png"},
                  {"Missing.qml", "/views/Missing.qml"}};
    t.bytes = {{"/assets/iconfont.json",
                QStringLiteral(R"({"icon-bed": %1, "icon-zero": 0})").arg(codePoint).toUtf8()}};
    return t;
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { qml_register_types_Mattress_Core(); }
    void namesAndAddresses_data();
    void namesAndAddresses();
    void iconClasses_data();
    void iconClasses();
    void eachLoadReadsItsOwnTable();
    void singletonAnswersWithTheLoadOfTheEngine();
    void iconFontIsLoadedOnceAndNamed();
};

void TestAssets::namesAndAddresses_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    QTest::newRow("known name") << "url"
                                << "login-bg"
                                << "app://local/assets/login-bg.png";
    QTest::newRow("unknown name") << "url"
                                  << "nothing"
                                  << "";
    // A view that is packed but not compiled into the program is read from the table.
    QTest::newRow("view outside the compiled module") << "url"
                                                      << "Missing.qml"
                                                      << "app://local/views/Missing.qml";
    QTest::newRow("table path") << "pathUrl"
                                << "/assets/x.png"
                                << "app://local/assets/x.png";
    QTest::newRow("address of another host") << "pathUrl"
                                             << "//host/x.png"
                                             << "//host/x.png";
    QTest::newRow("web address") << "pathUrl"
                                 << "http://host/x.png"
                                 << "http://host/x.png";
    QTest::newRow("has known") << "has"
                               << "login-bg"
                               << "true";
    QTest::newRow("has unknown") << "has"
                                 << "nothing"
                                 << "false";
}

void TestAssets::namesAndAddresses()
{
    QFETCH(QString, call);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    Table table = iconTable(0xe600);
    std::unique_ptr<Assets> assets(table.make());
    QString actual;
    if (call == QLatin1String("url"))
        actual = assets->url(argument).toString();
    else if (call == QLatin1String("pathUrl"))
        actual = assets->pathUrl(argument).toString();
    else
        actual = assets->has(argument) ? QStringLiteral("true") : QStringLiteral("false");
    QCOMPARE(actual, expected);
}

void TestAssets::iconClasses_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("codePoint");
    QTest::newRow("bare class") << "icon-bed" << 0xe600;
    QTest::newRow("with the font's own class") << "iconfont icon-bed" << 0xe600;
    QTest::newRow("extra spaces") << "  iconfont   icon-bed " << 0xe600;
    QTest::newRow("unknown class") << "icon-none" << 0;
    QTest::newRow("class mapped to zero") << "icon-zero" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestAssets::iconClasses()
{
    QFETCH(QString, className);
    QFETCH(int, codePoint);
    Table table = iconTable(0xe600);
    std::unique_ptr<Assets> assets(table.make());
    QCOMPARE(assets->iconCodePoint(className), codePoint);
    const char32_t c = char32_t(codePoint);
    QCOMPARE(assets->iconText(className), codePoint ? QString::fromUcs4(&c, 1) : QString());
}

void TestAssets::eachLoadReadsItsOwnTable()
{
    Table first = iconTable(0xe600);
    Table second = iconTable(0xe700);
    std::unique_ptr<Assets> a(first.make());
    std::unique_ptr<Assets> b(second.make());
    // The map is read on first use and kept; a second set of assets is not handed the first's.
    QCOMPARE(a->iconCodePoint(QStringLiteral("icon-bed")), 0xe600);
    QCOMPARE(b->iconCodePoint(QStringLiteral("icon-bed")), 0xe700);
    QCOMPARE(a->iconCodePoint(QStringLiteral("icon-bed")), 0xe600);
    QCOMPARE(first.reads, 1);
    QCOMPARE(second.reads, 1);

    // Without a table, nothing is named and nothing is read.
    std::unique_ptr<Assets> none(new Assets({}, {}));
    QVERIFY(none->url(QStringLiteral("login-bg")).isEmpty());
    QVERIFY(none->text(QStringLiteral("iconfont.json")).isEmpty());
    QCOMPARE(none->iconCodePoint(QStringLiteral("icon-bed")), 0);
}

void TestAssets::singletonAnswersWithTheLoadOfTheEngine()
{
    QTemporaryDir dir;
    LocalStore local(dir.filePath(QStringLiteral("local.json")));
    SessionStore session;
    Table firstTable = iconTable(0xe600);
    Table secondTable = iconTable(0xe700);
    const auto firstLoad = LoadBuilder::build({&local, &session});
    const auto secondLoad = LoadBuilder::build({&local, &session});
    AppContext &first = *firstLoad;
    AppContext &second = *secondLoad;
    // A context handed no assets names nothing (rather than failing in the views).
    QVERIFY(first.assets());
    QVERIFY(!first.assets()->has(QStringLiteral("login-bg")));
    first.setAssets(firstTable.make());
    QPointer<Assets> secondAssets = secondTable.make();
    second.setAssets(secondAssets);
    QCOMPARE(secondAssets->parent(), &second);

    const auto glyphIn = [](AppContext &context) -> QString {
        QQmlEngine engine;
        context.attach(&engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Mattress.Core as Core
            QtObject { property string glyph: Core.Assets.iconText("icon-bed") }
        )",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            return component.errorString();
        return object->property("glyph").toString();
    };
    const char32_t a = 0xe600, b = 0xe700;
    QCOMPARE(glyphIn(first), QString::fromUcs4(&a, 1));
    QCOMPARE(glyphIn(second), QString::fromUcs4(&b, 1));
    // The engine did not take the load's assets: they are still there after it is gone.
    QVERIFY(secondAssets);
    QCOMPARE(secondAssets->iconCodePoint(QStringLiteral("icon-bed")), 0xe700);

    // Replacing the assets drops the ones before.
    second.setAssets(firstTable.make());
    QVERIFY(!secondAssets);
}

// The packed icon font is put among the application's fonts once and named by its family, so
// every glyph of every load draws with the same face and no view needs a font loader of its own.
void TestAssets::iconFontIsLoadedOnceAndNamed()
{
    QFile ttf(QStringLiteral(MATTRESS_SOURCE_DIR "/resources/iconfont/iconfont.ttf"));
    QVERIFY(ttf.open(QIODevice::ReadOnly));
    Table table;
    table.manifest = {{"iconfont.ttf", "/assets/iconfont.ttf"}};
    table.bytes = {{"/assets/iconfont.ttf", ttf.readAll()}};
    std::unique_ptr<Assets> first(table.make());
    const QString family = first->iconFamily();
    QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family));
    // The face holds the glyph of a class the map names (the in-bed icon, U+E603).
    QVERIFY(QFontMetrics(QFont(family)).inFontUcs4(0xe603));
    // A second load reads nothing again.
    const int reads = table.reads;
    std::unique_ptr<Assets> second(table.make());
    QCOMPARE(second->iconFamily(), family);
    QCOMPARE(table.reads, reads);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestAssets test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_assets.moc"
