// The layout settings drawer's rules, on a real local store and appearance record.

#include "appcontext.h"
#include "layoutsettings.h"
#include "loadfixture.h"
#include "localstore.h"
#include "notifier.h"
#include "sessionstore.h"
#include "settingstexts.h"
#include "storecontainer.h"
#include "themeconfigfields.h"
#include "themeconfigstore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

/// The settings drawer's rules over a load of their own.
struct Load : LoadFixture
{
    // Gives an empty string when no style was ever saved, which the tests use to show that nothing
    // was written.
    QString savedStyle() const
    {
        const auto value = local()->get(QStringLiteral("themeConfigStyle"));
        return value ? value->toString() : QString();
    }

    // As a member, it is created after the LoadFixture base and destroyed before it, so the
    // fixture outlives the settings built on it.
    std::unique_ptr<LayoutSettings> settings = std::make_unique<LayoutSettings>(inputsFor<LayoutSettings>());
};

// Looks up one entry in a style text of the form "--a:#fff;--b:navy". The name must match exactly,
// without surrounding spaces, and the value is everything behind the first colon. The marker for a
// missing entry can't be confused with an entry whose value is empty.
QString variable(const QString &style, const QString &name)
{
    for (const QString &entry : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (entry.left(colon) == name)
            return entry.mid(colon + 1);
    }
    return QStringLiteral("<absent>");
}

} // namespace

class TestLayoutSettings : public QObject
{
    Q_OBJECT

  private slots:
    void primaryColours_data();
    void primaryColours();
    void emptyPrimaryChangesNothing();
    void changesAndWhatFollows_data();
    void changesAndWhatFollows();
    void filtersExcludeEachOther();
    void emptiedWatermarkTextKeepsTheLastOne();
    void badBarColourWithGradientWarns();
    void colourThatIsNoColourIsNeverSaved_data();
    void colourThatIsNoColourIsNeverSaved();
    void layoutSwitch();
    void closingResetsTheChangeMarks();
    void narrowFrameLayoutIsFollowed();
    void copyGivesTheSavedRecordWithTheDrawerClosed();
    void resetForgetsEverythingAndReloads();
    void firstStartSavesBothAndTheFrequency();
    void drawerRowsFitTheRecord();
};

void TestLayoutSettings::primaryColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // The dark shade has each channel of #409eff at nine tenths with the fraction dropped: 64
    // gives 57.6 and so 57, which is 0x39.
    QTest::newRow("dark shade") << "--el-color-primary-dark-2"
                                << "#398ee5";
    // Tint n moves each channel n tenths of the way to 255 and drops the fraction. For tint 1, red
    // goes from 64 to 83.1, so 83 or 0x53; for tint 5 it goes to 159.5, so 159 or 0x9f.
    QTest::newRow("tint 1") << "--el-color-primary-light-1"
                            << "#53a7ff";
    QTest::newRow("tint 5") << "--el-color-primary-light-5"
                            << "#9fceff";
    QTest::newRow("tint 9") << "--el-color-primary-light-9"
                            << "#ebf5ff";
    QTest::newRow("primary itself") << "--el-color-primary"
                                    << "#409eff";
    // The bar rows show that applying the primary colour saves the style as a whole, not just the
    // variables derived from that colour.
    QTest::newRow("menu bar unchanged") << "--next-bg-menuBar"
                                        << "#2f4050";
    QTest::newRow("active colour with opacity") << "--next-bg-menuBarActiveColor"
                                                << "rgba(0, 0, 0, 0.2)";
}

void TestLayoutSettings::primaryColours()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    Load load;
    // No colour is set first, so this works on the default primary, which the last check expects
    // in the saved record too.
    QVERIFY(load.settings->applyPrimary());
    QCOMPARE(variable(load.savedStyle(), name), value);
    QCOMPARE(load.savedAppearance().value(QStringLiteral("primary")).toString(), QStringLiteral("#409eff"));
}

