/*
 * Exercises the theme configuration from its stored JSON text up to live QML bindings. The store
 * tests write raw text into a LocalStore, let ThemeConfigStore save, restore or look it up, and
 * compare the record's values, types, order and change signals. The palette tests then build a
 * Palette on such a store and check the derived colours, contrast ratios and control sizes. Test
 * functions share the temporary folder and LocalStore that init creates and cleanup destroys, so
 * nothing saved by one row reaches the next. The last test builds a complete load and follows a
 * colour change through to a QML item.
 */
#include "appcontext.h"
#include "colormix.h"
#include "loadbuilder.h"
#include "localstore.h"
#include "palette.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "themeconfigfields.h"
#include "themeconfigstore.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The QML tooling names a module's registration function after its URI, here Mattress.Core with
// the dot turned into an underscore. Declaring it by hand lets initTestCase call it, so that the
// import in partsOfALoad can resolve.
void qml_register_types_Mattress_Core();

namespace {

// The full key, as rawGet and rawSet take it. The get and set calls of LocalStore take the short
// name "themeConfig" and reach the same entry, which the save test confirms by reading the record
// both ways.
const QString RecordKey = QStringLiteral("mattress.themeConfig");

// Expected channels on the 0 to 255 scale, held as doubles because mixed shades have fractions,
// such as 121.3 for the red of the first light primary shade.
struct Rgb
{
    double r, g, b;
};

/// Compares the unrounded channels of @p colour with @p expected (0 to 255 each).
bool sameChannels(const QColor &colour, Rgb expected)
{
    // QColor keeps 16-bit channels, so a stored channel moves in steps of about 0.004 on this
    // scale and 0.01 absorbs that rounding. It is still tight enough to fail a shade cut to whole
    // channels: 121 against an expected 121.3 misses by 0.3.
    const double tolerance = 0.01;
    return qAbs(colour.redF() * 255 - expected.r) < tolerance &&
           qAbs(colour.greenF() * 255 - expected.g) < tolerance &&
           qAbs(colour.blueF() * 255 - expected.b) < tolerance;
}

// Failure text for sameChannels. It prints two decimals because the usual hex name of a colour
// would hide the fraction that made the comparison fail.
QString channelsText(const QColor &colour)
{
    return QStringLiteral("rgb(%1, %2, %3)")
        .arg(colour.redF() * 255, 0, 'f', 2)
        .arg(colour.greenF() * 255, 0, 'f', 2)
        .arg(colour.blueF() * 255, 0, 'f', 2);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot with the suffix _data fills the table for the slot of the same name, which then runs once
// per row, so the two names must stay in step.
class TestThemeConfig : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsInOrder_data();
    void defaultsInOrder();
    void saveWritesWholeRecordInFieldOrder();
    void setThemeConfigReplacesWholeRecord();
    void setThemeConfigTakesDefaultsForUnusableValues_data();
    void setThemeConfigTakesDefaultsForUnusableValues();
    void setFieldChangesMemoryOnly();
    void typedPropertiesFollowTheRecord_data();
    void typedPropertiesFollowTheRecord();
    void restoreFromLocal();
    void unreadableSavedRecordCountsAsNone_data();
    void unreadableSavedRecordCountsAsNone();
    void componentSizeLookup_data();
    void componentSizeLookup();
    void savedWindowFilter_data();
    void savedWindowFilter();

    void paletteShadesOfDefaultPrimary();
    void paletteFollowsRecord();
    void paletteDarkMode();
    void contrastRatioKnownPairs();
    void paletteTextIsReadable_data();
    void paletteTextIsReadable();
    void drawerColourArithmetic_data();
    void drawerColourArithmetic();
    void sizes_data();
    void sizes();
    void fontFamiliesStartWithCjkFace();

    void partsOfALoad();

  private:
    // Declared before m_local so that, even without cleanup, the store is destroyed before the
    // folder holding its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalStore> m_local;
};

void TestThemeConfig::initTestCase()
{
    qml_register_types_Mattress_Core();
}

// Runs before every test function and again before every data row, giving each a store on a file
// that does not exist yet. The _data slots run outside this bracket, while both pointers are null,
// so they must not touch m_local.
void TestThemeConfig::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_local = std::make_unique<LocalStore>(m_dir->filePath(QStringLiteral("local.json")));
}

void TestThemeConfig::cleanup()
{
    // The store goes first, because destroying the QTemporaryDir deletes the folder its file lives
    // in.
    m_local.reset();
    m_dir.reset();
}

