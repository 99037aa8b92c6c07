#include "service.h"

#include "formdata.h"
#include "paging.h"
#include "seeder.h"
#include "sleepdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QUrl>
#include <cstdio>
#include <variant>

namespace sim {

namespace {

constexpr AccountId AdminId = 1;
constexpr AccountId OperatorId = 2;
constexpr qsizetype SavedAlarms = 2000;
constexpr auto TokenHeader = "lh-token";

const QStringList AdminPermissions{QStringLiteral("customer:view"), QStringLiteral("customer:add"),
                                   QStringLiteral("customer:edit"), QStringLiteral("customer:delete"),
                                   QStringLiteral("system:user")};
const QStringList OperatorPermissions{QStringLiteral("customer:view"), QStringLiteral("customer:add"),
                                      QStringLiteral("customer:edit")};

/// The JSON object of a request body, or the failure reply saying why there is none.
std::variant<QJsonObject, Reply> jsonObjectBody(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return Reply::badRequest(QStringLiteral("请求体不是有效的 JSON：%1（位置 %2）")
                                     .arg(error.errorString())
                                     .arg(error.offset));
    if (!doc.isObject())
        return Reply::badRequest(QStringLiteral("请求体必须是 JSON 对象"));
    return doc.object();
}

std::variant<FormFields, Reply> formBody(const HttpRequest &request)
{
    auto parsed = parseForm(request.header("content-type"), request.body);
    if (auto *error = std::get_if<QString>(&parsed))
        return Reply::badRequest(*error);
    return std::get<FormFields>(std::move(parsed));
}

bool isBlank(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

std::optional<QDateTime> serviceTimeOf(const QString &text)
{
    const QDateTime at = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        return std::nullopt;
    return at;
}

QString queryValue(const QUrlQuery &query, const QString &key)
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

Service::Service(const SimOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_startedAt(QDateTime::currentDateTime()),
      m_failRemaining(options.failNext), m_failMode(options.failMode)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(1000);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { commit(); });
}

Service::~Service() = default;

std::optional<QString> Service::init()
{
    m_rsa = std::make_unique<RsaDecryptor>(m_options.privateKeyFile);
    if (!m_rsa->isValid())
        return m_rsa->errorString();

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

    if (m_file && !commit())
        return QStringLiteral("cannot write %1: %2").arg(m_file->path(), m_file->errorString());
    return std::nullopt;
}

QList<Service::Route> Service::routes()
{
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
    return path == QLatin1String("/sim") || path.startsWith(QLatin1String("/sim/"));
}

Reply Service::handle(const HttpRequest &request)
{
    static const QList<Route> table = routes();
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const Route *route = nullptr;
    QStringList args;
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

    if (route->access != Access::Open && !isTestHook(request.path) && m_failRemaining > 0) {
        --m_failRemaining;
        return Reply::injected(m_failMode);
    }
    const auto account = m_accounts.sessionAccount(QString::fromLatin1(request.header(TokenHeader)));
    if (route->access != Access::Open && !account)
        return Reply::sessionInvalid();
    if (route->access == Access::Admin && !m_accounts.isAdmin(*account))
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("仅管理员可以使用此接口"));
    return (this->*route->handler)(Call{request, args, account});
}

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

bool Service::commit()
{
    m_saveTimer.stop();
    if (!m_file)
        return true;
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
    if (m_saveTimer.isActive())
        commit();
}

// ---- accounts ---------------------------------------------------------------------------------------

Reply Service::login(const Call &call)
{
    auto form = formBody(call.request);
    if (auto *reply = std::get_if<Reply>(&form))
        return *reply;
    const FormFields &fields = std::get<FormFields>(form);
    const QString username = fields.value(QStringLiteral("username")).trimmed();
    const QString password = fields.value(QStringLiteral("password"));
    if (username.isEmpty() || password.isEmpty())
        return Reply::badRequest(QStringLiteral("请输入用户名和密码"));
    const auto token = m_accounts.signIn(username, password);
    if (!token)
        return Reply::badRequest(QStringLiteral("用户名或密码错误"));
    return Reply::ok(*token, QStringLiteral("登录成功"));
}

Reply Service::logout(const Call &call)
{
    m_accounts.signOut(QString::fromLatin1(call.request.header(TokenHeader)));
    return Reply::ok(QJsonValue::Null, QStringLiteral("退出成功"));
}

Reply Service::me(const Call &call)
{
    return Reply::ok(m_accounts.me(*call.account));
}

Reply Service::updatePassword(const Call &call)
{
    auto form = formBody(call.request);
    if (auto *reply = std::get_if<Reply>(&form))
        return *reply;
    const FormFields &fields = std::get<FormFields>(form);

    std::optional<AccountId> target;
    if (fields.contains(QStringLiteral("uid"))) {
        const auto uid = ResidentStore::idOf(fields.value(QStringLiteral("uid")));
        if (uid && m_accounts.find(*uid))
            target = uid;
    } else {
        target = m_accounts.sessionAccount(QString::fromLatin1(call.request.header(TokenHeader)));
    }
    if (!target) {
        return Reply::failure(QLatin1String(Code::PasswordChangeRefused),
                              QStringLiteral("用户不存在或登录已失效，请重新登录"), 400);
    }

    const QString encoded = fields.value(QStringLiteral("password")).trimmed();
    if (encoded.isEmpty())
        return Reply::badRequest(QStringLiteral("缺少必填字段 password（新密码）"));
    const auto cipher =
        QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!cipher || cipher.decoded.size() != m_rsa->blockSize())
        return Reply::badRequest(
            QStringLiteral("新密码必须是 %1 字节 RSA 密文的 Base64 文本").arg(m_rsa->blockSize()));
    const auto plain = m_rsa->decrypt(cipher.decoded);
    if (!plain || plain->isEmpty() || !isValidUtf8(*plain))
        return Reply::badRequest(QStringLiteral("新密码无法解密，请确认使用了正确的公钥"));

