#include "boardcontroller.h"

#include "alarmannouncer.h"
#include "alarmfeedmodel.h"
#include "alarmnotificationmodel.h"
#include "alarmtext.h"
#include "customer.h"
#include "monitoringtexts.h"
#include "pageresult.h"
#include "pagermodel.h"
#include "residentcardmodel.h"
#include "servicefuture.h"
#include "speechqueue.h"
#include "texttospeechspeaker.h"
#include "unacknowledgedalarms.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <accountservice.h>
#include <desktopattention.h>
#include <loadingscreen.h>
#include <notifier.h>
#include <serviceclient.h>
#include <sessionstore.h>
#include <storecontainer.h>
#include <systeminfostore.h>
#include <themeconfigstore.h>
#include <userinfostore.h>

Q_LOGGING_CATEGORY(lcBoard, "mattress.board")

using namespace MonitoringTexts;

BoardController::BoardController(QObject *parent) : BoardController(Inputs{}, parent) {}

BoardController::BoardController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_client(inputs.client), m_stores(inputs.stores), m_session(inputs.session),
      m_account(inputs.account), m_notifier(inputs.notifier), m_loadingScreen(inputs.loadingScreen),
      m_speaker(inputs.speaker), m_attention(inputs.attention), m_staleAfterSeconds(inputs.staleAfterSeconds),
      m_remindUnacknowledgedMinutes(inputs.remindUnacknowledgedMinutes), m_cards(new ResidentCardModel(this)),
      m_pager(new PagerModel(this)), m_alarms(new AlarmFeedModel(this)), m_alarmPager(new PagerModel(this)),
      m_notifications(new AlarmNotificationModel(this)), m_channel(new LiveChannel(this)),
      m_unacked(new UnacknowledgedAlarms(this)), m_clock([] { return QDateTime::currentDateTime(); })
{
    // Checked often enough that a reminder comes within seconds of its minute, cheaply.
    m_reminder.setInterval(5000);
    connect(&m_reminder, &QTimer::timeout, this, &BoardController::remindIfDue);
    connect(m_unacked, &UnacknowledgedAlarms::countChanged, this, &BoardController::onUnacknowledgedChanged);
    connect(m_notifications, &AlarmNotificationModel::acknowledged, m_unacked,
            qOverload<const QList<int> &>(&UnacknowledgedAlarms::acknowledge));
    // An alarm acknowledged anywhere takes its notification with it.
    connect(m_unacked, &UnacknowledgedAlarms::acknowledged, m_notifications,
            &AlarmNotificationModel::forgetAlarms);
    m_pager->setMaxButtons(5);
    m_pager->setPageSizes({10, 20, 30, 50, 100});
    m_pager->reset(m_params.pageNum, m_params.pageSize);
    m_shownPageSize = m_params.pageSize;
    m_catchUpRetry.setSingleShot(true);
    m_catchUpRetry.setInterval(10000);
    connect(&m_catchUpRetry, &QTimer::timeout, this, [this] {
        if (m_catchUpPending && m_channel->state() == LiveChannel::Connected)
            catchUp();
    });
    m_alarmPager->setMaxButtons(7);
    m_alarmPager->reset(1, AlarmPageSize);

    connect(m_pager, &PagerModel::pageSizeChosen, this, [this](int size) {
        m_params.pageSize = size;
        getTableData();
    });
    connect(m_pager, &PagerModel::pageChosen, this, [this](int page) {
        m_params.pageNum = page;
        getTableData();
    });
    connect(m_alarmPager, &PagerModel::pageChosen, this, [this](int page) {
        m_alarmPageNum = page;
        getAlarmData();
    });
    connect(m_channel, &LiveChannel::stateChanged, this, &BoardController::onChannelState);
    connect(m_channel, &LiveChannel::statusReceived, this, &BoardController::onStatus);
    // The connection line names a refused certificate while that is why the channel is down.
    connect(m_channel, &LiveChannel::secureFailureChanged, this, &BoardController::connectionChanged);
    connect(m_channel, &LiveChannel::reconnected, this, [this] {
        // Whatever was pushed while the channel was down is lost: bring cards and feed back in line,
        // and announce the alarms the service recorded meanwhile.
        getTableData();
        getAlarmData();
        catchUp();
    });
    connect(m_notifications, &AlarmNotificationModel::activated, this, [this](const QString &sentence) {
        showAlarmModalFor(sentence, m_notifications->lastActivatedAlarms());
    });
    // Built from its parts in C++, it is wired now; a view sets them one by one and wires it once
    // it is complete.
    wire();
}