// Spells out the expected record by hand rather than reading it from themeConfigFields(), so a
// changed default or a moved field shows up as a failing row.
void TestThemeConfig::defaultsInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    // Order and C++ type both count here: the position becomes the index column, and a literal
    // such as 30 or false fixes the type the store must return. A new field needs its row at the
    // right place, and the count of 46 raised in the three comparisons that use it.
    const std::pair<const char *, QVariant> expected[] = {
        {"isDrawer", false},
        {"primary", QStringLiteral("#409eff")},
        {"isIsDark", false},
        {"logoBar", QStringLiteral("#222d32")},
        {"topBar", QStringLiteral("#222d32")},
        {"topBarColor", QStringLiteral("#FFFFFF")},
        {"isTopBarColorGradual", false},
        {"menuBar", QStringLiteral("#2f4050")},
        {"menuBarColor", QStringLiteral("#fff")},
        {"menuBarActiveColor", QStringLiteral("rgba(0, 0, 0, 0.2)")},
        {"isMenuBarColorGradual", false},
        {"columnsMenuBar", QStringLiteral("#545c64")},
        {"columnsMenuBarColor", QStringLiteral("#e6e6e6")},
        {"isColumnsMenuBarColorGradual", false},
        {"isColumnsMenuHoverPreload", false},
        {"isCollapse", false},
        {"isUniqueOpened", true},
        {"isFixedHeader", false},
        {"isFixedHeaderChange", false},
        {"isClassicSplitMenu", false},
        {"isLockScreen", false},
        {"lockScreenTime", 30},
        {"isShowLogo", true},
        {"isShowLogoChange", false},
        {"isBreadcrumb", true},
        {"isTagsview", true},
        {"isBreadcrumbIcon", false},
        {"isTagsviewIcon", false},
        {"isCacheTagsView", false},
        {"isSortableTagsView", true},
        {"isShareTagsView", false},
        {"isFooter", false},
        {"isGrayscale", false},
        {"isInvert", false},
        {"isWartermark", false},
        {"wartermarkText", QStringLiteral("system-manage")},
        {"tagsStyle", QStringLiteral("tags-style-five")},
        {"animation", QStringLiteral("slide-right")},
        {"columnsAsideStyle", QStringLiteral("columns-round")},
        {"columnsAsideLayout", QStringLiteral("columns-vertical")},
        {"layout", QStringLiteral("defaults")},
        {"globalTitle", QStringLiteral("后台管理系统")},
        {"globalViceTitleMsg", QStringLiteral("system-manage")},
        {"globalI18n", QStringLiteral("zh-cn")},
        {"globalComponentSize", QStringLiteral("large")},
        {"remindUnacknowledged", 0},
    };
    int index = 0;
    for (const auto &[name, value] : expected) {
        QTest::newRow(name) << index << QString::fromLatin1(name) << value;
        ++index;
    }
}

void TestThemeConfig::defaultsInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QVariant, value);

    // The size is checked before at(index), since a shorter list would make that access go out of
    // range. A field inserted in the middle shifts the ones after it, so the later rows fail as
    // well.
    const QStringList names = ThemeConfigStore::fieldNames();
    QCOMPARE(names.size(), 46);
    QCOMPARE(names.at(index), name);

    ThemeConfigStore store;
    QCOMPARE(store.themeConfig().size(), 46);
    QCOMPARE(store.field(name), value);
    // QVariant compares numbers by value across types, so 30 and 30.0 would pass the line above.
    // Comparing the type ids as well pins the stored type.
    QCOMPARE(store.field(name).typeId(), value.typeId());
}

void TestThemeConfig::saveWritesWholeRecordInFieldOrder()
{
    ThemeConfigStore store;
    store.setLocalStore(m_local.get());
    // One value away from its default shows that the current record is written and not just the
    // table of defaults.
    store.setIsLockScreen(true);
    store.save();

    // The order has to be checked on the raw text, because QJsonObject sorts its keys and would
    // lose the order in which they were written.
    const auto text = m_local->rawGet(RecordKey);
    QVERIFY(text);
    QVERIFY2(
        text->startsWith(QStringLiteral("{\"isDrawer\":false,\"primary\":\"#409eff\",\"isIsDark\":false,")),
        qPrintable(*text));

    // Every field is there, once, in record order.
    qsizetype last = -1;
    for (const QString &name : ThemeConfigStore::fieldNames()) {
        // The quotes and the colon keep a name from matching inside a longer one: "isTagsview": is
        // not found in "isTagsviewIcon":.
        const QString key = QLatin1Char('"') + name + QStringLiteral("\":");
        const qsizetype at = text->indexOf(key);
        // A missing key gives -1, which is not greater than the starting value of last, so even
        // the first field cannot be absent unnoticed. For later fields the same test also catches
        // a key that comes too early.
        QVERIFY2(at > last, qPrintable(name));
        QCOMPARE(text->count(key), 1);
        last = at;
    }
    const QJsonObject saved = QJsonDocument::fromJson(text->toUtf8()).object();
    QCOMPARE(saved.size(), 46);
    QCOMPARE(saved.value(QStringLiteral("isLockScreen")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("lockScreenTime")).toInt(), 30);
    QCOMPARE(saved.value(QStringLiteral("globalTitle")).toString(), QStringLiteral("后台管理系统"));
    // The local store's own reading gives the same record back.
    QCOMPARE(m_local->get(QStringLiteral("themeConfig"))->toObject(), saved);
}

// Covers the three forms of input setThemeConfig meets: a partial record, a record wrapped under
// the key "themeConfig", and the record the store already holds.
void TestThemeConfig::setThemeConfigReplacesWholeRecord()
{
    ThemeConfigStore store;
    QSignalSpy changed(&store, &ThemeConfigStore::themeConfigChanged);
    store.setPrimary(QStringLiteral("#ff0000"));
    store.setLockScreenTime(12);
    QCOMPARE(changed.size(), 2);

    // Fields the new record lacks take their defaults, not the values they had.
    store.setThemeConfig(
        {{QStringLiteral("layout"), QStringLiteral("classic")}, {QStringLiteral("notAField"), 1}});
    // Two setters gave two signals and the replacement adds one more, although it alters layout,
    // primary and lockScreenTime together. Listeners therefore see a replaced record as a single
    // change.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(store.layout(), QStringLiteral("classic"));
    QCOMPARE(store.primary(), QStringLiteral("#409eff"));
    QCOMPARE(store.lockScreenTime(), 30);
    QVERIFY(!store.themeConfig().contains(QStringLiteral("notAField")));

    // The store action's payload form.
    const QVariantMap record{{QStringLiteral("layout"), QStringLiteral("columns")},
                             {QStringLiteral("isDrawer"), true}};
    store.setThemeConfig({{QStringLiteral("themeConfig"), record}});
    QCOMPARE(store.layout(), QStringLiteral("columns"));
    QVERIFY(store.isDrawer());

    // The same record again changes nothing.
    const auto before = changed.size();
    // Feeding the store its own full record must stay silent, otherwise listeners would do their
    // work again for nothing.
    store.setThemeConfig(store.themeConfig());
    QCOMPARE(changed.size(), before);
}