void TestLayoutSettings::emptyPrimaryChangesNothing()
{
    Load load;
    // The spy has to exist before the change, as it records only signals sent after its creation.
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    // An empty colour is turned down with one message: the record keeps its primary, and no style
    // is written at all.
    QVERIFY(!load.settings->change(QStringLiteral("primary"), QString()));
    QCOMPARE(load.theme()->primary(), QStringLiteral("#409eff"));
    QVERIFY(load.savedStyle().isEmpty());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("全局主题 primary 颜色值不能为空"));

    // The same call with a real colour goes through, and capital hex digits are understood. Red
    // 0x67 is 103, and nine tenths of the way to 255 is 239.8, cut to 239 or 0xef.
    QVERIFY(load.settings->change(QStringLiteral("primary"), QStringLiteral("#67C23A")));
    QCOMPARE(variable(load.savedStyle(), QStringLiteral("--el-color-primary-light-9")),
             QStringLiteral("#eff8eb"));
}

void TestLayoutSettings::changesAndWhatFollows_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("follower"); // a field that changes along, "" for none
    QTest::addColumn<QVariant>("followerValue");
    QTest::addColumn<QString>("event"); // the workspace event announced, "" for none

    // The mark takes the opposite of the switch: turning the header on leaves it false, turning it
    // off makes it true.
    QTest::newRow("fixed header on") << "isFixedHeader" << QVariant(true) << "isFixedHeaderChange"
                                     << QVariant(false) << "";
    QTest::newRow("fixed header off")
        << "isFixedHeader" << QVariant(false) << "isFixedHeaderChange" << QVariant(true) << "";
    QTest::newRow("logo off") << "isShowLogo" << QVariant(false) << "isShowLogoChange" << QVariant(true)
                              << "";
    // The one row with both effects: the split menu turns the breadcrumb off and also announces an
    // event.
    QTest::newRow("classic split") << "isClassicSplitMenu" << QVariant(true) << "isBreadcrumb"
                                   << QVariant(false) << "getBreadcrumbIndexSetFilterRoutes";
    QTest::newRow("sortable tags") << "isSortableTagsView" << QVariant(false) << "" << QVariant()
                                   << "openOrCloseSortable";
    QTest::newRow("shared tags") << "isShareTagsView" << QVariant(true) << "" << QVariant()
                                 << "openShareTagsView";
    // From here on the rows have neither follower nor event, so they check that the field is saved
    // and that nothing is announced.
    QTest::newRow("lock armed") << "isLockScreen" << QVariant(true) << "" << QVariant() << "";
    QTest::newRow("lock delay") << "lockScreenTime" << QVariant(120) << "" << QVariant() << "";
    QTest::newRow("tag style") << "tagsStyle" << QVariant(QStringLiteral("tags-style-one")) << ""
                               << QVariant() << "";
    QTest::newRow("footer") << "isFooter" << QVariant(true) << "" << QVariant() << "";
}

void TestLayoutSettings::changesAndWhatFollows()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, follower);
    QFETCH(QVariant, followerValue);
    QFETCH(QString, event);
    Load load;
    QSignalSpy published(load.settings.get(), &LayoutSettings::published);
    QVERIFY(load.settings->change(field, value));
    // Saved at once.
    QCOMPARE(load.savedAppearance().value(field).toVariant(), value);
    if (!follower.isEmpty())
        QCOMPARE(load.savedAppearance().value(follower).toVariant(), followerValue);
    // The count is checked for rows without an event too, so an announcement that nobody asked for
    // fails the test, as does one sent twice.
    QCOMPARE(published.size(), event.isEmpty() ? 0 : 1);
    if (!event.isEmpty())
        QCOMPARE(published.first().first().toString(), event);
}

void TestLayoutSettings::filtersExcludeEachOther()
{
    Load load;
    // Each filter is turned on while the other is active, in both directions, because the
    // exclusion has to work whichever comes first.
    QVERIFY(load.settings->change(QStringLiteral("isInvert"), true));
    QVERIFY(load.settings->change(QStringLiteral("isGrayscale"), true));
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isGrayscale")).toBool(), true);
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isInvert")).toBool(), false);
    QVERIFY(load.settings->change(QStringLiteral("isInvert"), true));
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isGrayscale")).toBool(), false);
    // Turning one off leaves the other as it is.
    QVERIFY(load.settings->change(QStringLiteral("isInvert"), false));
    // Grayscale was already off at this point, so this would fail if turning invert off brought
    // the other filter back.
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isGrayscale")).toBool(), false);
}

