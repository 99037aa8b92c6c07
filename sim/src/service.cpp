/*
 * Builds the simulated service's state at start, then answers requests by walking one route table.
 * init() must succeed before handle() or feed() is used, because the feed and the RSA key that
 * handlers reach through pointers are created there. handle() picks a route by path and method,
 * may answer with an injected failure, checks session and role, and then calls the handler with
 * the path arguments and the account. Residents and accounts are saved together by commit(),
 * either at once or when the save timer runs out.
 */
#include "service.h"

#include "seeder.h"
#include "servicecommon.h"

#include <QUrl>
#include <cstdio>

namespace sim {

namespace {

constexpr qsizetype SavedAlarms = 2000;

// Given to the built-in administrator by init(). handle() itself does not read this list: it
// decides by the route's Access value and isAdmin().
const QStringList AdminPermissions{QStringLiteral("customer:view"), QStringLiteral("customer:add"),
                                   QStringLiteral("customer:edit"), QStringLiteral("customer:delete"),
                                   QStringLiteral("system:user")};
const QStringList OperatorPermissions{QStringLiteral("customer:view"), QStringLiteral("customer:add"),
                                      QStringLiteral("customer:edit")};

} // namespace

QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    // The first match wins when a header is repeated. An absent header and one with an empty value
    // look the same to the caller.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Does nothing that can fail; that is left to init(), which can return an error text. m_startedAt
// is fixed here and later serves as the "now" of the seeded records.
Service::Service(const SimOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_startedAt(QDateTime::currentDateTime()),
      m_failRemaining(options.failNext), m_failMode(options.failMode)
{
    // Starting a running QTimer restarts it, so changes that follow each other within a second end
    // in one write after the last of them.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(1000);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { commit(); });
}

// A save still waiting on the timer is not written here; call flush() first to keep it.
Service::~Service() = default;

// An empty result means success. The steps build on each other: residents and accounts are in
// place before the built-in accounts are ensured, the feed is made over the filled store, and the
// first write comes last.
std::optional<QString> Service::init()
{
    m_rsa = std::make_unique<RsaDecryptor>(m_options.privateKeyFile);
    if (!m_rsa->isValid())
        return m_rsa->errorString();

    // Stays false without a data file, and also when load() gives neither an error nor an object;
    // both cases lead to seeding.
    bool loaded = false;
    if (!m_options.dataFile.isEmpty()) {
        m_file = std::make_unique<DataFile>(m_options.dataFile);
        const auto content = m_file->load();
        if (const auto *error = std::get_if<QString>(&content))
            return *error;
        if (const auto *object = std::get_if<QJsonObject>(&content)) {
            if (auto error = m_residents.fromJson(object->value(QLatin1String("residents")).toObject()))
                return m_options.dataFile + QStringLiteral(": ") + *error;
            if (auto error = m_accounts.fromJson(object->value(QLatin1String("accounts")).toObject()))
                return m_options.dataFile + QStringLiteral(": ") + *error;
            loaded = true;
        }
    }
    if (!loaded) {
        for (const QJsonObject &record : seedResidents(m_options.residents, m_options.seed, m_startedAt))
            m_residents.restore(ResidentStore::idOf(record.value(QLatin1String("id"))).value_or(0), record);
    }
    // Runs after loading as well as after seeding, so the two built-in accounts are ensured
    // whatever the data file contained.
    m_accounts.ensureBuiltIn(AdminId, m_options.adminUser, QStringLiteral("系统管理员"),
                             {QStringLiteral("ROLE_ADMIN"), QStringLiteral("ROLE_CUSTOMER")},
                             AdminPermissions, m_options.adminPassword);
    m_accounts.ensureBuiltIn(OperatorId, m_options.operatorUser, QStringLiteral("值班护士"),
                             {QStringLiteral("ROLE_CUSTOMER")}, OperatorPermissions,
                             m_options.operatorPassword);

    LiveFeed::Config config;
    config.intervalMs = m_options.intervalMs;
    config.rate = m_options.rate;
    config.garbage = m_options.garbage;
    config.seed = m_options.seed;
    m_feed = std::make_unique<LiveFeed>(m_residents, config);
    connect(m_feed.get(), &LiveFeed::alarm, this, &Service::recordAlarm);

    // Writing once at start makes an unwritable data file stop the start instead of showing up at
    // the first change.
    if (m_file && !commit())
        return QStringLiteral("cannot write %1: %2").arg(m_file->path(), m_file->errorString());
    return std::nullopt;
}

QList<Service::Route> Service::routes()
{
    // Splits the path the same way handle() splits a request, so "/rest/system/user/{}" becomes
    // four segments, the last being the placeholder.
    auto r = [](const char *method, const char *path, Access access, Handler handler) {
        return Route{QByteArray(method),
                     QString::fromLatin1(path).split(QLatin1Char('/'), Qt::SkipEmptyParts), access, handler};
    };
    using A = Access;
    // Fixed paths come before the "{}" paths that would also take them.
    return {
        r("POST", "/login", A::Open, &Service::login),
        r("PUT", "/updatePwd", A::Open, &Service::updatePassword),
        r("GET", "/rest/system/user/logout", A::SignedIn, &Service::logout),
        r("GET", "/rest/system/user/me", A::SignedIn, &Service::me),
        r("GET", "/rest/system/user", A::Admin, &Service::userPage),
        r("POST", "/rest/system/user", A::Admin, &Service::userInsert),
        r("PUT", "/rest/system/user", A::SignedIn, &Service::userUpdate),
        r("GET", "/rest/system/user/{}", A::SignedIn, &Service::userGet),
        r("DELETE", "/rest/system/user/{}", A::Admin, &Service::userDelete),
        r("GET", "/bus/customer", A::SignedIn, &Service::customerPage),
        r("POST", "/bus/customer", A::SignedIn, &Service::customerInsert),
        r("PUT", "/bus/customer", A::SignedIn, &Service::customerUpdate),
        r("GET", "/bus/customer/getAlarm", A::SignedIn, &Service::alarmPage),
        r("GET", "/bus/customer/getSleep05Data", A::SignedIn, &Service::sleepSessions),
        r("GET", "/bus/customer/getSleep04Data", A::SignedIn, &Service::vitalSeries),
        r("POST", "/bus/customer/saveAlarm", A::SignedIn, &Service::saveAlarm),
        r("PUT", "/bus/customer/updateNextAlarmTime", A::SignedIn, &Service::updateNextAlarmTime),
        r("GET", "/bus/customer/{}", A::SignedIn, &Service::customerGet),
        r("DELETE", "/bus/customer/{}", A::SignedIn, &Service::customerDelete),
        r("POST", "/sim/push", A::Admin, &Service::hookPush),
        r("POST", "/sim/alarm", A::Admin, &Service::hookAlarm),
        r("POST", "/sim/tick", A::Admin, &Service::hookTick),
        r("POST", "/sim/fail", A::Admin, &Service::hookFail),
        r("POST", "/sim/drop-ws", A::Admin, &Service::hookDropWs),
        r("GET", "/sim/state", A::Admin, &Service::hookState),
    };
}

// Compares segment by segment, with case. "/rest/system/user/7" fits "/rest/system/user/{}" and
// gives the arguments ["7"]; args is left untouched when the route does not fit.
bool Service::matches(const Route &route, const QStringList &segments, QStringList *args)
{
    if (route.segments.size() != segments.size())
        return false;
    QStringList found;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (route.segments.at(i) == QLatin1String("{}"))
            found.append(segments.at(i));
        else if (route.segments.at(i) != segments.at(i))
            return false;
    }
    *args = found;
    return true;
}

bool Service::isTestHook(const QString &path)
{
    // The slash in the prefix keeps a path such as "/simple" from counting as a hook.
    return path == QLatin1String("/sim") || path.startsWith(QLatin1String("/sim/"));
}

Reply Service::handle(const HttpRequest &request)
{
    // Built on the first call and kept for the life of the program, so the route pointer taken
    // below stays valid.
    static const QList<Route> table = routes();
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const Route *route = nullptr;
    QStringList args;
    // Separates a wrong method (405) from an unknown path (404): PUT /login finds the path but no
    // route. The search goes on after a method mismatch, because a later entry may have the same
    // path with another method.
    bool pathKnown = false;
    for (const Route &candidate : table) {
        QStringList found;
        if (!matches(candidate, segments, &found))
            continue;
        pathKnown = true;
        if (candidate.method == request.method) {
            route = &candidate;
            args = found;
            break;
        }
    }
    if (!route && pathKnown) {
        return Reply::failure(
            QLatin1String(Code::MethodNotAllowed),
            QStringLiteral("%1 不支持 %2 请求").arg(request.path, QLatin1String(request.method)), 405);
    }
    if (!route)
        return Reply::failure(QLatin1String(Code::NotFound),
                              QStringLiteral("接口不存在：%1").arg(request.path), 404);

    // Comes before the session check, so a request with a bad token also uses up one failure. Open
    // routes, test hooks and requests that found no route leave the count alone.
    if (route->access != Access::Open && !isTestHook(request.path) && m_failRemaining > 0) {
        --m_failRemaining;
        return Reply::injected(m_failMode);
    }
    // Looked up for open routes too, where it may be empty. Past the next check it is set for the
    // other routes, which is why their handlers may dereference call.account.
    const auto account = m_accounts.sessionAccount(QString::fromLatin1(request.header(TokenHeader)));
    if (route->access != Access::Open && !account)
        return Reply::sessionInvalid();
    if (route->access == Access::Admin && !m_accounts.isAdmin(*account))
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("仅管理员可以使用此接口"));
    return (this->*route->handler)(Call{request, args, account});
}