// Each row gives one field a value and names what the record must hold afterwards. The rows for
// lockScreenTime mark out its range: 1 and 9999 are kept, while 0, -5 and 10000 turn into the
// default of 30.
void TestThemeConfig::setThemeConfigTakesDefaultsForUnusableValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("kept");

    // The text "true" would become true under QVariant's own conversion, so expecting false shows
    // that a flag must arrive as a real bool.
    QTest::newRow("flag as text") << "isLockScreen" << QVariant(QStringLiteral("true")) << QVariant(false);
    // This flag defaults to true, so a null that was merely converted to false would be noticed.
    QTest::newRow("flag as null") << "isTagsview" << QVariant::fromValue(nullptr) << QVariant(true);
    QTest::newRow("number as text") << "lockScreenTime" << QVariant(QStringLiteral("abc")) << QVariant(30);
    // A whole number is accepted from another numeric type but stored as int: 45.0 becomes 45, and
    // the type check in the test would fail if the double were kept.
    QTest::newRow("number as double") << "lockScreenTime" << QVariant(45.0) << QVariant(45);
    QTest::newRow("number as long") << "lockScreenTime" << QVariant(qint64(9999)) << QVariant(9999);
    // 1e12 does not fit in an int, so it has to be refused before any narrowing could turn it into
    // some arbitrary number.
    QTest::newRow("number out of range") << "lockScreenTime" << QVariant(1e12) << QVariant(30);
    QTest::newRow("countdown zero") << "lockScreenTime" << QVariant(0) << QVariant(30);
    QTest::newRow("countdown negative") << "lockScreenTime" << QVariant(-5) << QVariant(30);
    QTest::newRow("countdown above the settings' limit")
        << "lockScreenTime" << QVariant(10000) << QVariant(30);
    QTest::newRow("countdown at one") << "lockScreenTime" << QVariant(1) << QVariant(1);
    QTest::newRow("unknown layout") << "layout" << QVariant(QStringLiteral("grid"))
                                    << QVariant(QStringLiteral("defaults"));
    QTest::newRow("known layout") << "layout" << QVariant(QStringLiteral("columns"))
                                  << QVariant(QStringLiteral("columns"));
    QTest::newRow("unknown tag style") << "tagsStyle" << QVariant(QStringLiteral("tags-style-two"))
                                       << QVariant(QStringLiteral("tags-style-five"));
    QTest::newRow("unknown animation")
        << "animation" << QVariant(QStringLiteral("fade")) << QVariant(QStringLiteral("slide-right"));
    QTest::newRow("unknown column highlight")
        << "columnsAsideStyle" << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("columns-round"));
    QTest::newRow("unknown column arrangement") << "columnsAsideLayout" << QVariant(QStringLiteral(""))
                                                << QVariant(QStringLiteral("columns-vertical"));
    QTest::newRow("unknown control size")
        << "globalComponentSize" << QVariant(QStringLiteral("huge")) << QVariant(QStringLiteral("large"));
    QTest::newRow("text as number") << "layout" << QVariant(3) << QVariant(QStringLiteral("defaults"));
    QTest::newRow("text as list") << "primary" << QVariant(QVariantList{1, 2})
                                  << QVariant(QStringLiteral("#409eff"));
    QTest::newRow("good text") << "primary" << QVariant(QStringLiteral("#67c23a"))
                               << QVariant(QStringLiteral("#67c23a"));
}

void TestThemeConfig::setThemeConfigTakesDefaultsForUnusableValues()
{
    QFETCH(QString, name);
    QFETCH(QVariant, given);
    QFETCH(QVariant, kept);

    ThemeConfigStore store;
    store.setThemeConfig({{name, given}});
    QCOMPARE(store.field(name), kept);
    // Without this a kept 45.0 would pass as equal to 45.
    QCOMPARE(store.field(name).typeId(), kept.typeId());
}

// setField reports through its return value whether it took the value: an unknown name and a text
// for a number both give false. An accepted change stays in memory until save is called, even
// though a local store is set.
void TestThemeConfig::setFieldChangesMemoryOnly()
{
    ThemeConfigStore store;
    store.setLocalStore(m_local.get());
    QVERIFY(store.setField(QStringLiteral("isCollapse"), true));
    QVERIFY(!store.setField(QStringLiteral("noSuchField"), true));
    QVERIFY(!store.setField(QStringLiteral("lockScreenTime"), QStringLiteral("soon")));
    QCOMPARE(store.lockScreenTime(), 30);
    QVERIFY(store.isCollapse());
    // The key is still absent here, so neither setLocalStore nor setField has written anything.
    QVERIFY(!m_local->rawGet(RecordKey));
    store.save();
    QVERIFY(
        m_local->get(QStringLiteral("themeConfig"))->toObject().value(QStringLiteral("isCollapse")).toBool());
}

