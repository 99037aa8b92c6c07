/*
 * Holds the appearance record in memory, checks what goes into it and moves it to and from local
 * storage. Whole records and single fields both pass through coerce() and then replace(), which
 * signals only real changes. Changing the record does not store it; save() does that as a separate
 * step. The static readers work on the stored text directly, so they can answer before a record
 * has been restored.
 */
#include "themeconfigstore.h"

#include "jsontext.h"
#include "localstore.h"
#include "storecontainer.h"
#include "themeconfigfields.h"
#include "variantnumber.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <limits>

Q_LOGGING_CATEGORY(lcTheme, "mattress.theme")

namespace {

// Types are matched strictly: the text "true" is no flag and the text "30" is no number.
std::optional<QVariant> typed(const ThemeConfigField &field, const QVariant &value)
{
    switch (field.type) {
    case QMetaType::Bool:
        if (value.typeId() == QMetaType::Bool)
            return value;
        return std::nullopt;
    case QMetaType::Int:
        if (isNumericVariant(value)) {
            const double number = value.toDouble();
            // The range is tested before the cast because converting an out-of-range double to int
            // is undefined; NaN fails the comparison too. Fractions are cut off, so 12.9 becomes
            // 12.
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                return QVariant(int(number));
        }
        return std::nullopt;
    default:
        if (value.typeId() == QMetaType::QString)
            return value;
        return std::nullopt;
    }
}

/// @p value in the field's type, or nothing when it cannot stand for such a value or is outside the
/// values the field may hold.
std::optional<QVariant> coerce(const ThemeConfigField &field, const QVariant &value)
{
    // Limits are tested on the converted value: for lockScreenTime, 0.5 becomes 0 and is refused,
    // while 9999.7 becomes 9999 and passes.
    auto result = typed(field, value);
    if (result && !field.accepts(*result))
        return std::nullopt;
    return result;
}

// The pointer leads into the static field table, so the caller must not delete it; null means an
// unknown name.
const ThemeConfigField *findField(const QString &name)
{
    for (const ThemeConfigField &field : themeConfigFields()) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

QString recordStorageKey()
{
    return QLatin1String(LocalStore::Prefix) + QLatin1String(ThemeConfigStore::RecordKey);
}

} // namespace

ThemeConfigStore::ThemeConfigStore(QObject *parent) : QObject(parent), m_config(defaults()) {}

QVariantMap ThemeConfigStore::defaults()
{
    QVariantMap record;
    for (const ThemeConfigField &field : themeConfigFields())
        record.insert(field.name, field.defaultValue);
    return record;
}

QStringList ThemeConfigStore::fieldNames()
{
    QStringList names;
    for (const ThemeConfigField &field : themeConfigFields())
        names.append(field.name);
    return names;
}

// Walks the field table rather than the map, which fixes the order, leaves out unknown keys and
// skips fields the map lacks.
QString ThemeConfigStore::recordText(const QVariantMap &record)
{
    // Written by hand because QJsonObject would sort the keys.
    QString text = QStringLiteral("{");
    bool first = true;
    for (const ThemeConfigField &field : themeConfigFields()) {
        const auto it = record.constFind(field.name);
        if (it == record.cend())
            continue;
        if (!first)
            text += QLatin1Char(',');
        first = false;
        text += jsonText(QJsonValue(field.name)) + QLatin1Char(':') +
                jsonText(QJsonValue::fromVariant(it.value()));
    }
    return text + QLatin1Char('}');
}

// Replaces the whole record: a field that is missing or unacceptable goes to its default, not to
// its present value. Unknown keys are dropped.
void ThemeConfigStore::setThemeConfig(const QVariantMap &config)
{
    const QString payloadKey = QLatin1String(StoreId);
    QVariantMap record = config;
    // The record may arrive wrapped under the store's id. It is unwrapped only when that is the
    // sole key and its value can be a map.
    if (config.size() == 1 && config.contains(payloadKey) &&
        config.value(payloadKey).canConvert<QVariantMap>())
        record = config.value(payloadKey).toMap();

    QVariantMap next;
    for (const ThemeConfigField &field : themeConfigFields()) {
        const auto value =
            record.contains(field.name) ? coerce(field, record.value(field.name)) : std::nullopt;
        next.insert(field.name, value.value_or(field.defaultValue));
    }
    replace(std::move(next));
}

// Changes one field and keeps the others. False means an unknown name or a refused value, with the
// record untouched; setting the present value again returns true but sends no signal.
bool ThemeConfigStore::setField(const QString &name, const QVariant &value)
{
    const ThemeConfigField *field = findField(name);
    if (!field)
        return false;
    const auto typed = coerce(*field, value);
    if (!typed)
        return false;
    QVariantMap next = m_config;
    next.insert(name, *typed);
    replace(std::move(next));
    return true;
}

void ThemeConfigStore::replace(QVariantMap config)
{
    // Restoring or setting an identical record stays silent, so listeners do no needless work.
    if (config == m_config)
        return;
    m_config = std::move(config);
    emit themeConfigChanged();
}

// A store given to restoreFromLocal() comes first, then the parent container's; null when there is
// neither.
LocalStore *ThemeConfigStore::localStore() const
{
    if (m_local)
        return m_local;
    if (auto *container = qobject_cast<StoreContainer *>(parent()))
        return container->local();
    return nullptr;
}

void ThemeConfigStore::save()
{
    LocalStore *local = localStore();
    if (!local) {
        qCWarning(lcTheme) << "appearance record not saved: no local store";
        return;
    }
    // Stored as ready-made text, since passing it through a QJsonObject would lose the field
    // order.
    local->rawSet(recordStorageKey(), recordText(m_config));
}

void ThemeConfigStore::saveStyle(const QString &style)
{
    if (LocalStore *local = localStore())
        local->set(QLatin1String(StyleKey), QJsonValue(style));
    else
        qCWarning(lcTheme) << "style text not saved: no local store";
    // The text in memory is updated even when there was no store to write to.
    if (m_style != style) {
        m_style = style;
        emit themeConfigStyleChanged();
    }
}

// Gives the stored values unchecked, so callers must test types and limits themselves. Nothing is
// returned for a missing store, a missing entry, or text that is not a JSON object.
std::optional<QVariantMap> ThemeConfigStore::savedRecord(const LocalStore *local)
{
    if (!local)
        return std::nullopt;
    const auto text = local->rawGet(recordStorageKey());
    if (!text)
        return std::nullopt;
    const auto value = parseJsonText(*text);
    if (!value || !value->isObject())
        return std::nullopt;
    return value->toObject().toVariantMap();
}

bool ThemeConfigStore::savedWindowFilter(const LocalStore *local)
{
    const auto record = savedRecord(local);
    if (!record)
        return false;
    // A field of the wrong type counts as its default, off.
    const auto on = [&record](const char *field) {
        const QVariant v = record->value(QLatin1String(field));
        return v.typeId() == QMetaType::Bool && v.toBool();
    };
    return on("isGrayscale") || on("isInvert");
}

bool ThemeConfigStore::restoreFromLocal(LocalStore *local)
{
    if (!local)
        return false;
    // The first store given is kept for later saves; a further call reads from its own argument
    // but does not replace it.
    if (!m_local)
        m_local = local;

    const auto style = local->get(QLatin1String(StyleKey));
    // A missing or non-text style counts as empty, which also clears a style held from before.
    const QString styleText = style && style->isString() ? style->toString() : QString();
    if (m_style != styleText) {
        m_style = styleText;
        emit themeConfigStyleChanged();
    }

    // The style is already restored by now, so a false result speaks only of the record, which
    // then keeps its present values.
    const auto record = savedRecord(local);
    if (!record)
        return false;
    setThemeConfig(*record);
    return true;
}

// The stored size wins, then the one in the given record, then "large". The given record's size is
// not checked against the allowed values.
QString ThemeConfigStore::componentSizeFor(const LocalStore *local, const QVariantMap &record)
{
    const QString key = QStringLiteral("globalComponentSize");
    if (const auto saved = savedRecord(local)) {
        const QVariant size = saved->value(key);
        // A size the program does not know would leave every control without a size.
        if (size.typeId() == QMetaType::QString && !size.toString().isEmpty() &&
            findField(key)->accepts(size))
            return size.toString();
    }
    const QString size = record.value(key).toString();
    return size.isEmpty() ? QStringLiteral("large") : size;
}
