#include "boardcontroller.h"

#include "alarmannouncer.h"
#include "alarmfeedmodel.h"
#include "alarmnotificationmodel.h"
#include "alarmtext.h"
#include "monitoringtexts.h"
#include "pageresult.h"
#include "pagermodel.h"
#include "residentcardmodel.h"
#include "servicefuture.h"
#include "speechqueue.h"
#include "texttospeechspeaker.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <accountservice.h>
#include <appcontext.h>
#include <desktopattention.h>
#include <loadingscreen.h>
#include <notifier.h>
#include <serviceclient.h>
#include <sessionstore.h>
#include <storecontainer.h>
#include <systeminfostore.h>
#include <userinfostore.h>

Q_LOGGING_CATEGORY(lcBoard, "mattress.board")

using namespace MonitoringTexts;

BoardController::BoardController(QObject *parent)
    : QObject(parent), m_cards(new ResidentCardModel(this)), m_pager(new PagerModel(this)),
      m_alarms(new AlarmFeedModel(this)), m_alarmPager(new PagerModel(this)),
      m_notifications(new AlarmNotificationModel(this)), m_channel(new LiveChannel(this))
{
    m_pager->setMaxButtons(5);
    m_pager->setPageSizes({10, 20, 30, 50, 100});
    m_pager->reset(m_params.pageNum, m_params.pageSize);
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
    connect(m_channel, &LiveChannel::stateChanged, this, &BoardController::connectionChanged);
    connect(m_channel, &LiveChannel::statusReceived, this, &BoardController::onStatus);
    connect(m_channel, &LiveChannel::reconnected, this, [this] {
        // Whatever was pushed while the channel was down is lost: bring cards and feed back in line.
        getTableData();
        getAlarmData();
    });
    connect(m_notifications, &AlarmNotificationModel::activated, this, &BoardController::showAlarmModal);
}

BoardController::~BoardController()
{
    m_channel->close();
}

void BoardController::attach(AppContext *context, Speaker *speaker)
{
    if (m_context || !context)
        return;
    m_context = context;
    m_api = std::make_unique<CustomerApi>(context->client());
    m_cards->setStaleAfterSeconds(context->staleAfterSeconds());
    if (!speaker)
        speaker = context->speaker();
    if (!speaker)
        speaker = new TextToSpeechSpeaker(this); // a load without the host's engine (tests) speaks itself
    m_speech = new SpeechQueue(speaker, this);
    m_announcer = new AlarmAnnouncer(m_speech, m_notifications, this);
    if (DesktopAttention *attention = context->attention())
        connect(attention, &DesktopAttention::activated, this, &BoardController::showAlarmModal);
    connect(m_announcer, &AlarmAnnouncer::feedReloadRequested, this, &BoardController::getAlarmData);
    // A live channel refused as unauthorised means the session is gone: the same flow as a 401 reply.
    connect(m_channel, &LiveChannel::sessionRefused, context->client(),
            [client = context->client()] { client->sessionRefused(); });
    SessionStore *session = context->session();
    m_channel->setTokenSource([session = QPointer<SessionStore>(session)]() -> std::optional<QString> {
        return session ? session->token() : std::nullopt;
    });
    if (!m_logoutAction) {
        m_logoutAction = [context = QPointer<AppContext>(context)]() -> QFuture<void> {
            if (!context)
                return QtFuture::makeExceptionalFuture<void>(
                    std::make_exception_ptr(ServiceFailure::canceled()));
            return context->account()->logout().then([](const Envelope &) {});
        };
    }
    connect(context->stores()->userInfo(), &UserInfoStore::userInfoChanged, this,
            &BoardController::accountTextChanged);
    emit accountTextChanged();
    emit contextChanged();
}

void BoardController::setContext(AppContext *context)
{
    attach(context);
}

void BoardController::componentComplete()
{
    if (!m_context) {
        qCWarning(lcBoard) << "board created outside an interface load";
        return;
    }
    start();
}

void BoardController::start()
{
    if (m_started || !m_context)
        return;
    m_started = true;
    getTableData();
    getAlarmData();
    const QString username =
        m_context->stores()->userInfo()->userInfo().value(QStringLiteral("username")).toString();
    m_channel->open(LiveChannel::address(m_context->stores()->systemInfo()->baseWsUrl(), username));
    if (auto *loading = m_context->loading())
        loading->done(0);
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
    if (m_context)
        name = m_context->stores()->userInfo()->userInfo().value(QStringLiteral("username")).toString();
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
    if (m_listLoads++ == 0)
        emit loadingChanged();
    auto settled = [this] {
        if (--m_listLoads == 0)
            emit loadingChanged();
    };
    ServiceFuture::settle(
        m_api->getPage(m_params), this,
        [this, request, pageSize, settled](const Envelope &envelope) {
            if (request != m_listRequest) {
                settled();
                return;
            }
            const PageResult page = PageResult::fromData(envelope.data);
            m_cards->setRecords(page.records, pageSize);
            if (m_total != page.total) {
                m_total = page.total;
                emit totalChanged();
            }
            emit tableDataApplied();
            // May move the pager to a new last page, which loads again.
            m_pager->setTotal(page.total);
            settled();
        },
        settled);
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
    auto settled = [this] {
        m_alarmInFlight = false;
        if (m_alarmReloadQueued) {
            m_alarmReloadQueued = false;
            getAlarmData();
        }
    };
    ServiceFuture::settle(
        m_api->getPageAlarm(page, AlarmPageSize), this,
        [this, page, settled](const Envelope &envelope) {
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
            emit alarmDataApplied();
            // May move the pager to a new last page, whose load then waits for this one to end.
            m_alarmPager->setTotal(result.total);
            settled();
        },
        settled);
}

void BoardController::confirmDelete(int row)
{
    if (!m_context || row < 0 || row >= m_cards->count())
        return;
    const Customer customer = m_cards->customer(row);
    const QJsonValue id = customer.id();
    m_context->notifier()->confirm(PromptTitle, DeleteQuestionStart + customer.name() + DeleteQuestionEnd,
                                   Confirm, Cancel,
                                   [self = QPointer<BoardController>(this), id](bool accepted) {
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
        if (m_context)
            m_context->notifier()->success(Deleted);
    });
}

void BoardController::onStatus(const StatusMessage &message)
{
    m_cards->applyStatus(message);
    if (message.isAlarm && m_announcer) {
        m_announcer->announceAlarm(message.customer, message.message);
        if (DesktopAttention *attention = m_context ? m_context->attention() : nullptr)
            attention->alarm(message.message, AlarmAnnouncer::sentence(message.customer, message.message));
    }
}

void BoardController::showAlarmModal(const QString &sentence)
{
    m_alarmModalMessage = sentence;
    m_alarmModalVisible = true;
    emit alarmModalChanged();
}

QStringList BoardController::alarmModalPieces() const
{
    return AlarmText::pieces(m_alarmModalMessage);
}

void BoardController::closeAlarmModal()
{
    if (!m_alarmModalVisible)
        return;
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
