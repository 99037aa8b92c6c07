/*
 * Keeps resident records in a map ordered by id and alarms in a list ordered by age, and converts
 * both to and from JSON. insert and update do not check a record, so validate has to run before
 * them. Both strip the live fields and set the id and times themselves, whatever the client sent.
 * Two counters hand out resident and alarm ids; they only move forward except when fromJson
 * replaces the whole content.
 */
#include "residentstore.h"

#include <QDate>
#include <QJsonValue>
#include <QTime>
#include <cmath>

namespace sim {

namespace {

const QString IdKey = QStringLiteral("id");

// Accepts 3 and 3.0 but not 3.5 or the text "3". The limit of 1e9 keeps the value inside an int,
// so a later toInt loses nothing.
bool isWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    return std::isfinite(d) && std::floor(d) == d && std::abs(d) <= 1e9;
}

// Absent, null and empty text count as blank. Zero does not, nor does a text of spaces.
bool isBlank(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}

// A JSON key with the UTF-8 label shown beside it in error messages.
struct Field
{
    const char *key;
    const char *label;
};

constexpr Field RequiredTexts[] = {
    {"name", "用户姓名"}, {"deviceCode", "设备号"}, {"roomCode", "房号"}, {"bedCode", "床号"}};
constexpr Field RequiredNumbers[] = {{"breathInterval", "呼吸报警延时"}, {"heartInterval", "心率报警延时"}};
constexpr Field RequiredBounds[] = {{"heartRateLimit", "心率预警上下限"},
                                    {"breathLimit", "呼吸预警上下限"},
                                    {"leaveBedLimit", "离床延时"},
                                    {"leaveBedInterval", "离床报警间隔"}};
constexpr Field RestTimes[] = {{"noonSleepBeginTime", "午休开始时间"},
                               {"noonSleepEndTime", "午休结束时间"},
                               {"nightSleepBeginTime", "夜休开始时间"},
                               {"nightSleepEndTime", "夜休结束时间"}};

QString fieldName(const Field &f)
{
    return QStringLiteral("%1（%2）").arg(QLatin1String(f.key), QString::fromUtf8(f.label));
}

} // namespace

QString serviceTime(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const QStringList &ResidentStore::liveFields()
{
    static const QStringList fields{QStringLiteral("bedAlarmStatus"), QStringLiteral("networkStatus"),
                                    QStringLiteral("monitor")};
    return fields;
}

std::optional<ResidentId> ResidentStore::idOf(const QJsonValue &value)
{
    if (value.isString())
        return idOf(value.toString());
    // isWholeNumber has already limited the size, so the conversion below is exact; zero and
    // negative numbers are no ids.
    if (!isWholeNumber(value) || value.toDouble() < 1)
        return std::nullopt;
    return ResidentId(value.toDouble());
}

std::optional<ResidentId> ResidentStore::idOf(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are allowed, but other characters, an empty text or a number beyond 64
    // bits make the conversion fail.
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok || id < 1)
        return std::nullopt;
    return id;
}