void TestLayoutSettings::emptiedWatermarkTextKeepsTheLastOne()
{
    Load load;
    // A text of its own is saved first, so that the one kept after the refusal can be told from a
    // default.
    QVERIFY(load.settings->change(QStringLiteral("wartermarkText"), QStringLiteral("三楼护理站")));
    QVERIFY(!load.settings->change(QStringLiteral("wartermarkText"), QString()));
    // Both the record in memory and its saved copy are checked, since a refusal that reached only
    // one of them would leave the two apart.
    QCOMPARE(load.theme()->field(QStringLiteral("wartermarkText")).toString(), QStringLiteral("三楼护理站"));
    QCOMPARE(load.savedAppearance().value(QStringLiteral("wartermarkText")).toString(),
             QStringLiteral("三楼护理站"));
}

void TestLayoutSettings::badBarColourWithGradientWarns()
{
    Load load;
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    QVERIFY(load.settings->change(QStringLiteral("menuBar"), QStringLiteral("navy")));
    QCOMPARE(toasts.size(), 0); // no gradient on: the colour is taken as it is
    QCOMPARE(variable(load.savedStyle(), QStringLiteral("--next-bg-menuBar")), QStringLiteral("navy"));
    // The gradient cannot work with a colour name, so the warning comes now and not when the name
    // was set. The switch itself is still accepted and saved: here the warning does not mean a
    // refusal.
    QVERIFY(load.settings->change(QStringLiteral("isMenuBarColorGradual"), true));
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("输入错误的hex颜色值"));
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isMenuBarColorGradual")).toBool(), true);
}

void TestLayoutSettings::colourThatIsNoColourIsNeverSaved_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // Says whether change() must accept the value. Refused are hex with too few digits and plain
    // letters; accepted are six-digit hex, a known name for a bar and an rgba() text for an active
    // colour.
    QTest::addColumn<bool>("taken");
    QTest::newRow("primary, short hex") << "primary"
                                        << "#12" << false;
    QTest::newRow("primary, letters") << "primary"
                                      << "zzz" << false;
    QTest::newRow("primary, long hex") << "primary"
                                       << "#67c23a" << true;
    QTest::newRow("bar, letters") << "topBar"
                                  << "zzz" << false;
    QTest::newRow("bar, short hex") << "menuBar"
                                    << "#12" << false;
    QTest::newRow("bar, name") << "menuBar"
                               << "navy" << true;
    QTest::newRow("active colour with opacity") << "menuBarActiveColor"
                                                << "rgba(10, 20, 30, 0.5)" << true;
}

// A colour that is no colour is refused with its warning; the record and its saved copy keep the
// colour before, and so does the next start.
void TestLayoutSettings::colourThatIsNoColourIsNeverSaved()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, taken);
    Load load;
    // Read before the change, as this is the colour that a refused value must leave in place.
    const QString before = load.theme()->field(field).toString();
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    QCOMPARE(load.settings->change(field, value), taken);
    QCOMPARE(load.theme()->field(field).toString(), taken ? value : before);
    // Accepted rows end here, because the checks below are about the warning and apply only to a
    // refusal.
    if (taken)
        return;
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("输入错误的hex颜色值"));
    // Nothing may have been saved yet, in which case the field reads as empty, so the check is
    // only that the refused value is not there.
    QVERIFY(load.savedAppearance().value(field).toString() != value);
}

void TestLayoutSettings::layoutSwitch()
{
    Load load;
    // Both are switched on directly in the record so that the layout change below has something to
    // undo. These setters do not save, which is why the saved record can still be expected to be
    // empty after the first tile.
    load.theme()->setIsDrawer(true);
    load.theme()->setIsCollapse(true);

    // The current layout's tile: only the choice is remembered.
    load.settings->switchLayout(QStringLiteral("defaults"));
    QCOMPARE(load.local()->get(QStringLiteral("oldLayout"))->toString(), QStringLiteral("defaults"));
    QVERIFY(load.theme()->isDrawer());
    QVERIFY(load.savedAppearance().isEmpty());

    // A different layout is applied and saved at once; it also unfolds the menu and closes the
    // drawer, unlike the tile of the current layout.
    load.settings->switchLayout(QStringLiteral("transverse"));
    QCOMPARE(load.theme()->layout(), QStringLiteral("transverse"));
    QVERIFY(!load.theme()->isCollapse());
    QVERIFY(!load.theme()->isDrawer());
    QCOMPARE(load.savedAppearance().value(QStringLiteral("layout")).toString(), QStringLiteral("transverse"));
    QCOMPARE(load.local()->get(QStringLiteral("oldLayout"))->toString(), QStringLiteral("transverse"));

    // A name that is no layout is ignored, and the layout chosen before stays.
    load.settings->switchLayout(QStringLiteral("grid"));
    QCOMPARE(load.theme()->layout(), QStringLiteral("transverse"));
}

