/*
 * Changes the theme record, checks what goes into it, and saves it together with a style text
 * derived from its colours. Single fields come in through change, which refuses bad values before
 * anything is stored and then picks the follow-up for that field. Layout changes and the closing
 * of the drawer replace the whole record at once. Changes that touch colours or layout end in
 * saveBoth, which writes the record first and then the style built from it. The record is looked
 * up through theme() on each call, and without one the methods do nothing.
 */
#include "layoutsettings.h"

#include "colormix.h"
#include "commonfunction.h"
#include "credentialstore.h"
#include "localstore.h"
#include "notifier.h"
#include "servicefuture.h"
#include "storecontainer.h"
#include "themeconfigstore.h"

#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QRegularExpression>

// The info threshold keeps debug messages of this category off unless logging rules turn them on.
Q_LOGGING_CATEGORY(lcSettings, "mattress.settings", QtInfoMsg)

namespace {

const QString EmptyPrimaryText = QStringLiteral("全局主题 primary 颜色值不能为空");
const QString BadHexText = QStringLiteral("输入错误的hex颜色值");

/// Style variable names of the bar fields.
const QList<std::pair<QString, QString>> &barVariables()
{
    // The one list of bar fields: isBarField, barFields and styleText all read it, so an entry
    // added here is validated, listed and written to the style in one go.
    static const QList<std::pair<QString, QString>> variables = {
        {QStringLiteral("menuBar"), QStringLiteral("--next-bg-menuBar")},
        {QStringLiteral("menuBarColor"), QStringLiteral("--next-bg-menuBarColor")},
        {QStringLiteral("menuBarActiveColor"), QStringLiteral("--next-bg-menuBarActiveColor")},
        {QStringLiteral("logoBar"), QStringLiteral("--next-bg-logoBar")},
        {QStringLiteral("topBar"), QStringLiteral("--next-bg-topBar")},
        {QStringLiteral("topBarColor"), QStringLiteral("--next-bg-topBarColor")},
        {QStringLiteral("columnsMenuBar"), QStringLiteral("--next-bg-columnsMenuBar")},
        {QStringLiteral("columnsMenuBarColor"), QStringLiteral("--next-bg-columnsMenuBarColor")},
    };
    return variables;
}

/// Gradient switches with the bar whose colour they run from.
const QList<std::pair<QString, QString>> &gradients()
{
    static const QList<std::pair<QString, QString>> pairs = {
        {QStringLiteral("isTopBarColorGradual"), QStringLiteral("topBar")},
        {QStringLiteral("isMenuBarColorGradual"), QStringLiteral("menuBar")},
        {QStringLiteral("isColumnsMenuBarColorGradual"), QStringLiteral("columnsMenuBar")},
    };
    return pairs;
}

/// A colour as the pickers write them: a name or hex form Qt reads, or "rgb(...)"/"rgba(...)".
bool isColourText(const QString &text)
{
    // Accepts forms such as "rgba(0, 0, 0, 0.5)", with or without the fourth part and with spaces
    // around the commas.
    static const QRegularExpression functional(
        QStringLiteral("^rgba?\\(\\s*\\d{1,3}\\s*,\\s*\\d{1,3}\\s*,\\s*\\d{1,3}\\s*(,\\s*[0-9.]+\\s*)?\\)$"));
    return QColor::isValidColorName(text) || functional.match(text.trimmed()).hasMatch();
}

bool isBarField(const QString &field)
{
    for (const auto &bar : barVariables()) {
        if (bar.first == field)
            return true;
    }
    return false;
}

bool isGradientSwitch(const QString &field)
{
    for (const auto &gradient : gradients()) {
        if (gradient.first == field)
            return true;
    }
    return false;
}

} // namespace

// Starts without any collaborators; they arrive later through the setters.
LayoutSettings::LayoutSettings(QObject *parent) : LayoutSettings(Inputs{}, parent) {}