// The path is checked before any sign-in, and reason is written only when the answer is false.
bool Service::acceptSubscription(const QUrl &url, const QByteArray &token, QString *reason) const
{
    if (url.path() != QLatin1String("/ws/customer")) {
        *reason = QStringLiteral("unknown live channel ") + url.path();
        return false;
    }
    if (!token.isEmpty() && m_accounts.sessionAccount(QString::fromLatin1(token)))
        return true;
    const QString name = QUrlQuery(url).queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
    if (m_accounts.hasSignedInName(name))
        return true;
    *reason = name.isEmpty() ? QStringLiteral("no username given")
                             : QStringLiteral("no signed-in account is named ") + name;
    return false;
}

// Without a data file this reports success, so callers treat a purely in-memory run like a saved
// one.
bool Service::commit()
{
    // This write covers whatever the timer was waiting to save, so a second one is not needed.
    m_saveTimer.stop();
    if (!m_file)
        return true;
    // init() reads the "residents" and "accounts" keys back, so a renamed key has to change in
    // both places.
    const QJsonObject content{{QStringLiteral("format"), QStringLiteral("mattress-sim 1")},
                              {QStringLiteral("residents"), m_residents.toJson(SavedAlarms)},
                              {QStringLiteral("accounts"), m_accounts.toJson()}};
    if (m_file->save(content))
        return true;
    std::fprintf(stderr, "mattress-sim: cannot write %s: %s\n", qPrintable(m_file->path()),
                 qPrintable(m_file->errorString()));
    return false;
}

void Service::flush()
{
    // A running timer is the sign of unsaved changes; otherwise the file is left alone.
    if (m_saveTimer.isActive())
        commit();
}

} // namespace sim