ServiceClient *BoardController::client() const
{
    return m_client;
}

void BoardController::setClient(ServiceClient *client)
{
    if (client == m_client)
        return;
    m_client = client;
    emit inputsChanged();
}

StoreContainer *BoardController::stores() const
{
    return m_stores;
}

void BoardController::setStores(StoreContainer *stores)
{
    if (stores == m_stores)
        return;
    m_stores = stores;
    emit inputsChanged();
}

SessionStore *BoardController::session() const
{
    return m_session;
}

void BoardController::setSession(SessionStore *session)
{
    if (session == m_session)
        return;
    m_session = session;
    emit inputsChanged();
}

AccountService *BoardController::account() const
{
    return m_account;
}

void BoardController::setAccount(AccountService *account)
{
    if (account == m_account)
        return;
    m_account = account;
    emit inputsChanged();
}

Notifier *BoardController::notifier() const
{
    return m_notifier;
}

void BoardController::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}

LoadingScreen *BoardController::loadingScreen() const
{
    return m_loadingScreen;
}

void BoardController::setLoadingScreen(LoadingScreen *loadingScreen)
{
    if (loadingScreen == m_loadingScreen)
        return;
    m_loadingScreen = loadingScreen;
    emit inputsChanged();
}

Speaker *BoardController::speaker() const
{
    return m_speaker;
}

void BoardController::setSpeaker(Speaker *speaker)
{
    if (speaker == m_speaker)
        return;
    m_speaker = speaker;
    emit inputsChanged();
}

DesktopAttention *BoardController::attention() const
{
    return m_attention;
}

void BoardController::setAttention(DesktopAttention *attention)
{
    if (attention == m_attention)
        return;
    m_attention = attention;
    emit inputsChanged();
}

void BoardController::setStaleAfterSeconds(int seconds)
{
    if (seconds == m_staleAfterSeconds)
        return;
    m_staleAfterSeconds = seconds;
    emit inputsChanged();
}

void BoardController::setRemindUnacknowledgedMinutes(int minutes)
{
    if (minutes == m_remindUnacknowledgedMinutes)
        return;
    m_remindUnacknowledgedMinutes = minutes;
    emit inputsChanged();
}

BoardController::~BoardController()
{
    m_channel->close();
    // The list ends with the board (the session): nothing keeps asking for attention for it.
    if (DesktopAttention *attention = m_attention)
        attention->setPending(false);
}

void BoardController::setClock(std::function<QDateTime()> clock)
{
    m_clock = clock;
    m_unacked->setClock(std::move(clock));
}

void BoardController::setRemindMinutes(int minutes)
{
    minutes = std::max(0, minutes);
    if (minutes == m_remindMinutes)
        return;
    m_remindMinutes = minutes;
    onUnacknowledgedChanged();
}

void BoardController::onUnacknowledgedChanged()
{
    const bool waiting = m_unacked->count() > 0;
    if (waiting && m_remindMinutes > 0) {
        if (!m_reminder.isActive())
            m_reminder.start();
    } else {
        m_reminder.stop();
    }
    if (!waiting)
        m_lastReminder = {};
    if (DesktopAttention *attention = m_attention)
        attention->setPending(waiting);
}