// Every field is a typed property of its own name that reads and writes that field of the record.
void TestThemeConfig::typedPropertiesFollowTheRecord_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("other"); // a value the field may hold other than its default
    // Rows come from the field table itself, so a field added there is tested without touching
    // this function, and fails with "no property" if the store has no property of that name.
    for (const ThemeConfigField &f : themeConfigFields()) {
        QVariant other;
        switch (f.type) {
        case QMetaType::Bool:
            other = !f.defaultValue.toBool();
            break;
        case QMetaType::Int:
            // One above the default stays within range for both numbers of the record: 31 for
            // lockScreenTime and 1 for remindUnacknowledged.
            other = f.defaultValue.toInt() + 1;
            break;
        default:
            // A text field without an allowed list takes free text, so any string unlike the
            // default will do. With a list, the value must come from it or setField would refuse
            // it.
            if (f.allowed.isEmpty())
                other = QStringLiteral("#123456");
            else // the first allowed value that is not the default
                other = f.allowed.at(f.allowed.indexOf(f.defaultValue.toString()) == 0 ? 1 : 0);
        }
        QTest::addRow("%s", qPrintable(f.name)) << f.name << other;
    }
}

// Goes round in both directions: a value set by field name is read back through the property, then
// the default is written through the property and read back by name. A property wired to the wrong
// field fails one of the two.
void TestThemeConfig::typedPropertiesFollowTheRecord()
{
    QFETCH(QString, field);
    QFETCH(QVariant, other);
    ThemeConfigStore store;
    const QMetaObject *meta = store.metaObject();
    const int index = meta->indexOfProperty(field.toLatin1().constData());
    QVERIFY2(index >= 0, "no property");
    const QMetaProperty property = meta->property(index);
    QCOMPARE(property.metaType().id(), other.typeId());
    QVERIFY(property.hasNotifySignal());
    // The typed properties share the one signal of the whole record, so a QML binding on any of
    // them is evaluated again when another field changes.
    QCOMPARE(property.notifySignal(), QMetaMethod::fromSignal(&ThemeConfigStore::themeConfigChanged));

    const QVariant defaultValue = store.field(field);
    // Guards the row itself: if both values were equal, the reads below would pass without
    // anything having moved.
    QVERIFY(defaultValue != other);
    QCOMPARE(property.read(&store), defaultValue);
    QVERIFY(store.setField(field, other));
    QCOMPARE(property.read(&store), other);
    QVERIFY(property.write(&store, defaultValue));
    QCOMPARE(store.field(field), defaultValue);
}