LayoutSettings::LayoutSettings(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_stores(inputs.stores), m_local(inputs.local), m_credentials(inputs.credentials),
      m_notifier(inputs.notifier)
{
}

void LayoutSettings::classBegin() {}

void LayoutSettings::componentComplete() {}

ThemeConfigStore *LayoutSettings::theme() const
{
    // Null until the stores are set, so callers test the result before using it.
    return m_stores ? m_stores->themeConfig() : nullptr;
}

void LayoutSettings::warn(const QString &text) const
{
    // Without a notifier the text is dropped, and the caller's own result stays the same.
    if (m_notifier)
        m_notifier->warning(text);
}

QStringList LayoutSettings::barFields()
{
    QStringList fields;
    for (const auto &bar : barVariables())
        fields << bar.first;
    return fields;
}

QString LayoutSettings::styleText(const QVariantMap &record)
{
    const QString primary = record.value(QStringLiteral("primary")).toString();
    // An empty result tells saveBoth to leave the stored style alone.
    if (primary.isEmpty())
        return {};
    QString text;
    // Each entry has the form "name:value;" and they are strung together without spaces.
    auto add = [&text](const QString &name, const QString &value) {
        text += name + QLatin1Char(':') + value + QLatin1Char(';');
    };
    add(QStringLiteral("--el-color-primary"), primary);
    // For a colour that cannot be mixed, the variable is still written, with an empty value. The
    // light shades below do the same.
    add(QStringLiteral("--el-color-primary-dark-2"), ColorMix::darkenHex(primary, 0.1).value_or(QString()));
    // Shades 1 to 9 are lightened by 0.1 to 0.9. The divisor has to be 10.0, since whole-number
    // division would give 0 for each.
    for (int n = 1; n <= 9; ++n)
        add(QStringLiteral("--el-color-primary-light-%1").arg(n),
            ColorMix::lightenHex(primary, n / 10.0).value_or(QString()));
    for (const auto &bar : barVariables())
        add(bar.second, record.value(bar.first).toString());
    // The menu bar's colour goes out a second time under this name, besides its entry from the
    // table.
    add(QStringLiteral("--el-menu-bg-color"), record.value(QStringLiteral("menuBar")).toString());
    return text;
}

void LayoutSettings::saveBoth()
{
    ThemeConfigStore *record = theme();
    if (!record)
        return;
    // The record is saved even when it yields no style; styleSaved is emitted only after a style
    // has been stored.
    record->save();
    const QString style = styleText(record->themeConfig());
    if (!style.isEmpty()) {
        record->saveStyle(style);
        emit styleSaved();
    }
}

bool LayoutSettings::applyPrimary()
{
    ThemeConfigStore *record = theme();
    if (!record)
        return false;
    // The one case that saves nothing. An unreadable colour below is warned about, yet the record
    // is still saved and the result is true.
    if (record->primary().isEmpty()) {
        warn(EmptyPrimaryText);
        return false;
    }
    // change has already tested a newly picked colour, so this matters for one that is in the
    // record when startUp calls.
    if (!ColorMix::lightenHex(record->primary(), 0.1))
        warn(BadHexText);
    saveBoth();
    return true;
}

void LayoutSettings::checkGradients()
{
    // Not tested for null: applyBarColours has done that before calling.
    ThemeConfigStore *record = theme();
    for (const auto &gradient : gradients()) {
        // The mixed colour is thrown away; only whether mixing works counts. Bars whose gradient
        // is off are not tested, and the first failure ends the loop, so there is at most one
        // warning.
        if (record->field(gradient.first).toBool() &&
            !ColorMix::lightenHex(record->field(gradient.second).toString(), 0.6)) {
            warn(BadHexText);
            return;
        }
    }
}

void LayoutSettings::applyBarColours()
{
    if (!theme())
        return;
    // A warning here does not hold back the save.
    checkGradients();
    saveBoth();
}

// Returns true when the value was taken. The order matters: refusals first, then the store, then
// the follow-up, so a refused value changes nothing and triggers no save.
bool LayoutSettings::change(const QString &field, const QVariant &value)
{
    ThemeConfigStore *record = theme();
    if (!record)
        return false;
    if (field == QLatin1String("layout"))
        return false; // through switchLayout: it closes the drawer and remembers the choice
    if (field == QLatin1String("wartermarkText") && value.toString().isEmpty())
        return false; // an emptied text keeps the last one and saves nothing
    if (field == QLatin1String("primary") && value.toString().isEmpty()) {
        // The picker's clear action: the colours stay as they are.
        warn(EmptyPrimaryText);
        return false;
    }
    // A colour that is no colour is refused with its warning and never saved: kept, it would leave
    // the derived shades empty and come back at every start.
    if ((field == QLatin1String("primary") && !ColorMix::lightenHex(value.toString(), 0.1)) ||
        (isBarField(field) && !isColourText(value.toString()))) {
        warn(BadHexText);
        return false;
    }
    // The record can refuse a field or value as well, and then nothing is saved or published.
    if (!record->setField(field, value))
        return false;

    // Meant for the switches below; colour fields return before it is used.
    const bool on = value.toBool();
    if (field == QLatin1String("primary")) {
        // The result can be ignored, since an empty or unreadable colour was refused above.
        applyPrimary();
        return true;
    }
    if (field == QLatin1String("isIsDark"))
        return true; // rides along with the next save, at the latest when the drawer closes
    // Gradient switches take the same path as colours because turning one on is what makes its
    // bar's colour subject to checkGradients.
    if (isBarField(field) || isGradientSwitch(field)) {
        applyBarColours();
        return true;
    }
    if (field == QLatin1String("isCollapse")) {
        // Saves record and style without the gradient check, as no colour has changed.
        saveBoth();
        return true;
    }
    // Some switches carry a second field along. The two "Change" fields get the opposite of their
    // switch until close sets them to false. Grayscale and invert exclude each other: turning one
    // on turns the other off, while turning one off leaves the other as it is.
    if (field == QLatin1String("isFixedHeader"))
        record->setField(QStringLiteral("isFixedHeaderChange"), !on);
    else if (field == QLatin1String("isShowLogo"))
        record->setField(QStringLiteral("isShowLogoChange"), !on);
    else if (field == QLatin1String("isClassicSplitMenu"))
        record->setField(QStringLiteral("isBreadcrumb"), false);
    else if (field == QLatin1String("isGrayscale") && on)
        record->setField(QStringLiteral("isInvert"), false);
    else if (field == QLatin1String("isInvert") && on)
        record->setField(QStringLiteral("isGrayscale"), false);
    // Comes after the companion fields so that a single save covers both.
    record->save();

    // Published after the save, so listeners find the new value in place.
    if (field == QLatin1String("isClassicSplitMenu"))
        emit published(QStringLiteral("getBreadcrumbIndexSetFilterRoutes"));
    else if (field == QLatin1String("isSortableTagsView"))
        emit published(QStringLiteral("openOrCloseSortable"));
    else if (field == QLatin1String("isShareTagsView"))
        emit published(QStringLiteral("openShareTagsView"));
    return true;
}

void LayoutSettings::switchLayout(const QString &layout)
{
    ThemeConfigStore *record = theme();
    if (!record)
        return;
    const QStringList known{QStringLiteral("defaults"), QStringLiteral("classic"),
                            QStringLiteral("transverse"), QStringLiteral("columns")};
    // An unknown name is dropped before it can reach the local store or the record.
    if (!known.contains(layout))
        return;
    // Remembered even when the layout is already the current one, because the comparison comes
    // after.
    if (m_local)
        m_local->set(QLatin1String(OldLayoutKey), layout);
    if (record->layout() == layout)
        return;
    // Edits a copy and sets it as a whole, so layout, drawer and collapse state change together.
    QVariantMap next = record->themeConfig();
    // This layout always starts with the menu expanded; the others keep the current state.
    if (layout == QLatin1String("transverse"))
        next.insert(QStringLiteral("isCollapse"), false);
    next.insert(QStringLiteral("layout"), layout);
    next.insert(QStringLiteral("isDrawer"), false);
    record->setThemeConfig(next);
    applyBarColours();
}

void LayoutSettings::followFrameLayout(const QString &layout)
{
    ThemeConfigStore *record = theme();
    if (!record)
        return;
    // The copy is taken before setField, so an accepted name must go into it as well; otherwise
    // setThemeConfig would put the old layout back.
    QVariantMap next = record->themeConfig();
    // A name the record cannot hold leaves the layout as it is.
    if (record->setField(QStringLiteral("layout"), layout))
        next.insert(QStringLiteral("layout"), layout);
    next.insert(QStringLiteral("isDrawer"), false);
    record->setThemeConfig(next);
    applyBarColours();
}

void LayoutSettings::open()
{
    // Does not call save itself; close does that.
    if (ThemeConfigStore *record = theme())
        record->setIsDrawer(true);
}

void LayoutSettings::close()
{
    ThemeConfigStore *record = theme();
    if (!record)
        return;
    // Resets both "Change" fields and the drawer in one step, then saves, which also stores fields
    // such as isIsDark that were changed without a save of their own.
    QVariantMap next = record->themeConfig();
    next.insert(QStringLiteral("isFixedHeaderChange"), false);
    next.insert(QStringLiteral("isShowLogoChange"), false);
    next.insert(QStringLiteral("isDrawer"), false);
    record->setThemeConfig(next);
    record->save();
}

void LayoutSettings::copyConfig()
{
    if (!m_stores || !m_local)
        return;
    // Prefers the saved record to the live one. The fallback is evaluated even when it is not
    // needed, so the test of m_stores above is required in either case.
    QVariantMap saved = ThemeConfigStore::savedRecord(m_local).value_or(theme()->themeConfig());
    // The copied text therefore describes a closed drawer, although the drawer is open while
    // copying.
    saved.insert(QStringLiteral("isDrawer"), false);
    // On failure the copy helper has shown "复制失败!" and the drawer stays open.
    ServiceFuture::settle(CommonFunction::copyText(ThemeConfigStore::recordText(saved), m_notifier), this,
                          [this] { close(); });
}

void LayoutSettings::resetDefaults()
{
    if (!m_local)
        return;
    qCInfo(lcSettings) << "settings reset to the defaults";
    // Clearing comes first; the version written below would otherwise be wiped along with the
    // rest.
    m_local->clear();
    if (m_credentials)
        m_credentials->clear();
    m_local->set(QLatin1String(VersionKey), QString::fromLatin1(Version));
    // Requested last, when the stores are already in their reset state. The live record is not
    // touched here.
    emit reloadRequested();
}

void LayoutSettings::startUp()
{
    ThemeConfigStore *record = theme();
    LocalStore *local = m_local;
    if (!record || !local)
        return;
    // Runs while the key holds nothing, as on a first start. The key is set only after the bar
    // colours are saved.
    if (!local->get(QLatin1String(FrequencyKey))) {
        applyBarColours();
        local->set(QLatin1String(FrequencyKey), 1);
    }
    // Runs on each start, so the style is rebuilt from the record; with an empty primary colour it
    // warns and saves nothing.
    applyPrimary();
}

StoreContainer *LayoutSettings::stores() const
{
    return m_stores;
}

void LayoutSettings::setStores(StoreContainer *stores)
{
    // Setting the same object again emits nothing; the other setters below follow the same
    // pattern.
    if (stores == m_stores)
        return;
    m_stores = stores;
    emit inputsChanged();
}

LocalStore *LayoutSettings::local() const
{
    return m_local;
}

void LayoutSettings::setLocal(LocalStore *local)
{
    if (local == m_local)
        return;
    m_local = local;
    emit inputsChanged();
}

CredentialStore *LayoutSettings::credentials() const
{
    return m_credentials;
}

void LayoutSettings::setCredentials(CredentialStore *credentials)
{
    if (credentials == m_credentials)
        return;
    m_credentials = credentials;
    emit inputsChanged();
}

Notifier *LayoutSettings::notifier() const
{
    return m_notifier;
}

void LayoutSettings::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}