    m_accounts.setPassword(*target, QString::fromUtf8(*plain));
    commit();
    return Reply::ok(QJsonValue::Null, QStringLiteral("密码修改成功"));
}

Reply Service::userPage(const Call &call)
{
    const auto page = PageRequest::fromQuery(call.request.query);
    if (const auto *error = std::get_if<QString>(&page))
        return Reply::badRequest(*error);
    const PageRequest &p = std::get<PageRequest>(page);
    const QList<AccountId> ids =
        m_accounts.search(queryValue(call.request.query, QStringLiteral("username")),
                          queryValue(call.request.query, QStringLiteral("nickname")));
    QJsonArray records;
    for (qsizetype i = p.offset(); i < ids.size() && records.size() < p.pageSize; ++i)
        records.append(m_accounts.publicRecord(ids.at(i)));
    return Reply::ok(pageResult(records, ids.size(), p));
}

Reply Service::userGet(const Call &call)
{
    const auto id = ResidentStore::idOf(call.args.constFirst());
    if (!id || !m_accounts.find(*id))
        return Reply::notFound(QStringLiteral("用户不存在：%1").arg(call.args.constFirst()));
    if (*id != *call.account && !m_accounts.isAdmin(*call.account))
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("只能查看自己的账号"));
    return Reply::ok(m_accounts.publicRecord(*id));
}

Reply Service::userInsert(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &record = std::get<QJsonObject>(body);
    if (!isBlank(record.value(QLatin1String("id"))))
        return Reply::badRequest(QStringLiteral("新增用户时 id 必须为空"));
    if (auto error = m_accounts.validate(record, std::nullopt))
        return Reply::badRequest(*error);
    const QJsonObject before = m_accounts.toJson();
    const AccountId id = m_accounts.insert(record);
    if (!commit()) {
        m_accounts.fromJson(before);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    return Reply::ok(m_accounts.publicRecord(id), QStringLiteral("保存成功"));
}

Reply Service::userUpdate(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &record = std::get<QJsonObject>(body);
    if (isBlank(record.value(QLatin1String("id"))))
        return Reply::badRequest(QStringLiteral("缺少必填字段 id"));
    const auto id = ResidentStore::idOf(record.value(QLatin1String("id")));
    if (!id || !m_accounts.find(*id))
        return Reply::notFound(
            QStringLiteral("用户不存在：%1").arg(record.value(QLatin1String("id")).toVariant().toString()));
    if (auto error = m_accounts.validate(record, id))
        return Reply::badRequest(*error);
    const bool admin = m_accounts.isAdmin(*call.account);
    if (*id != *call.account && !admin)
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("只能修改自己的账号"));
    if ((*id == AdminId || *id == OperatorId) &&
        record.value(QLatin1String("username")).toString() !=
            m_accounts.find(*id)->value(QLatin1String("username")).toString())
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("内置账号的用户名不能修改"));
    QJsonObject changed = record;
    if (!admin) { // roles and permissions stay as they are
        changed.remove(QStringLiteral("roles"));
        changed.remove(QStringLiteral("permissions"));
    }
    const QJsonObject before = m_accounts.toJson();
    m_accounts.update(*id, changed);
    if (!commit()) {
        m_accounts.fromJson(before);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    return Reply::ok(m_accounts.publicRecord(*id), QStringLiteral("保存成功"));
}

Reply Service::userDelete(const Call &call)
{
    const auto id = ResidentStore::idOf(call.args.constFirst());
    if (!id || !m_accounts.find(*id))
        return Reply::notFound(QStringLiteral("用户不存在：%1").arg(call.args.constFirst()));
    if (*id == *call.account)
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("不能删除当前登录的用户"));
    if (*id == AdminId || *id == OperatorId)
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("内置账号不能删除"));
    const QJsonObject before = m_accounts.toJson();
    m_accounts.remove(*id);
    if (!commit()) {
        m_accounts.fromJson(before);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    return Reply::ok(QJsonValue::Null, QStringLiteral("删除成功"));
}