void BoardController::remindIfDue()
{
    const std::optional<UnacknowledgedAlarms::Entry> oldest = m_unacked->oldest();
    if (m_remindMinutes <= 0 || !oldest || !m_speech)
        return;
    const QDateTime now = m_clock();
    const QDateTime since =
        m_lastReminder.isValid() && m_lastReminder > oldest->at ? m_lastReminder : oldest->at;
    if (since.msecsTo(now) < qint64(m_remindMinutes) * 60 * 1000)
        return;
    m_lastReminder = now;
    m_speech->enqueue(AlarmText::bounded(oldest->sentence));
    emit reminded(oldest->sentence);
}

bool BoardController::wire()
{
    if (m_wired)
        return true;
    if (!m_client || !m_stores || !m_session || !m_notifier)
        return false;
    m_wired = true;
    ServiceClient *client = m_client;
    m_api = std::make_unique<CustomerApi>(client);
    m_cards->setStaleAfterSeconds(m_staleAfterSeconds);
    Speaker *speaker = m_speaker;
    if (!speaker)
        speaker = new TextToSpeechSpeaker(this); // a load without the host's engine (tests) speaks itself
    m_speech = new SpeechQueue(speaker, this);
    m_announcer = new AlarmAnnouncer(m_speech, m_notifications, this);
    if (DesktopAttention *attention = m_attention)
        connect(attention, &DesktopAttention::activated, this, &BoardController::showAlarmModal);
    // The settings drawer's reminder, when on, wins over the command line's.
    ThemeConfigStore *record = m_stores->themeConfig();
    auto applyReminder = [this, record] {
        const int saved = record->field(QStringLiteral("remindUnacknowledged")).toInt();
        setRemindMinutes(saved > 0 ? saved : m_remindUnacknowledgedMinutes);
    };
    connect(record, &ThemeConfigStore::themeConfigChanged, this, applyReminder);
    applyReminder();
    connect(m_announcer, &AlarmAnnouncer::feedReloadRequested, this, &BoardController::getAlarmData);
    // A live channel refused as unauthorised means the session is gone: the same flow as a 401 reply.
    connect(m_channel, &LiveChannel::sessionRefused, client, [client] { client->sessionRefused(); });
    // The session ended here while the channel was down (a reply said it had expired): the board
    // must not stay up with its channel silently closed, so the operator is signed out the same way.
    // A sign-out of the operator's own has its own way to the login screen.
    connect(m_channel, &LiveChannel::signedOut, this, [this] {
        if (!m_logoutBusy && m_client)
            m_client->sessionRefused();
    });
    // A refused certificate is said once, not at every retry; a different verdict is said again.
    connect(m_channel, &LiveChannel::secureFailed, this, [this](const QString &text) {
        if (text != m_secureFailureShown && m_notifier) {
            m_secureFailureShown = text;
            m_notifier->error(text);
        }
    });
    m_channel->setTokenSource([session = m_session]() -> std::optional<QString> {
        return session ? session->token() : std::nullopt;
    });
    if (!m_logoutAction) {
        m_logoutAction = [account = m_account]() -> QFuture<void> {
            if (!account)
                return QtFuture::makeExceptionalFuture<void>(
                    std::make_exception_ptr(ServiceFailure::canceled()));
            return account->logout().then([](const Envelope &) {});
        };
    }
    connect(m_stores->userInfo(), &UserInfoStore::userInfoChanged, this,
            &BoardController::accountTextChanged);
    emit accountTextChanged();
    return true;
}

void BoardController::componentComplete()
{
    if (!wire()) {
        qCWarning(lcBoard) << "board created outside an interface load";
        return;
    }
    start();
}

void BoardController::start()
{
    if (m_started || !m_wired)
        return;
    m_started = true;
    getTableData();
    getAlarmData();
    const QString username = m_stores->userInfo()->userInfo().value(QStringLiteral("username")).toString();
    m_channel->open(LiveChannel::address(m_stores->systemInfo()->baseWsUrl(), username));
    if (m_loadingScreen)
        m_loadingScreen->done(0);
}

void BoardController::setSearchName(const QString &name)
{
    if (name == m_params.searchName)
        return;
    m_params.searchName = name.isNull() ? QStringLiteral("") : name;
    emit searchNameChanged();
}