void TestLayoutSettings::narrowFrameLayoutIsFollowed()
{
    Load load;
    // Starts from another layout with the drawer open, so both the switch and the closing can be
    // seen.
    load.theme()->setLayout(QStringLiteral("columns"));
    load.settings->open();
    // A layout that comes from the frame is taken over like a chosen one: it is set, saved, and
    // the drawer closes.
    load.settings->followFrameLayout(QStringLiteral("defaults"));
    QCOMPARE(load.theme()->layout(), QStringLiteral("defaults"));
    QVERIFY(!load.theme()->isDrawer());
    QCOMPARE(load.savedAppearance().value(QStringLiteral("layout")).toString(), QStringLiteral("defaults"));
    // An unknown name from the frame changes nothing either.
    load.settings->followFrameLayout(QStringLiteral("nonsense"));
    QCOMPARE(load.theme()->layout(), QStringLiteral("defaults"));
}

void TestLayoutSettings::closingResetsTheChangeMarks()
{
    Load load;
    load.settings->open();
    // Turning the logo off sets its change mark, which gives close() something to reset.
    QVERIFY(load.settings->change(QStringLiteral("isShowLogo"), false));
    QVERIFY(load.theme()->field(QStringLiteral("isShowLogoChange")).toBool());
    load.settings->close();
    // The default of true matters in these three checks: a missing field would read as true and
    // fail, so false must really be in the saved record.
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isDrawer")).toBool(true), false);
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isShowLogoChange")).toBool(true), false);
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isFixedHeaderChange")).toBool(true), false);
}

void TestLayoutSettings::copyGivesTheSavedRecordWithTheDrawerClosed()
{
    Load load;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Writes a text and reads it back, as some platforms have no working clipboard; the test is
    // then skipped instead of failing.
    clipboard->setText(QStringLiteral("probe"));
    if (clipboard->text() != QLatin1String("probe"))
        QSKIP("this platform offers no clipboard");
    // Saves a record that differs from the defaults, so that the copy can be recognised by its
    // footer.
    QVERIFY(load.settings->change(QStringLiteral("isFooter"), true));
    load.settings->open();
    // Changed in memory only: the copy is of the saved record.
    load.theme()->setIsCollapse(true);
    load.settings->copyConfig();
    // Waits with the event loop running, so the drawer may also close some time after the call
    // returns.
    QTRY_VERIFY(!load.theme()->isDrawer());
    const QJsonObject copied = QJsonDocument::fromJson(clipboard->text().toUtf8()).object();
    QCOMPARE(copied.value(QStringLiteral("isFooter")).toBool(), true);
    QCOMPARE(copied.value(QStringLiteral("isDrawer")).toBool(true), false);
    // The menu was folded in memory only, so false here proves that the copy came from the saved
    // record.
    QCOMPARE(copied.value(QStringLiteral("isCollapse")).toBool(true), false);
    // The raw text is compared because QJsonObject sorts its keys, so the parsed object can't show
    // the order. The copy must keep isDrawer first and primary second.
    QVERIFY(clipboard->text().startsWith(QStringLiteral("{\"isDrawer\":false,\"primary\"")));
}

void TestLayoutSettings::resetForgetsEverythingAndReloads()
{
    Load load;
    // Puts in an entry that does not belong to the layout settings, to show that the reset clears
    // more than the appearance.
    load.local()->set(QStringLiteral("useSystemInfoStore"), QStringLiteral("{\"baseApiUrl\":\"http://x\"}"));
    // Makes sure that a saved record exists; without it the check for an empty one after the reset
    // would prove nothing.
    QVERIFY(load.settings->change(QStringLiteral("isFooter"), true));
    QSignalSpy reload(load.settings.get(), &LayoutSettings::reloadRequested);
    load.settings->resetDefaults();
    QCOMPARE(reload.size(), 1);
    QVERIFY(!load.local()->get(QStringLiteral("useSystemInfoStore")));
    QVERIFY(load.savedAppearance().isEmpty());
    // The version entry has to be there after the clearing, so the reset does not leave the store
    // entirely empty.
    QCOMPARE(load.local()->get(QStringLiteral("version"))->toString(), QStringLiteral("0.0.1"));
}

