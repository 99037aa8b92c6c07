/*
 * Answers the requests for resident records, their alarms, and their sleep and vital-sign history.
 * Handlers check the input first and turn a problem into a Reply, then work on m_residents. A
 * change to a record is made in memory, then committed, and undone in memory if the commit fails;
 * m_feed hears of it after the commit succeeds. m_feed also supplies the live values that
 * customerWithLive() lays over stored records. Alarms take another path: recordAlarm() adds them
 * and leaves the writing to a timer.
 */
#include "paging.h"
#include "service.h"
#include "servicecommon.h"
#include "sleepdata.h"

namespace sim {

// Works on a copy, so live values reach the reply without entering the store. Where both sides
// have a key, the live value wins. An unknown id gives an empty object, so callers that must
// report it check with find() first.
QJsonObject Service::customerWithLive(ResidentId id) const
{
    const QJsonObject *stored = m_residents.find(id);
    if (!stored)
        return {};
    QJsonObject record = *stored;
    const QJsonObject live = m_feed->liveFields(id);
    for (auto it = live.begin(); it != live.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

Reply Service::customerPage(const Call &call)
{
    const auto page = PageRequest::fromQuery(call.request.query);
    if (const auto *error = std::get_if<QString>(&page))
        return Reply::badRequest(*error);
    const PageRequest &p = std::get<PageRequest>(page);
    const QList<ResidentId> ids =
        m_residents.search(queryValue(call.request.query, QStringLiteral("search_name")));
    QJsonArray records;
    // Stops at the page size or at the end of the matches. With 25 matches, an offset of 20 and a
    // page size of 10, it adds 5 records while the reply still reports a total of 25.
    for (qsizetype i = p.offset(); i < ids.size() && records.size() < p.pageSize; ++i)
        records.append(customerWithLive(ids.at(i)));
    return Reply::ok(pageResult(records, ids.size(), p));
}

Reply Service::customerGet(const Call &call)
{
    const auto id = ResidentStore::idOf(call.args.constFirst());
    if (!id || !m_residents.find(*id))
        return Reply::notFound(QStringLiteral("居民不存在：%1").arg(call.args.constFirst()));
    return Reply::ok(customerWithLive(*id));
}

Reply Service::customerInsert(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &record = std::get<QJsonObject>(body);
    // A filled id is refused because the store assigns the id in insert().
    if (!isBlank(record.value(QLatin1String("id"))))
        return Reply::badRequest(QStringLiteral("新增居民时 id 必须为空文本"));
    if (auto error = ResidentStore::validate(record))
        return Reply::badRequest(*error);
    // The record has to be in the store before commit(), so a failed commit takes it out again;
    // otherwise memory would hold a resident the client was told is not saved.
    const ResidentId id = m_residents.insert(record, QDateTime::currentDateTime());
    if (!commit()) {
        m_residents.remove(id);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    // Runs before the reply is built, because customerWithLive() reads the new resident's live
    // fields from the feed.
    m_feed->sync();
    return Reply::ok(customerWithLive(id), QStringLiteral("保存成功"));
}

Reply Service::customerUpdate(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &record = std::get<QJsonObject>(body);
    const QJsonValue rawId = record.value(QLatin1String("id"));
    if (isBlank(rawId))
        return Reply::badRequest(QStringLiteral("缺少必填字段 id"));
    const auto id = ResidentStore::idOf(rawId);
    if (!id || !m_residents.find(*id))
        return Reply::notFound(QStringLiteral("居民不存在：%1").arg(rawId.toVariant().toString()));
    if (auto error = ResidentStore::validate(record))
        return Reply::badRequest(*error);
    // Copied by value: find() points at the stored record, which update() is about to change, and
    // restore() needs the earlier content.
    const QJsonObject before = *m_residents.find(*id);
    m_residents.update(*id, record, QDateTime::currentDateTime());
    if (!commit()) {
        m_residents.restore(*id, before);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    m_feed->residentChanged(*id);
    return Reply::ok(customerWithLive(*id), QStringLiteral("保存成功"));
}

Reply Service::customerDelete(const Call &call)
{
    const auto id = ResidentStore::idOf(call.args.constFirst());
    // The removed record doubles as the existence test and as the copy for undoing the delete. A
    // malformed id and an unknown one both end in the same not-found reply.
    const auto removed = id ? m_residents.remove(*id) : std::nullopt;
    if (!removed)
        return Reply::notFound(QStringLiteral("居民不存在：%1").arg(call.args.constFirst()));
    if (!commit()) {
        m_residents.restore(*id, *removed);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    m_feed->sync();
    return Reply::ok(QJsonValue::Null, QStringLiteral("删除成功"));
}

Reply Service::alarmPage(const Call &call)
{
    const auto page = PageRequest::fromQuery(call.request.query);
    if (const auto *error = std::get_if<QString>(&page))
        return Reply::badRequest(*error);
    const PageRequest &p = std::get<PageRequest>(page);
    return Reply::ok(pageResult(m_residents.alarms(p.offset(), p.pageSize), m_residents.alarmCount(), p));
}

// Gives sleepSessions() and vitalSeries() the same start of history. Without a readable createTime
// it counts back from m_startedAt, not from now, so the start does not drift between requests: a
// start on 31 March gives 1 March.
QDateTime Service::historyStart(const QJsonObject &resident) const
{
    return serviceTimeOf(resident.value(QLatin1String("createTime")).toString())
        .value_or(m_startedAt.addDays(-30));
}

Reply Service::sleepSessions(const Call &call)
{
    const QUrlQuery &query = call.request.query;
    // A missing parameter is an error, but an empty or unknown device code gets a successful reply
    // with no sessions.
    if (!query.hasQueryItem(QStringLiteral("deviceCode")))
        return Reply::badRequest(QStringLiteral("缺少参数 deviceCode"));
    const QString device = queryValue(query, QStringLiteral("deviceCode"));
    // An empty code is not looked up, so it cannot match a resident stored without a device.
    const QJsonObject *resident = device.isEmpty() ? nullptr : m_residents.findByDevice(device);
    if (!resident)
        return Reply::ok(QJsonArray());
    return Reply::ok(
        SleepData::sessions(device, m_options.seed, historyStart(*resident), QDateTime::currentDateTime()));
}

Reply Service::vitalSeries(const Call &call)
{
    const QUrlQuery &query = call.request.query;
    for (const char *key : {"deviceCode", "begin", "end"}) {
        if (!query.hasQueryItem(QLatin1String(key)))
            return Reply::badRequest(QStringLiteral("缺少参数 %1").arg(QLatin1String(key)));
    }
    const auto begin = serviceTimeOf(queryValue(query, QStringLiteral("begin")));
    const auto end = serviceTimeOf(queryValue(query, QStringLiteral("end")));
    if (!begin || !end)
        return Reply::badRequest(QStringLiteral("begin 和 end 必须是 YYYY-MM-DD HH:mm:ss 形式的时间"));
    // Equal times pass. The range is checked before the device, so bad times are reported even for
    // an unknown device.
    if (*end < *begin)
        return Reply::badRequest(QStringLiteral("结束时间早于开始时间"));
    const QString device = queryValue(query, QStringLiteral("deviceCode"));
    const QJsonObject *resident = device.isEmpty() ? nullptr : m_residents.findByDevice(device);
    if (!resident)
        return Reply::ok(SleepData::emptySeries());
    return Reply::ok(SleepData::series(device, m_options.seed, historyStart(*resident),
                                       QDateTime::currentDateTime(), *begin, *end));
}

// Replies with success even when nothing is recorded, as with an unknown resident or an empty
// text; an unusable body is the one error.
Reply Service::saveAlarm(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &alarm = std::get<QJsonObject>(body);
    const auto id = ResidentStore::idOf(alarm.value(QLatin1String("customerId")));
    QString content = alarm.value(QLatin1String("content")).toString();
    // Text under "message" is accepted when "content" is missing, empty or not a string.
    if (content.isEmpty())
        content = alarm.value(QLatin1String("message")).toString();
    if (id && m_residents.find(*id) && !content.isEmpty())
        recordAlarm(*id, content, QDateTime::currentDateTime());
    return Reply::ok();
}

Reply Service::updateNextAlarmTime(const Call &call)
{
    const QUrlQuery &query = call.request.query;
    const QString rawId = queryValue(query, QStringLiteral("id"));
    const auto id = ResidentStore::idOf(rawId);
    if (!id || !m_residents.find(*id))
        return Reply::notFound(QStringLiteral("居民不存在：%1").arg(rawId));
    bool ok = false;
    const int minutes = queryValue(query, QStringLiteral("minute")).toInt(&ok);
    // The upper limit is seven days, 7 * 24 * 60 = 10080 minutes.
    if (!ok || minutes < 0 || minutes > 7 * 24 * 60)
        return Reply::badRequest(QStringLiteral("minute 必须是 0 到 10080 之间的整数"));
    // A value of 30 silences the resident until 1800 seconds from now; 0 sets the end to the
    // present moment. The end time goes to the feed alone, with no commit.
    m_feed->silence(*id, QDateTime::currentDateTime().addSecs(qint64(minutes) * 60));
    return Reply::ok();
}

void Service::recordAlarm(ResidentId id, const QString &message, const QDateTime &at)
{
    const QJsonObject *resident = m_residents.find(id);
    if (!resident)
        return;
    // Name, room and bed are copied into the alarm, so a later edit of the resident leaves them as
    // they were when it was raised.
    m_residents.addAlarm(QJsonObject{{QStringLiteral("customerId"), double(id)},
                                     {QStringLiteral("roomCode"), resident->value(QLatin1String("roomCode"))},
                                     {QStringLiteral("bedCode"), resident->value(QLatin1String("bedCode"))},
                                     {QStringLiteral("customerName"), resident->value(QLatin1String("name"))},
                                     {QStringLiteral("content"), message},
                                     {QStringLiteral("createTime"), serviceTime(at)}});
    // A running timer is left alone: restarting it would push the save back with each new alarm,
    // and a steady stream could delay it without end. Alarms that arrive meanwhile share one save.
    if (m_file && !m_saveTimer.isActive())
        m_saveTimer.start();
}

} // namespace sim