void BoardController::setAlarmPanelVisible(bool visible)
{
    if (visible == m_alarmPanelVisible)
        return;
    m_alarmPanelVisible = visible;
    emit alarmPanelVisibleChanged();
}

QString BoardController::accountText() const
{
    QString name;
    if (m_stores)
        name = m_stores->userInfo()->userInfo().value(QStringLiteral("username")).toString();
    return AccountPrefix + (name.isEmpty() ? NoAccountName : name);
}

QString BoardController::connectionText() const
{
    switch (m_channel->state()) {
    case LiveChannel::Connecting:
        return LiveConnecting;
    case LiveChannel::Connected:
        return LiveConnected;
    case LiveChannel::Reconnecting:
        if (const QString secure = m_channel->secureFailure(); !secure.isEmpty())
            return LiveSecureFailure.arg(secure);
        return LiveReconnectingSince.arg(m_channel->lostSince().toString(QStringLiteral("HH:mm:ss")));
    case LiveChannel::Unavailable:
        return LiveUnavailable;
    case LiveChannel::Closed:
        break;
    }
    return LiveStopped;
}

void BoardController::getTableData()
{
    if (!m_api)
        return;
    // Only the reply of the latest request may be applied, so the cards always belong to the page
    // the pager shows, whatever order the replies come back in.
    const quint64 request = ++m_listRequest;
    const int pageSize = m_params.pageSize;
    const int pageNum = m_params.pageNum;
    if (m_listLoads++ == 0)
        emit loadingChanged();
    auto settled = [this] {
        if (--m_listLoads == 0)
            emit loadingChanged();
    };
    ServiceFuture::settle(
        m_api->getPage(m_params), this,
        [this, request, pageSize, pageNum, settled](const Envelope &envelope) {
            if (request != m_listRequest) {
                settled();
                return;
            }
            const PageResult page = PageResult::fromData(envelope.data);
            m_cards->setRecords(page.records, pageSize);
            m_shownPageNum = pageNum;
            m_shownPageSize = pageSize;
            if (m_total != page.total) {
                m_total = page.total;
                emit totalChanged();
            }
            emit tableDataApplied();
            // May move the pager to a new last page, which loads again.
            m_pager->setTotal(page.total);
            settled();
        },
        [this, request, settled] {
            // The cards on screen stay those of the page shown before: so does the pager, and the
            // next "查询" asks for that page again.
            if (request == m_listRequest &&
                (m_params.pageNum != m_shownPageNum || m_params.pageSize != m_shownPageSize)) {
                m_params.pageNum = m_shownPageNum;
                m_params.pageSize = m_shownPageSize;
                m_pager->reset(m_shownPageNum, m_shownPageSize, m_total);
            }
            settled();
        });
}

void BoardController::getAlarmData()
{
    if (!m_api)
        return;
    // Every announced alarm asks for a reload; in a flood of thousands only one request is out and
    // one more waits. The waiting one loads the page current when it starts, so the feed ends as if
    // it had been reloaded for each alarm.
    if (m_alarmInFlight) {
        m_alarmReloadQueued = true;
        return;
    }
    m_alarmInFlight = true;
    const int page = m_alarmPageNum;
    // The first page, asked for and answered while the board hears everything, is what it knows.
    const bool baseline = page == 1 && !catchUpPending();
    const quint64 liveMark = m_missed.liveMark();
    auto settled = [this] {
        m_alarmInFlight = false;
        if (m_alarmReloadQueued) {
            m_alarmReloadQueued = false;
            getAlarmData();
        }
    };
    ServiceFuture::settle(
        m_api->getPageAlarm(page, AlarmPageSize), this,
        [this, page, baseline, liveMark, settled](const Envelope &envelope) {
            // A page chosen meanwhile has its own load waiting; this reply would show the wrong page.
            if (page != m_alarmPageNum) {
                settled();
                return;
            }
            const PageResult result = PageResult::fromData(envelope.data);
            if (result.records.size() > AlarmPageSize)
                qCWarning(lcBoard) << "alarm feed: the service sent" << result.records.size()
                                   << "records for a page of" << AlarmPageSize << "- the rest is left out";
            m_alarms->setRecords(result.records, AlarmPageSize);
            if (baseline && !catchUpPending())
                m_missed.setBaseline(result.records, liveMark);
            emit alarmDataApplied();
            // May move the pager to a new last page, whose load then waits for this one to end.
            m_alarmPager->setTotal(result.total);
            settled();
        },
        settled);
}