// ---- residents --------------------------------------------------------------------------------------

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
    if (!isBlank(record.value(QLatin1String("id"))))
        return Reply::badRequest(QStringLiteral("新增居民时 id 必须为空文本"));
    if (auto error = ResidentStore::validate(record))
        return Reply::badRequest(*error);
    const ResidentId id = m_residents.insert(record, QDateTime::currentDateTime());
    if (!commit()) {
        m_residents.remove(id);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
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

QDateTime Service::historyStart(const QJsonObject &resident) const
{
    return serviceTimeOf(resident.value(QLatin1String("createTime")).toString())
        .value_or(m_startedAt.addDays(-30));
}

Reply Service::sleepSessions(const Call &call)
{
    const QUrlQuery &query = call.request.query;
    if (!query.hasQueryItem(QStringLiteral("deviceCode")))
        return Reply::badRequest(QStringLiteral("缺少参数 deviceCode"));
    const QString device = queryValue(query, QStringLiteral("deviceCode"));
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
    if (*end < *begin)
        return Reply::badRequest(QStringLiteral("结束时间早于开始时间"));
    const QString device = queryValue(query, QStringLiteral("deviceCode"));
    const QJsonObject *resident = device.isEmpty() ? nullptr : m_residents.findByDevice(device);
    if (!resident)
        return Reply::ok(SleepData::emptySeries());
    return Reply::ok(SleepData::series(device, m_options.seed, historyStart(*resident),
                                       QDateTime::currentDateTime(), *begin, *end));
}

Reply Service::saveAlarm(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &alarm = std::get<QJsonObject>(body);
    const auto id = ResidentStore::idOf(alarm.value(QLatin1String("customerId")));
    QString content = alarm.value(QLatin1String("content")).toString();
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
    if (!ok || minutes < 0 || minutes > 7 * 24 * 60)
        return Reply::badRequest(QStringLiteral("minute 必须是 0 到 10080 之间的整数"));
    m_feed->silence(*id, QDateTime::currentDateTime().addSecs(qint64(minutes) * 60));
    return Reply::ok();
}

void Service::recordAlarm(ResidentId id, const QString &message, const QDateTime &at)
{
    const QJsonObject *resident = m_residents.find(id);
    if (!resident)
        return;
    m_residents.addAlarm(QJsonObject{{QStringLiteral("customerId"), double(id)},
                                     {QStringLiteral("roomCode"), resident->value(QLatin1String("roomCode"))},
                                     {QStringLiteral("bedCode"), resident->value(QLatin1String("bedCode"))},
                                     {QStringLiteral("customerName"), resident->value(QLatin1String("name"))},
                                     {QStringLiteral("content"), message},
                                     {QStringLiteral("createTime"), serviceTime(at)}});
    if (m_file && !m_saveTimer.isActive())
        m_saveTimer.start();
}

// ---- test hooks -------------------------------------------------------------------------------------

Reply Service::hookPush(const Call &call)
{
    const int subscribers = m_hub ? m_hub->subscriberCount() : 0;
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
    QString message = request.value(QLatin1String("message")).toString();
    if (message.isEmpty())
        message = QStringLiteral("测试报警");
    m_feed->raiseAlarm(*id, message);
    return Reply::ok(QJsonObject{{QStringLiteral("subscribers"), m_hub ? m_hub->subscriberCount() : 0}});
}

Reply Service::hookTick(const Call &call)
{
    int rounds = 1;
    if (!call.request.body.trimmed().isEmpty()) {
        auto body = jsonObjectBody(call.request.body);
        if (auto *reply = std::get_if<Reply>(&body))
            return *reply;
        const QJsonValue value = std::get<QJsonObject>(body).value(QLatin1String("rounds"));
        if (!value.isUndefined()) {
            rounds = value.toInt(-1);
            if (rounds < 1 || rounds > 1000)
                return Reply::badRequest(QStringLiteral("rounds 必须是 1 到 1000 之间的整数"));
        }
    }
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
    const int count = request.value(QLatin1String("count")).toInt(-1);
    if (count < 0)
        return Reply::badRequest(QStringLiteral("count 必须是不小于 0 的整数"));
    FailMode mode = m_failMode;
    if (request.contains(QLatin1String("mode"))) {
        const auto named = failModeFromName(request.value(QLatin1String("mode")).toString());
        if (!named)
            return Reply::badRequest(QStringLiteral("mode 必须是以下之一：") +
                                     failModeNames().join(QStringLiteral(", ")));
        mode = *named;
    }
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