// Restores a partial record together with the separately stored style text, then saves through the
// restored store, and finally tries a local store with nothing in it.
void TestThemeConfig::restoreFromLocal()
{
    // Written before the ThemeConfigStore exists, as it would be by an earlier run. Five fields
    // are present, so the others have to come from the defaults.
    m_local->rawSet(RecordKey,
                    QStringLiteral(R"({"isDrawer":true,"layout":"columns","globalComponentSize":"small",)"
                                   R"("lockScreenTime":7,"primary":"#67c23a"})"));
    m_local->set(QStringLiteral("themeConfigStyle"),
                 QJsonValue(QStringLiteral("--el-color-primary:#67c23a;")));

    ThemeConfigStore store;
    QSignalSpy changed(&store, &ThemeConfigStore::themeConfigChanged);
    QSignalSpy styleChanged(&store, &ThemeConfigStore::themeConfigStyleChanged);
    QVERIFY(store.restoreFromLocal(m_local.get()));
    // Five fields arrive with one signal, and the style text has a signal of its own.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(styleChanged.size(), 1);
    QVERIFY(store.isDrawer());
    QCOMPARE(store.layout(), QStringLiteral("columns"));
    QCOMPARE(store.globalComponentSize(), QStringLiteral("small"));
    QCOMPARE(store.lockScreenTime(), 7);
    QCOMPARE(store.primary(), QStringLiteral("#67c23a"));
    QCOMPARE(store.globalTitle(), QStringLiteral("后台管理系统")); // absent from the saved copy
    // A record saved before the reminder existed reads as no reminder.
    QCOMPARE(store.field(QStringLiteral("remindUnacknowledged")).toInt(), 0);
    QCOMPARE(store.themeConfigStyle(), QStringLiteral("--el-color-primary:#67c23a;"));

    // The restore also tells the store where later saves go.
    store.setIsFooter(true);
    store.save();
    QVERIFY(
        m_local->get(QStringLiteral("themeConfig"))->toObject().value(QStringLiteral("isFooter")).toBool());

    // Nothing saved: nothing restored, the record stays as it is.
    QTemporaryDir emptyDir;
    LocalStore empty(emptyDir.filePath(QStringLiteral("local.json")));
    ThemeConfigStore fresh;
    // A layout other than the default "defaults" is needed here, because only then can a record
    // left alone be told from one reset.
    fresh.setLayout(QStringLiteral("transverse"));
    QVERIFY(!fresh.restoreFromLocal(&empty));
    QCOMPARE(fresh.layout(), QStringLiteral("transverse"));
    QCOMPARE(fresh.themeConfigStyle(), QString());
}

// Each text is broken or holds something other than a JSON object. The first lacks its closing
// brace, so the layout it names must not be picked up, and the list must not be searched for a
// record inside it.
void TestThemeConfig::unreadableSavedRecordCountsAsNone_data()
{
    QTest::addColumn<QString>("saved");
    QTest::newRow("cut off") << R"({"layout":"classic")";
    QTest::newRow("empty") << "";
    QTest::newRow("not JSON") << "themeConfig";
    QTest::newRow("a list") << R"([{"layout":"classic"}])";
    QTest::newRow("a text") << R"("classic")";
    QTest::newRow("null") << "null";
}

void TestThemeConfig::unreadableSavedRecordCountsAsNone()
{
    QFETCH(QString, saved);
    m_local->rawSet(RecordKey, saved);

    ThemeConfigStore store;
    // "default" is the name of a size here and not the record's default, which is "large". Both
    // setters move away from the defaults so that a failed restore which reset the record would be
    // noticed.
    store.setGlobalComponentSize(QStringLiteral("default"));
    store.setLayout(QStringLiteral("transverse"));
    // The spy is created after the setters, so its count covers the restore alone.
    QSignalSpy changed(&store, &ThemeConfigStore::themeConfigChanged);
    QVERIFY(!store.restoreFromLocal(m_local.get()));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(store.layout(), QStringLiteral("transverse"));
    QVERIFY(!ThemeConfigStore::savedRecord(m_local.get()));
    // With no usable saved record the lookup falls through to the record passed in, which holds
    // "default".
    QCOMPARE(ThemeConfigStore::componentSizeFor(m_local.get(), store.themeConfig()),
             QStringLiteral("default"));
}

// The rows fix the order of the lookup: a usable size in the saved record, then the one in memory,
// then "large". A saved size that is not text or not a known name is passed over, so a saved
// "huge" with "small" in memory gives "small".
void TestThemeConfig::componentSizeLookup_data()
{
    QTest::addColumn<QString>("saved"); // "-" for no saved record
    QTest::addColumn<QString>("inMemory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing saved, default record") << "-"
                                                   << "large"
                                                   << "large";
    QTest::newRow("nothing saved, small record") << "-"
                                                 << "small"
                                                 << "small";
    QTest::newRow("nothing saved, empty field") << "-"
                                                << ""
                                                << "large";
    QTest::newRow("saved small wins") << R"({"globalComponentSize":"small"})"
                                      << "large"
                                      << "small";
    QTest::newRow("saved default wins") << R"({"globalComponentSize":"default"})"
                                        << "small"
                                        << "default";
    QTest::newRow("saved empty field") << R"({"globalComponentSize":""})"
                                       << "default"
                                       << "default";
    QTest::newRow("saved without the field") << R"({"layout":"classic"})"
                                             << "small"
                                             << "small";
    QTest::newRow("saved field not text") << R"({"globalComponentSize":3})"
                                          << "small"
                                          << "small";
    QTest::newRow("saved size unknown") << R"({"globalComponentSize":"huge"})"
                                        << "small"
                                        << "small";
    QTest::newRow("unreadable saved record") << R"({"globalComponentSize":"small")"
                                             << "default"
                                             << "default";
}

void TestThemeConfig::componentSizeLookup()
{
    QFETCH(QString, saved);
    QFETCH(QString, inMemory);
    QFETCH(QString, expected);

    // Skipping the write leaves the key absent, which is a different case from a key whose text
    // cannot be read.
    if (saved != QLatin1String("-"))
        m_local->rawSet(RecordKey, saved);
    ThemeConfigStore store;
    store.setLocalStore(m_local.get());
    store.setField(QStringLiteral("globalComponentSize"), inMemory);
    // restoreFromLocal is not called, so the record in memory still holds inMemory when the saved
    // copy says otherwise. A result taken from the saved copy therefore proves that componentSize
    // reads the local store itself.
    QCOMPARE(store.componentSize(), expected);
}

// Either flag alone turns the filter on, but only as a JSON true. The text "true" and the number 1
// count as off, in line with how setThemeConfig treats a flag given as text.
void TestThemeConfig::savedWindowFilter_data()
{
    QTest::addColumn<QString>("saved"); // "-" for no saved record
    QTest::addColumn<bool>("filter");
    QTest::newRow("nothing saved") << "-" << false;
    QTest::newRow("both off") << R"({"isGrayscale":false,"isInvert":false})" << false;
    QTest::newRow("grey") << R"({"isGrayscale":true,"isInvert":false})" << true;
    QTest::newRow("colour weakness") << R"({"isInvert":true})" << true;
    QTest::newRow("grey as text counts as off") << R"({"isGrayscale":"true"})" << false;
    QTest::newRow("grey as number counts as off") << R"({"isGrayscale":1})" << false;
    QTest::newRow("unreadable record") << R"({"isGrayscale":true)" << false;
}

void TestThemeConfig::savedWindowFilter()
{
    QFETCH(QString, saved);
    QFETCH(bool, filter);
    if (saved != QLatin1String("-"))
        m_local->rawSet(RecordKey, saved);
    // Called on the class with just the local store, so the answer is available before any
    // ThemeConfigStore has been created.
    QCOMPARE(ThemeConfigStore::savedWindowFilter(m_local.get()), filter);
}

// Light shades mix in white by tenths and dark 2 mixes in a fifth of black. For #409eff, red 64
// becomes 64 + 0.3 * 191 = 121.3 at light 3 and 64 * 0.8 = 51.2 at dark 2.
void TestThemeConfig::paletteShadesOfDefaultPrimary()
{
    ThemeConfigStore store;
    Palette palette(&store);

    // The colours are read while the table is built, so the loop compares finished values. The
    // label names the shade that failed, which the line number of the shared check could not.
    const std::pair<const char *, std::pair<QColor, Rgb>> cases[] = {
        {"primary", {palette.primary(), {64, 158, 255}}},
        {"primary light 3", {palette.primaryLight3(), {121.3, 187.1, 255}}},
        {"primary light 5", {palette.primaryLight5(), {159.5, 206.5, 255}}},
        {"primary light 7", {palette.primaryLight7(), {197.7, 225.9, 255}}},
        {"primary light 8", {palette.primaryLight8(), {216.8, 235.6, 255}}},
        {"primary light 9", {palette.primaryLight9(), {235.9, 245.3, 255}}},
        {"primary dark 2", {palette.primaryDark2(), {51.2, 126.4, 204}}},
        {"primaryLight(0.3)", {palette.primaryLight(0.3), {121.3, 187.1, 255}}},
        {"success", {palette.success(), {0x67, 0xc2, 0x3a}}},
        {"success light 9", {palette.successLight9(), {239.8, 248.9, 235.3}}},
        {"warning", {palette.warning(), {0xe6, 0xa2, 0x3c}}},
        {"danger", {palette.danger(), {0xf5, 0x6c, 0x6c}}},
        {"danger light 5", {palette.dangerLight5(), {250, 181.5, 181.5}}},
        {"info", {palette.info(), {0x90, 0x93, 0x99}}},
        {"info dark 2", {palette.infoDark2(), {115.2, 117.6, 122.4}}},
    };
    for (const auto &[label, check] : cases)
        QVERIFY2(sameChannels(check.first, check.second),
                 qPrintable(QString::fromLatin1(label) + QLatin1Char(' ') + channelsText(check.first)));

    QCOMPARE(palette.textPrimary(), QColor(QStringLiteral("#303133")));
    QCOMPARE(palette.textRegular(), QColor(QStringLiteral("#606266")));
    QCOMPARE(palette.textSecondary(), QColor(QStringLiteral("#6d7075")));
    QCOMPARE(palette.textPlaceholder(), QColor(QStringLiteral("#73767a")));
    QCOMPARE(palette.border(), QColor(QStringLiteral("#dcdfe6")));
    QCOMPARE(palette.borderLight(), QColor(QStringLiteral("#e4e7ed")));
    QCOMPARE(palette.borderLighter(), QColor(QStringLiteral("#ebeef5")));
    QCOMPARE(palette.background(), QColor(QStringLiteral("#f5f7fa")));
    QCOMPARE(palette.menuBar(), QColor(QStringLiteral("#2f4050")));
    QCOMPARE(palette.menuBarColor(), QColor(QStringLiteral("#ffffff")));
    // An alpha of 0.2 is exactly 13107 of 65535, so it survives QColor's 16-bit channels. black()
    // is the black part of the CMYK form, and 255 means that red, green and blue are all zero.
    QCOMPARE(palette.menuBarActiveColor().alphaF(), 0.2f);
    QCOMPARE(palette.menuBarActiveColor().black(), 255);
}

// The Palette stays the same object throughout, so each new colour must reach it through the
// store's change signal.
void TestThemeConfig::paletteFollowsRecord()
{
    ThemeConfigStore store;
    Palette palette(&store);
    QSignalSpy changed(&palette, &Palette::changed);

    store.setPrimary(QStringLiteral("#67c23a"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(palette.primary(), QColor(QStringLiteral("#67c23a")));
    // The shades are worked out again from the new primary: red 0x67 is 103, and 103 + 0.3 * 152 =
    // 148.6.
    QVERIFY2(sameChannels(palette.primaryLight3(), {148.6, 212.3, 117.1}),
             qPrintable(channelsText(palette.primaryLight3())));
    QVERIFY(sameChannels(palette.primaryDark2(), {82.4, 155.2, 46.4}));

    // A change that touches no colour leaves the palette alone (the lock countdown ticks every second).
    store.setLockScreenTime(29);
    store.setLayout(QStringLiteral("classic"));
    QCOMPARE(changed.size(), 1);

    store.setField(QStringLiteral("menuBar"), QStringLiteral("#112233"));
    store.setField(QStringLiteral("menuBarActiveColor"), QStringLiteral("rgba(255, 0, 0, 0.5)"));
    QCOMPARE(palette.menuBar(), QColor(QStringLiteral("#112233")));
    QCOMPARE(palette.menuBarActiveColor().red(), 255);
    // An alpha of 0.5 falls between two steps of an integer channel, so it is compared with some
    // slack.
    QVERIFY(qAbs(palette.menuBarActiveColor().alphaF() - 0.5) < 0.01);

    // A record value that is no colour falls back to the default rather than to black.
    store.setPrimary(QStringLiteral("not a colour"));
    QCOMPARE(palette.primary(), QColor(QStringLiteral("#409eff")));

    // Replacing the whole record moves the palette too.
    store.setThemeConfig({{QStringLiteral("primary"), QStringLiteral("#f56c6c")}});
    QCOMPARE(palette.primary(), QColor(QStringLiteral("#f56c6c")));
    // The new record names only primary, so the #112233 set earlier gives way to the default menu
    // bar colour.
    QCOMPARE(palette.menuBar(), QColor(QStringLiteral("#2f4050")));
}

// Dark mode replaces surfaces, bar colours and the palest tint with fixed tones, while the primary
// colour itself stays. Light 9 becomes #3c3c3c instead of the near-white tint it has in light
// mode.
void TestThemeConfig::paletteDarkMode()
{
    ThemeConfigStore store;
    Palette palette(&store);
    store.setIsIsDark(true);
    QVERIFY(palette.dark());
    QCOMPARE(palette.pageBackground(), QColor(QStringLiteral("#1f1f1f")));
    QCOMPARE(palette.menuBar(), QColor(QStringLiteral("#191919")));
    QCOMPARE(palette.topBarColor(), QColor(QStringLiteral("#dadada")));
    QCOMPARE(palette.primaryLight9(), QColor(QStringLiteral("#3c3c3c")));
    QCOMPARE(palette.primary(), QColor(QStringLiteral("#409eff")));
    store.setIsIsDark(false);
    QVERIFY(!palette.dark());
    // The record still held #2f4050 all along: the dark tone was laid over it and never written
    // back, so switching off brings the old colour out again.
    QCOMPARE(palette.menuBar(), QColor(QStringLiteral("#2f4050")));
    QCOMPARE(palette.textPrimary(), QColor(QStringLiteral("#303133")));
}

void TestThemeConfig::contrastRatioKnownPairs()
{
    QCOMPARE(ColorMix::contrastRatio(Qt::black, Qt::white), 21.0);
    QCOMPARE(ColorMix::contrastRatio(Qt::white, Qt::black), 21.0);
    QCOMPARE(ColorMix::contrastRatio(QColor("#777777"), QColor("#777777")), 1.0);
    // The grey that sits just at the 4.5 threshold on white.
    QCOMPARE(qRound(ColorMix::contrastRatio(QColor("#767676"), Qt::white) * 100), 454);
}

void TestThemeConfig::paletteTextIsReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<double>("minimum");
    // Each text colour on every surface the views draw it on: controls, cards and dialogs
    // (backgroundBase), panels, table headers and hovered rows (background), the page itself, and
    // the bars with the record's default colours. Disabled text is left out: it marks a control
    // that takes no input, which readability guidelines exempt.
    const QList<std::pair<const char *, const char *>> pairs = {
        {"textPrimary", "backgroundBase"},
        {"textRegular", "backgroundBase"},
        {"textSecondary", "backgroundBase"},
        {"textPlaceholder", "backgroundBase"},
        {"textPrimary", "background"},
        {"textRegular", "background"},
        {"textSecondary", "background"},
        {"textPrimary", "pageBackground"},
        {"textRegular", "pageBackground"},
        {"textSecondary", "pageBackground"},
        {"topBarColor", "topBar"},
        {"menuBarColor", "menuBar"},
        {"columnsMenuBarColor", "columnsMenuBar"},
        {"textStrong", "backgroundBase"},
        {"textOnFill", "bannerLost"},
    };
    // The soft notices keep their light look (the state colour on its pale tint, about 2-2.6 : 1);
    // their dark tints are chosen to read.
    const QList<std::pair<const char *, const char *>> darkPairs = {
        {"bannerOkText", "bannerOk"},
        {"danger", "dangerNotice"},
        {"warning", "warningNotice"},
    };
    // Large text (the alarm box's 30 px words) needs 3 : 1.
    const QList<std::pair<const char *, const char *>> largePairs = {
        {"alarmText", "backgroundBase"},
    };
    // Puts mode, text and surface into the row name, as in "dark textPrimary on background", so a
    // failing row names the pair to correct.
    auto add = [](bool dark, const char *text, const char *surface, double minimum) {
        QTest::addRow("%s %s on %s", dark ? "dark" : "light", text, surface)
            << dark << text << surface << minimum;
    };
    // The 15 ordinary pairs and the large one run in both modes, which makes 32 rows, and the
    // three dark pairs bring the table to 35.
    for (const bool dark : {false, true}) {
        for (const auto &[text, surface] : pairs)
            add(dark, text, surface, 4.5);
        for (const auto &[text, surface] : largePairs)
            add(dark, text, surface, 3.0);
    }
    for (const auto &[text, surface] : darkPairs)
        add(true, text, surface, 4.5);
}

void TestThemeConfig::paletteTextIsReadable()
{
    QFETCH(bool, dark);
    QFETCH(QString, text);
    QFETCH(QString, surface);
    QFETCH(double, minimum);
    ThemeConfigStore store;
    // The mode is set before the Palette is built, so this also covers a palette that starts out
    // dark, where paletteDarkMode switches an existing one.
    store.setIsIsDark(dark);
    Palette palette(&store);
    // The table names Palette properties, looked up by text at run time. A misspelt or renamed one
    // yields an invalid QColor, which the validity check below turns into a failure instead of a
    // meaningless ratio.
    const QColor ink = palette.property(text.toLatin1().constData()).value<QColor>();
    const QColor ground = palette.property(surface.toLatin1().constData()).value<QColor>();
    QVERIFY(ink.isValid() && ground.isValid());
    const double ratio = ColorMix::contrastRatio(ink, ground);
    QVERIFY2(
        ratio >= minimum,
        qPrintable(QStringLiteral("%1 on %2: %3 : 1").arg(ink.name(), ground.name()).arg(ratio, 0, 'f', 2)));
}

// Unlike the palette shades, these results are hex texts with each channel cut down to a whole
// number. Darkening #409eff by 0.1 gives 57.6, 142.2 and 229.5, which become 57, 142 and 229, or
// #398ee5. Input needs six hex digits, with or without the hash and in either case, and anything
// else gives an empty text.
void TestThemeConfig::drawerColourArithmetic_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("lighten");
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("expected");

    QTest::newRow("primary dark shade") << "#409eff" << false << 0.1 << "#398ee5";
    QTest::newRow("primary tint 1") << "#409eff" << true << 0.1 << "#53a7ff";
    QTest::newRow("primary tint 3") << "#409eff" << true << 0.3 << "#79bbff";
    QTest::newRow("primary tint 5") << "#409eff" << true << 0.5 << "#9fceff";
    QTest::newRow("primary tint 9") << "#409eff" << true << 0.9 << "#ebf5ff";
    QTest::newRow("menu-bar gradient end") << "#2f4050" << true << 0.6 << "#abb2b9";
    QTest::newRow("no hash, upper case") << "409EFF" << true << 0.1 << "#53a7ff";
    QTest::newRow("short form refused") << "#fff" << true << 0.1 << "";
    QTest::newRow("rgba refused") << "rgba(0, 0, 0, 0.2)" << false << 0.1 << "";
    QTest::newRow("empty refused") << "" << true << 0.5 << "";
}

void TestThemeConfig::drawerColourArithmetic()
{
    QFETCH(QString, colour);
    QFETCH(bool, lighten);
    QFETCH(double, level);
    QFETCH(QString, expected);
    QCOMPARE(lighten ? Palette::lightenHex(colour, level) : Palette::darkenHex(colour, level), expected);
}

void TestThemeConfig::sizes_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("font");
    QTest::addColumn<QString>("kept");

    QTest::newRow("large") << "large" << 40 << 14 << "large";
    QTest::newRow("default") << "default" << 32 << 14 << "default";
    QTest::newRow("small") << "small" << 24 << 12 << "small";
    QTest::newRow("unknown") << "huge" << 40 << 14 << "large";
}

// A Palette without a store is allowed, and the size is set on the palette directly, so the
// heights and font sizes are tested apart from any saved record.
void TestThemeConfig::sizes()
{
    QFETCH(QString, size);
    QFETCH(int, height);
    QFETCH(int, font);
    QFETCH(QString, kept);

    Palette palette(nullptr);
    // Starting from "small" makes the unknown row meaningful: "huge" must move the palette to
    // "large", and a palette that ignored it would still be at "small" with a height of 24.
    palette.setComponentSize(QStringLiteral("small"));
    palette.setComponentSize(size);
    QCOMPARE(palette.componentSize(), kept);
    QCOMPARE(palette.controlHeight(), height);
    QCOMPARE(palette.fontSize(), font);
}

void TestThemeConfig::fontFamiliesStartWithCjkFace()
{
    const QStringList families = Palette::fontFamilies();
    QVERIFY(families.contains(QStringLiteral("Noto Sans CJK SC")));
    QVERIFY(families.contains(QStringLiteral("Microsoft YaHei")));
    QVERIFY(families.contains(QStringLiteral("PingFang SC")));
    QCOMPARE(families.last(), QStringLiteral("sans-serif"));
    // removeDuplicates changes the list it is called on and returns how many entries it took out,
    // so it works on a copy and 0 means there were none.
    QStringList unique = families;
    QCOMPARE(unique.removeDuplicates(), 0);
#if defined(Q_OS_LINUX)
    QCOMPARE(families.first(), QStringLiteral("Noto Sans CJK SC"));
    // The build machine installs the CJK fonts, so the preferred face is found.
    Palette palette(nullptr);
    QCOMPARE(palette.fontFamily(), QStringLiteral("Noto Sans CJK SC"));
#endif
}

// Puts the pieces together as a running load does: a saved size, the built context, the palette,
// the stores and a QML item bound to them.
void TestThemeConfig::partsOfALoad()
{
    // Must be saved before the build, because the palette is expected to have its size as soon as
    // the load is built.
    m_local->rawSet(RecordKey, QStringLiteral(R"({"globalComponentSize":"small"})"));
    // The session is declared before the load that is given its address, so it is destroyed after
    // it.
    SessionStore session;
    const auto owned = LoadBuilder::build({m_local.get(), &session});
    AppContext &context = *owned;
    ThemeConfigStore *theme = context.stores()->themeConfig();

    Palette *palette = context.palette();
    QVERIFY(palette);
    // The saved size wins over the in-memory record's "large".
    QCOMPARE(palette->componentSize(), QStringLiteral("small"));

    // The store of the container saves into the load's local store.
    theme->setLayout(QStringLiteral("classic"));
    theme->save();
    QCOMPARE(
        m_local->get(QStringLiteral("themeConfig"))->toObject().value(QStringLiteral("layout")).toString(),
        QStringLiteral("classic"));

    // Declared after the load, so the engine, the component and the item are gone before the
    // context they are attached to.
    QQmlEngine engine;
    // Attached before create, since the bindings on App and Core.Palette are evaluated while the
    // item is being created.
    context.attach(&engine);
    QQmlComponent component(&engine);
    // QtQuick has a type named Palette too, so views reach ours through a qualified import.
    component.setData(R"(
        import QtQuick
        import Mattress.Core
        import Mattress.Core as Core
        Item {
            property color accent: Core.Palette.primary
            property color tint: Core.Palette.primaryLight3
            property int controlHeight: Core.Palette.controlHeight
            property string title: App.stores.themeConfig.globalTitle
        }
    )",
                      QUrl());
    // create hands ownership to the caller and returns null when the QML does not load, in which
    // case errorString says why.
    std::unique_ptr<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    QCOMPARE(item->property("accent").value<QColor>(), QColor(QStringLiteral("#409eff")));
    // 24 is the height for "small", so the size saved at the start has come all the way through to
    // QML.
    QCOMPARE(item->property("controlHeight").toInt(), 24);
    QCOMPARE(item->property("title").toString(), QStringLiteral("后台管理系统"));

    theme->setPrimary(QStringLiteral("#67c23a"));
    // The item is not created again. Its binding follows the palette's change signal, so the
    // colour set on the store in C++ shows up at once.
    QCOMPARE(item->property("accent").value<QColor>(), QColor(QStringLiteral("#67c23a")));
    // The tint is compared with its fractions, which shows that a QML colour property does not
    // round the palette's shade to whole channels.
    QVERIFY(sameChannels(item->property("tint").value<QColor>(), {148.6, 212.3, 117.1}));
}

// A GUI application is needed for the font lookup and for Qt Quick, and it must exist before the
// tests run. qExec returns the number of failed tests, so the process exits with 0 when everything
// passed.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestThemeConfig test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_themeconfig.moc"