void BoardController::confirmDelete(int row)
{
    if (!m_notifier || row < 0 || row >= m_cards->count())
        return;
    const Customer customer = m_cards->customer(row);
    const QJsonValue id = customer.id();
    m_notifier->confirm(PromptTitle, DeleteQuestionStart + customer.name() + DeleteQuestionEnd, Confirm,
                        Cancel, [self = QPointer<BoardController>(this), id](bool accepted) {
                            if (accepted && self)
                                self->deleteResident(id);
                        });
}

void BoardController::deleteResident(const QJsonValue &id)
{
    if (!m_api)
        return;
    ServiceFuture::settle(m_api->deleteById(id), this, [this] {
        getTableData();
        if (m_notifier)
            m_notifier->success(Deleted);
    });
}

void BoardController::onStatus(const StatusMessage &message)
{
    m_cards->applyStatus(message);
    if (message.isAlarm && m_announcer) {
        // Already announced by the catch-up that read it from the feed before its push arrived.
        if (m_missed.caughtUpAlready(message.customer, message.message))
            return;
        m_missed.noteLive(message.customer, message.message);
        announce(message.customer, message.message);
    }
}

void BoardController::announce(const QJsonObject &customer, const QString &message)
{
    if (!m_announcer)
        return;
    const QString sentence = AlarmAnnouncer::sentence(customer, message);
    const int id = m_unacked->add(sentence);
    m_announcer->announceAlarm(customer, message, {id});
    if (DesktopAttention *attention = m_attention)
        attention->alarm(message, sentence);
}

void BoardController::onChannelState()
{
    // A channel lost after it was up may have missed alarms, until they have been looked for.
    const LiveChannel::State state = m_channel->state();
    if (state == LiveChannel::Reconnecting) {
        m_catchUpPending = true;
        ++m_losses;
    }
    if (state != LiveChannel::Connected)
        m_catchUpRetry.stop();
    else
        m_secureFailureShown.clear();
    emit connectionChanged();
}

void BoardController::catchUp()
{
    if (!m_api || !m_catchUpPending || m_catchUpRunning)
        return;
    m_catchUpRunning = true;
    m_catchUpRetry.stop();
    catchUpPage(1, {}, m_missed.liveMark());
}

void BoardController::catchUpPage(int page, QJsonArray gathered, quint64 liveMark)
{
    const int losses = m_losses;
    ServiceFuture::settle(
        m_api->getPageAlarm(page, CatchUpPageSize), this,
        [this, page, gathered, liveMark, losses](const Envelope &envelope) mutable {
            const QJsonArray records = PageResult::fromData(envelope.data).records;
            for (const QJsonValue &r : records)
                gathered.append(r);
            // A whole page of alarms the board never heard: the next page may hold more of them.
            if (page < CatchUpPages && records.size() >= CatchUpPageSize && m_missed.allNew(records)) {
                catchUpPage(page + 1, gathered, liveMark);
                return;
            }
            m_catchUpRunning = false;
            const bool lostAgain = losses != m_losses;
            if (!lostAgain)
                m_catchUpPending = false;
            const QList<QJsonObject> missed = m_missed.takeNew(gathered, liveMark);
            qCInfo(lcBoard) << "after the reconnection" << missed.size() << "alarm(s) recorded meanwhile";
            announceMissed(missed);
            // Lost again while this was read and back already: what came in since is looked for too.
            if (lostAgain && m_channel->state() == LiveChannel::Connected)
                catchUp();
        },
        [this] {
            m_catchUpRunning = false;
            if (m_channel->state() == LiveChannel::Connected)
                m_catchUpRetry.start();
        });
}

