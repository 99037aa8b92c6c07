#pragma once

#include "accounts.h"
#include "datafile.h"
#include "livefeed.h"
#include "reply.h"
#include "residentstore.h"
#include "rsadecryptor.h"
#include "simoptions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>
#include <QUrlQuery>
#include <memory>
#include <optional>

namespace sim {

/// The value of header @p name (compared without regard to case) in @p headers; empty when absent.
QByteArray headerValue(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name);

/// @brief One HTTP request as the service sees it.
struct HttpRequest
{
    QByteArray method; ///< "GET", "POST", ...
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headerValue(headers, name); }
};

/// @brief What the service needs of the live channel's connections.
class LiveHub
{
  public:
    virtual ~LiveHub() = default;
    virtual int subscriberCount() const = 0;
    virtual void broadcast(const QString &text) = 0;
    /// Closes every live connection; returns how many there were.
    virtual int closeAll() = 0;
};

/**
 * @brief The simulated monitoring service without its transport: accounts, residents, alarms, sleep data,
 * the live feed and the test hooks, answering one request at a time.
 */
class Service : public QObject
{
    Q_OBJECT
  public:
    explicit Service(const SimOptions &options, QObject *parent = nullptr);
    ~Service() override;

    /// Reads the key and the data file or seeds the residents; returns an error text when it cannot start.
    std::optional<QString> init();

    Reply handle(const HttpRequest &request);

    /// Test hooks answer at once and are never failed on purpose.
    static bool isTestHook(const QString &path);
    /// Whether a live-channel handshake for @p url (with the lh-token header @p token) may subscribe;
    /// @p reason says why not.
    bool acceptSubscription(const QUrl &url, const QByteArray &token, QString *reason) const;

    void setHub(LiveHub *hub) { m_hub = hub; }
    LiveFeed &feed() { return *m_feed; }
    /// Writes what is still waiting to be written to the data file.
    void flush();

    const SimOptions &options() const { return m_options; }
    int residentCount() const { return int(m_residents.size()); }

  private:
    enum class Access
    {
        Open,
        SignedIn,
        Admin
    };
    struct Call
    {
        const HttpRequest &request;
        QStringList args;
        std::optional<AccountId> account;
    };
    using Handler = Reply (Service::*)(const Call &);
    struct Route
    {
        QByteArray method;
        QStringList segments; ///< "{}" matches one segment
        Access access;
        Handler handler;
    };

    static QList<Route> routes();
    static bool matches(const Route &route, const QStringList &segments, QStringList *args);

    Reply login(const Call &call);
    Reply logout(const Call &call);
    Reply me(const Call &call);
    Reply updatePassword(const Call &call);
    Reply userPage(const Call &call);
    Reply userGet(const Call &call);
    Reply userInsert(const Call &call);
    Reply userUpdate(const Call &call);
    Reply userDelete(const Call &call);
    Reply customerPage(const Call &call);
    Reply customerGet(const Call &call);
    Reply customerInsert(const Call &call);
    Reply customerUpdate(const Call &call);
    Reply customerDelete(const Call &call);
    Reply alarmPage(const Call &call);
    Reply sleepSessions(const Call &call);
    Reply vitalSeries(const Call &call);
    Reply saveAlarm(const Call &call);
    Reply updateNextAlarmTime(const Call &call);
    Reply hookPush(const Call &call);
    Reply hookAlarm(const Call &call);
    Reply hookTick(const Call &call);
    Reply hookFail(const Call &call);
    Reply hookDropWs(const Call &call);
    Reply hookState(const Call &call);

    QJsonObject customerWithLive(ResidentId id) const;
    QDateTime historyStart(const QJsonObject &resident) const;
    void recordAlarm(ResidentId id, const QString &message, const QDateTime &at);
    /// Writes the data file now (when there is one); false when that failed.
    bool commit();

    SimOptions m_options;
    QDateTime m_startedAt;
    std::unique_ptr<RsaDecryptor> m_rsa;
    std::unique_ptr<DataFile> m_file;
    Accounts m_accounts;
    ResidentStore m_residents;
    std::unique_ptr<LiveFeed> m_feed;
    LiveHub *m_hub = nullptr;
    QTimer m_saveTimer;
    int m_failRemaining = 0;
    FailMode m_failMode = FailMode::Envelope401;
};

} // namespace sim