// Checks run in a fixed order and stop at the first problem: required fields first, then the
// optional ones, which may be blank. Unknown fields pass unnoticed.
std::optional<QString> ResidentStore::validate(const QJsonObject &record)
{
    for (const Field &f : RequiredTexts) {
        const QJsonValue v = record.value(QLatin1String(f.key));
        if (isBlank(v))
            return QStringLiteral("缺少必填字段 %1").arg(fieldName(f));
        if (!v.isString())
            return QStringLiteral("字段 %1 必须是文本").arg(fieldName(f));
    }
    const QJsonValue sex = record.value(QLatin1String("sex"));
    if (isBlank(sex))
        return QStringLiteral("缺少必填字段 sex（性别）");
    if (!isWholeNumber(sex) || (sex.toInt() != 0 && sex.toInt() != 1))
        return QStringLiteral("字段 sex（性别）必须是 0 或 1");
    const QJsonValue status = record.value(QLatin1String("status"));
    if (isBlank(status))
        return QStringLiteral("缺少必填字段 status（身体状态）");
    static const QStringList statuses{QStringLiteral("zc"), QStringLiteral("yb"), QStringLiteral("ts")};
    // toString gives an empty text for anything that is not a string, so a number is refused here
    // too.
    if (!statuses.contains(status.toString()))
        return QStringLiteral("字段 status（身体状态）必须是 zc、yb 或 ts");
    for (const Field &f : RequiredNumbers) {
        const QJsonValue v = record.value(QLatin1String(f.key));
        if (isBlank(v))
            return QStringLiteral("缺少必填字段 %1").arg(fieldName(f));
        if (!isWholeNumber(v))
            return QStringLiteral("字段 %1 必须是整数").arg(fieldName(f));
    }
    for (const Field &f : RequiredBounds) {
        const QJsonValue v = record.value(QLatin1String(f.key));
        if (isBlank(v))
            return QStringLiteral("缺少必填字段 %1").arg(fieldName(f));
        // A value that is not an object becomes an empty one, so it is reported as a missing "max"
        // part.
        const QJsonObject bounds = v.toObject();
        for (const char *part : {"max", "min"}) {
            const QJsonValue p = bounds.value(QLatin1String(part));
            if (!v.isObject() || isBlank(p))
                return QStringLiteral("缺少必填字段 %1.%2").arg(QLatin1String(f.key), QLatin1String(part));
            if (!isWholeNumber(p))
                return QStringLiteral("字段 %1.%2 必须是整数").arg(QLatin1String(f.key), QLatin1String(part));
        }
    }
    for (const Field &f : RestTimes) {
        const QJsonValue v = record.value(QLatin1String(f.key));
        if (isBlank(v))
            continue;
        // A value that is not text turns into an empty string and fails the parse, so no separate
        // type check is needed. The birthday check below relies on the same effect.
        if (!QTime::fromString(v.toString(), QStringLiteral("HH:mm")).isValid())
            return QStringLiteral("字段 %1 必须是 HH:mm 形式的时间").arg(fieldName(f));
    }
    const QJsonValue birthday = record.value(QLatin1String("birthday"));
    if (!isBlank(birthday) && !QDate::fromString(birthday.toString(), QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("字段 birthday（出生日期）必须是 YYYY-MM-DD 形式的日期或 null");
    const QJsonValue age = record.value(QLatin1String("age"));
    if (!isBlank(age) && !isWholeNumber(age))
        return QStringLiteral("字段 age（年龄）必须是整数或空文本");
    const QJsonValue mobile = record.value(QLatin1String("mobile"));
    if (!isBlank(mobile) && !mobile.isString())
        return QStringLiteral("字段 mobile（手机号）必须是文本");
    return std::nullopt;
}

ResidentId ResidentStore::insert(QJsonObject record, const QDateTime &now)
{
    // The counter is never lowered by remove, so the id of a deleted resident is not given to a
    // new one.
    const ResidentId id = m_nextId++;
    for (const QString &key : liveFields())
        record.remove(key);
    // insert replaces an existing key, so an id or a time sent by the client is overwritten.
    record.insert(IdKey, double(id));
    record.insert(QStringLiteral("createTime"), serviceTime(now));
    record.insert(QStringLiteral("updateTime"), serviceTime(now));
    m_records[id] = record;
    return id;
}

void ResidentStore::update(ResidentId id, QJsonObject record, const QDateTime &now)
{
    const auto it = m_records.find(id);
    // Checked only in builds with assertions; elsewhere the caller must have made sure that the id
    // exists.
    Q_ASSERT(it != m_records.end());
    for (const QString &key : liveFields())
        record.remove(key);
    record.insert(IdKey, double(id));
    // Read from the old record, so this has to come before the assignment that replaces it.
    record.insert(QStringLiteral("createTime"), it->second.value(QLatin1String("createTime")));
    record.insert(QStringLiteral("updateTime"), serviceTime(now));
    it->second = record;
}

std::optional<QJsonObject> ResidentStore::remove(ResidentId id)
{
    const auto it = m_records.find(id);
    if (it == m_records.end())
        return std::nullopt;
    // Moved out before the erase destroys the map entry; the caller can hand it to restore to undo
    // the removal.
    QJsonObject record = std::move(it->second);
    m_records.erase(it);
    return record;
}

void ResidentStore::restore(ResidentId id, const QJsonObject &record)
{
    m_records[id] = record;
    // Keeps the next id above every stored one: restoring id 7 while the counter stands at 5 moves
    // it to 8.
    m_nextId = std::max(m_nextId, id + 1);
}

// The pointer leads into the map. Adding or removing other residents leaves it valid, update
// changes the record it shows, and removing this resident or calling fromJson ends its use.
const QJsonObject *ResidentStore::find(ResidentId id) const
{
    const auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

const QJsonObject *ResidentStore::findByDevice(const QString &deviceCode) const
{
    // A linear scan; the map's ascending order is what makes the lowest id win when two residents
    // share a device code.
    for (const auto &[id, record] : m_records) {
        if (record.value(QLatin1String("deviceCode")).toString() == deviceCode)
            return &record;
    }
    return nullptr;
}

QList<ResidentId> ResidentStore::search(const QString &nameContains) const
{
    QList<ResidentId> result;
    result.reserve(qsizetype(m_records.size()));
    for (const auto &[id, record] : m_records) {
        if (nameContains.isEmpty() ||
            record.value(QLatin1String("name")).toString().contains(nameContains, Qt::CaseInsensitive))
            result.append(id);
    }
    return result;
}

void ResidentStore::addAlarm(QJsonObject alarm)
{
    // Ids keep counting after old alarms are dropped, so an alarm's id is not its position in the
    // list.
    alarm.insert(IdKey, double(m_nextAlarmId++));
    m_alarms.append(alarm);
    // New alarms go to the end, so cutting from the front drops the oldest.
    if (m_alarms.size() > MaxAlarms)
        m_alarms.remove(0, m_alarms.size() - MaxAlarms);
}

QJsonArray ResidentStore::alarms(qsizetype offset, qsizetype count) const
{
    QJsonArray page;
    const qsizetype n = m_alarms.size();
    // Counts back from the end of the list: with 25 alarms, offset 10 and count 10, it takes
    // indexes 14 down to 5. An offset past the end gives an empty page.
    for (qsizetype i = offset; i < offset + count && i < n; ++i)
        page.append(m_alarms.at(n - 1 - i));
    return page;
}

QJsonObject ResidentStore::toJson(qsizetype maxAlarms) const
{
    QJsonArray records;
    for (const auto &[id, record] : m_records)
        records.append(record);
    QJsonArray alarms;
    // Keeps the newest maxAlarms but writes them oldest first, the order fromJson expects: 500
    // alarms with a limit of 200 start at index 300.
    for (qsizetype i = std::max<qsizetype>(0, m_alarms.size() - maxAlarms); i < m_alarms.size(); ++i)
        alarms.append(m_alarms.at(i));
    return QJsonObject{{QStringLiteral("nextId"), double(m_nextId)},
                       {QStringLiteral("records"), records},
                       {QStringLiteral("nextAlarmId"), double(m_nextAlarmId)},
                       {QStringLiteral("alarms"), alarms}};
}

std::optional<QString> ResidentStore::fromJson(const QJsonObject &json)
{
    // Everything is read into locals first, so an error return leaves the store as it was.
    std::map<ResidentId, QJsonObject> records;
    ResidentId nextId = 1;
    for (const QJsonValue &v : json.value(QLatin1String("records")).toArray()) {
        const QJsonObject record = v.toObject();
        const auto id = idOf(record.value(IdKey));
        if (!id || records.count(*id))
            return QStringLiteral("resident without a usable or unique id");
        records[*id] = record;
        nextId = std::max(nextId, *id + 1);
    }
    QList<QJsonObject> alarms;
    for (const QJsonValue &v : json.value(QLatin1String("alarms")).toArray())
        alarms.append(v.toObject());
    m_records = std::move(records);
    // A missing counter reads as 0, and a saved one may be too low, so the larger value wins. With
    // ids up to 12 the next one is at least 13.
    m_nextId = std::max<ResidentId>(nextId, ResidentId(json.value(QLatin1String("nextId")).toDouble()));
    m_alarms = std::move(alarms);
    // Uses the list moved in just above. Without a saved counter, three alarms make numbering go
    // on at 4.
    m_nextAlarmId = std::max<qint64>(qint64(json.value(QLatin1String("nextAlarmId")).toDouble()),
                                     m_alarms.isEmpty() ? 1 : m_alarms.size() + 1);
    return std::nullopt;
}

} // namespace sim