void BoardController::announceMissed(const QList<QJsonObject> &records)
{
    const auto customerOf = [](const QJsonObject &r) {
        return QJsonObject{{QStringLiteral("roomCode"), r.value(QLatin1String("roomCode"))},
                           {QStringLiteral("bedCode"), r.value(QLatin1String("bedCode"))},
                           {QStringLiteral("name"), r.value(QLatin1String("customerName"))}};
    };
    const auto contentOf = [](const QJsonObject &r) {
        const QJsonValue c = r.value(QLatin1String("content"));
        return c.isString() ? c.toString() : Customer::displayText(c);
    };
    if (records.size() <= MissedOneByOne) {
        for (const QJsonObject &r : records)
            announce(customerOf(r), contentOf(r));
        return;
    }
    if (!m_announcer)
        return;
    QStringList lines;
    QList<int> ids;
    lines.reserve(records.size());
    for (const QJsonObject &r : records) {
        const QString sentence = AlarmAnnouncer::sentence(customerOf(r), contentOf(r));
        const QString time = r.value(QLatin1String("createTime")).toString();
        lines << (time.isEmpty() ? QString() : time + QLatin1Char(' ')) + AlarmText::bounded(sentence);
        ids << m_unacked->add(sentence);
    }
    const QString summary = MissedSummary.arg(records.size());
    m_announcer->announceSummary(MissedTitle, summary, lines.join(QLatin1Char('\n')), ids);
    if (DesktopAttention *attention = m_attention)
        attention->alarm(MissedTitle, summary);
}

void BoardController::showAlarmModal(const QString &sentence)
{
    showAlarmModalFor(sentence, m_unacked->idsOf(sentence));
}

void BoardController::showAlarmModalFor(const QString &sentence, const QList<int> &alarms)
{
    // One modal: a second click replaces what it shows, and what it acknowledges.
    m_modalAlarms = alarms;
    m_alarmModalMessage = sentence;
    m_alarmModalVisible = true;
    emit alarmModalChanged();
}

QStringList BoardController::alarmModalPieces() const
{
    return AlarmText::pieces(m_alarmModalMessage);
}

void BoardController::showUnacknowledgedInModal()
{
    QStringList lines;
    QList<int> ids;
    for (int row = 0; row < m_unacked->rowCount(); ++row) {
        const QModelIndex at = m_unacked->index(row);
        lines << at.data(UnacknowledgedAlarms::TimeRole).toString() + QLatin1Char(' ') +
                     AlarmText::bounded(at.data(UnacknowledgedAlarms::SentenceRole).toString());
        ids << at.data(UnacknowledgedAlarms::IdRole).toInt();
    }
    if (!ids.isEmpty())
        showAlarmModalFor(lines.join(QLatin1Char('\n')), ids);
}

void BoardController::closeAlarmModal()
{
    if (!m_alarmModalVisible)
        return;
    m_unacked->acknowledge(m_modalAlarms);
    m_modalAlarms.clear();
    m_alarmModalVisible = false;
    emit alarmModalChanged();
}

void BoardController::logout()
{
    if (m_logoutBusy || !m_logoutAction)
        return;
    m_logoutBusy = true;
    emit logoutBusyChanged();
    // The sign-out ends the session here whatever the service answers and reloads the interface,
    // which takes the board with it. The busy state belongs to this attempt only: should the board
    // outlive it, the box can be closed and opened again, fresh.
    // The sign-out can end after the board is gone (the reload it asks for, or the load's teardown
    // aborting the request); then nothing runs.
    auto done = [this] {
        if (!m_logoutBusy)
            return;
        m_logoutBusy = false;
        emit logoutBusyChanged();
    };
    ServiceFuture::settle(m_logoutAction(), this, done, done);
}
