/*
 * Lets a test steer the running service: send text to subscribers, raise alarms, advance the feed,
 * arm failures, cut connections and read counters. handle() keeps these paths out of the injected
 * failures, so hookFail can still change or clear a count that is running. The hub is optional,
 * and without one the subscriber count is 0.
 */
#include "service.h"
#include "servicecommon.h"

namespace sim {

Reply Service::hookPush(const Call &call)
{
    // Counted before sending, so the reply tells how many were connected when the push began.
    const int subscribers = m_hub ? m_hub->subscriberCount() : 0;
    // The body is not parsed, so a test can send malformed messages as well.
    if (m_hub)
        m_hub->broadcast(QString::fromUtf8(call.request.body));
    return Reply::ok(QJsonObject{{QStringLiteral("subscribers"), subscribers}});
}

Reply Service::hookAlarm(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &request = std::get<QJsonObject>(body);
    const QJsonValue rawId = request.value(QLatin1String("customerId"));
    const auto id = ResidentStore::idOf(rawId);
    if (!id || !m_residents.find(*id))
        return Reply::notFound(QStringLiteral("居民不存在：%1").arg(rawId.toVariant().toString()));
    // A missing message, or one that is not a string, reads as empty and gets the default text.
    QString message = request.value(QLatin1String("message")).toString();
    if (message.isEmpty())
        message = QStringLiteral("测试报警");
    m_feed->raiseAlarm(*id, message);
    return Reply::ok(QJsonObject{{QStringLiteral("subscribers"), m_hub ? m_hub->subscriberCount() : 0}});
}

Reply Service::hookTick(const Call &call)
{
    int rounds = 1;
    // An empty body means one round, as does an object without "rounds".
    if (!call.request.body.trimmed().isEmpty()) {
        auto body = jsonObjectBody(call.request.body);
        if (auto *reply = std::get_if<Reply>(&body))
            return *reply;
        const QJsonValue value = std::get<QJsonObject>(body).value(QLatin1String("rounds"));
        if (!value.isUndefined()) {
            // toInt() falls back to -1 for text and for fractions such as 2.5, so the range check
            // refuses these too.
            rounds = value.toInt(-1);
            if (rounds < 1 || rounds > 1000)
                return Reply::badRequest(QStringLiteral("rounds 必须是 1 到 1000 之间的整数"));
        }
    }
    // The feed's counter runs on across calls; the difference gives what this call pushed.
    const quint64 before = m_feed->pushed();
    m_feed->tick(rounds);
    return Reply::ok(QJsonObject{{QStringLiteral("pushed"), double(m_feed->pushed() - before)}});
}

Reply Service::hookFail(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &request = std::get<QJsonObject>(body);
    // A missing or non-integer count becomes -1 and is refused, while 0 is valid and switches the
    // failures off.
    const int count = request.value(QLatin1String("count")).toInt(-1);
    if (count < 0)
        return Reply::badRequest(QStringLiteral("count 必须是不小于 0 的整数"));
    // Without "mode" the current one stays in force.
    FailMode mode = m_failMode;
    if (request.contains(QLatin1String("mode"))) {
        const auto named = failModeFromName(request.value(QLatin1String("mode")).toString());
        if (!named)
            return Reply::badRequest(QStringLiteral("mode 必须是以下之一：") +
                                     failModeNames().join(QStringLiteral(", ")));
        mode = *named;
    }
    // Set only after both values passed, so a bad mode leaves a running count as it was. A count
    // of 3 fails the next three requests that need a sign-in.
    m_failRemaining = count;
    m_failMode = mode;
    return Reply::ok(
        QJsonObject{{QStringLiteral("failNext"), count}, {QStringLiteral("mode"), failModeName(mode)}});
}

Reply Service::hookDropWs(const Call &)
{
    return Reply::ok(QJsonObject{{QStringLiteral("closed"), m_hub ? m_hub->closeAll() : 0}});
}

Reply Service::hookState(const Call &)
{
    // "failNext" is what is left of the count, not the number first set. The totals are cast to
    // double, the type in which JSON numbers are exact up to 2^53.
    return Reply::ok(QJsonObject{
        {QStringLiteral("subscribers"), m_hub ? m_hub->subscriberCount() : 0},
        {QStringLiteral("sessions"), m_accounts.sessionCount()},
        {QStringLiteral("residents"), double(m_residents.size())},
        {QStringLiteral("alarms"), double(m_residents.alarmCount())},
        {QStringLiteral("pushed"), double(m_feed->pushed())},
        {QStringLiteral("failNext"), m_failRemaining},
        {QStringLiteral("failMode"), failModeName(m_failMode)},
    });
}

} // namespace sim