void TestLayoutSettings::firstStartSavesBothAndTheFrequency()
{
    Load load;
    // No change is made before this, so whatever is found in the store below was written by the
    // start itself.
    load.settings->startUp();
    QCOMPARE(load.local()->get(QStringLiteral("frequency"))->toInt(), 1);
    QVERIFY(!load.savedAppearance().isEmpty());
    QCOMPARE(variable(load.savedStyle(), QStringLiteral("--el-color-primary")), QStringLiteral("#409eff"));
}

// Each row of the drawer edits a field of the appearance record with a control of the field's type,
// offers only values the record holds, and is tied to a layout the drawer knows.
void TestLayoutSettings::drawerRowsFitTheRecord()
{
    const auto &fields = themeConfigFields();
    const QStringList layoutConditions = {QStringLiteral("columns"), QStringLiteral("notTransverse"),
                                          QStringLiteral("classic"), QStringLiteral("breadcrumb")};
    // Ties each kind of control to the type its field must have; a kind missing here fails the
    // test below.
    const QHash<QString, QMetaType::Type> typeOfKind = {
        {QStringLiteral("switch"), QMetaType::Bool},         {QStringLiteral("colour"), QMetaType::QString},
        {QStringLiteral("colourAlpha"), QMetaType::QString}, {QStringLiteral("text"), QMetaType::QString},
        {QStringLiteral("select"), QMetaType::QString},      {QStringLiteral("number"), QMetaType::Int},
    };
    QStringList edited;
    for (const QVariant &item : SettingsTexts::rows()) {
        const QVariantMap row = item.toMap();
        const QString name = row.value(QStringLiteral("field")).toString();
        // Checked ahead of the heading branch, so a condition on a heading must be a known one
        // too.
        if (row.contains(QStringLiteral("only")))
            QVERIFY2(layoutConditions.contains(row.value(QStringLiteral("only")).toString()),
                     qPrintable(name));
        // A row with a title is a heading: it must have a text and no field, and the checks on
        // fields below do not apply to it.
        if (row.contains(QStringLiteral("title"))) {
            QVERIFY(!row.value(QStringLiteral("title")).toString().isEmpty());
            QVERIFY(name.isEmpty());
            continue;
        }
        QVERIFY2(!row.value(QStringLiteral("label")).toString().isEmpty(), qPrintable(name));
        // A field may appear in one row only, otherwise two controls would edit the same value.
        QVERIFY2(!edited.contains(name), qPrintable(name));
        edited << name;
        const auto field = std::find_if(fields.cbegin(), fields.cend(),
                                        [&](const ThemeConfigField &f) { return f.name == name; });
        // Has to come before the iterator is used: on failure the macro leaves the function, so
        // the end iterator is never dereferenced.
        QVERIFY2(field != fields.cend(), qPrintable(name));
        const QString kind = row.value(QStringLiteral("kind")).toString();
        QVERIFY2(typeOfKind.contains(kind), qPrintable(name));
        QCOMPARE(typeOfKind.value(kind), field->type);
        // Only the two ends of the range are tried, so a field that refused a number in between
        // would go unnoticed.
        if (kind == QLatin1String("number")) {
            QVERIFY2(field->accepts(row.value(QStringLiteral("min")).toInt()), qPrintable(name));
            QVERIFY2(field->accepts(row.value(QStringLiteral("max")).toInt()), qPrintable(name));
        }
        // Every choice must be a value that the field accepts, and a list without choices fails by
        // itself.
        if (kind == QLatin1String("select")) {
            const QVariantList options = row.value(QStringLiteral("options")).toList();
            QVERIFY2(!options.isEmpty(), qPrintable(name));
            for (const QVariant &option : options)
                QVERIFY2(field->accepts(option.toMap().value(QStringLiteral("value")).toString()),
                         qPrintable(name));
        }
    }
    // With no rows, or with headings alone, the loop would pass without having checked a single
    // field.
    QVERIFY(!edited.isEmpty());
}

// The clipboard needs a GUI application, which this macro sets up when Qt Gui is linked.
QTEST_MAIN(TestLayoutSettings)
#include "tst_layoutsettings.moc"
