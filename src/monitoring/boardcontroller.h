#pragma once

#include "alarmtext.h"
#include "customerapi.h"
#include "livechannel.h"
#include "missedalarms.h"
#include "pagequery.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class AccountService;
class DesktopAttention;
class LoadingScreen;
class Notifier;
class ServiceClient;
class SessionStore;
class StoreContainer;
class ResidentCardModel;
class AlarmFeedModel;
class AlarmNotificationModel;
class AlarmAnnouncer;
class UnacknowledgedAlarms;
class PagerModel;
class Speaker;
class SpeechQueue;

Q_MOC_INCLUDE("accountservice.h")
Q_MOC_INCLUDE("desktopattention.h")
Q_MOC_INCLUDE("loadingscreen.h")
Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("serviceclient.h")
Q_MOC_INCLUDE("sessionstore.h")
Q_MOC_INCLUDE("speaker.h")
Q_MOC_INCLUDE("storecontainer.h")
Q_MOC_INCLUDE("residentcardmodel.h")
Q_MOC_INCLUDE("alarmfeedmodel.h")
Q_MOC_INCLUDE("alarmnotificationmodel.h")
Q_MOC_INCLUDE("pagermodel.h")
Q_MOC_INCLUDE("unacknowledgedalarms.h")

/**
 * @brief Everything one monitoring board owns: the page of cards with its pager and query, the alarm
 * feed with its own pager, the live status channel, the announcements and the alarm modal's state.
 *
 * Created by BoardPage.qml with the parts of the load it talks to; it is wired to them and starts
 * once the page is complete. In C++ the constructor that takes the parts wires it, and start()
 * starts it. The parts are read once, when it is wired. Destroying it closes the channel.
 */
class BoardController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    /// Lists, deletes and acknowledges residents and alarms; told when the live channel is refused.
    Q_PROPERTY(ServiceClient *client READ client WRITE setClient NOTIFY inputsChanged REQUIRED)
    /// The operator's name, the live channel's address and the reminder setting.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// The token the live channel signs in with.
    Q_PROPERTY(SessionStore *session READ session WRITE setSession NOTIFY inputsChanged REQUIRED)
    /// Signs the operator out.
    Q_PROPERTY(AccountService *account READ account WRITE setAccount NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    /// Hidden once the board has started.
    Q_PROPERTY(
        LoadingScreen *loadingScreen READ loadingScreen WRITE setLoadingScreen NOTIFY inputsChanged REQUIRED)
    /// The process's speech output; null makes the board speak through an engine of its own.
    Q_PROPERTY(Speaker *speaker READ speaker WRITE setSpeaker NOTIFY inputsChanged REQUIRED)
    /// Reaches the operator outside the window while alarms wait; may be null.
    Q_PROPERTY(DesktopAttention *attention READ attention WRITE setAttention NOTIFY inputsChanged REQUIRED)
    /// A card whose figures are older than this shows their age; 0 = never.
    Q_PROPERTY(
        int staleAfterSeconds READ staleAfterSeconds WRITE setStaleAfterSeconds NOTIFY inputsChanged REQUIRED)
    /// The reminder of unacknowledged alarms when the settings set none, in minutes; 0 = none.
    Q_PROPERTY(int remindUnacknowledgedMinutes READ remindUnacknowledgedMinutes WRITE
                   setRemindUnacknowledgedMinutes NOTIFY inputsChanged REQUIRED)
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ResidentCardModel *cards READ cards CONSTANT)
    Q_PROPERTY(PagerModel *pager READ pager CONSTANT)
    Q_PROPERTY(AlarmFeedModel *alarms READ alarms CONSTANT)
    Q_PROPERTY(PagerModel *alarmPager READ alarmPager CONSTANT)
    Q_PROPERTY(AlarmNotificationModel *notifications READ notifications CONSTANT)
    /// Announced alarms nobody has acknowledged yet, newest first.
    Q_PROPERTY(UnacknowledgedAlarms *unacknowledged READ unacknowledged CONSTANT)
    Q_PROPERTY(QString searchName READ searchName WRITE setSearchName NOTIFY searchNameChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    /// True while at least one load of the resident list is in flight (the overlay shows).
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool alarmPanelVisible READ alarmPanelVisible WRITE setAlarmPanelVisible NOTIFY
                   alarmPanelVisibleChanged)
    Q_PROPERTY(QString accountText READ accountText NOTIFY accountTextChanged)
    Q_PROPERTY(int connectionState READ connectionState NOTIFY connectionChanged)
    /// The live channel is up; anything else the board must show loudly.
    Q_PROPERTY(bool connectionOk READ connectionOk NOTIFY connectionChanged)
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY connectionChanged)
    Q_PROPERTY(bool alarmModalVisible READ alarmModalVisible NOTIFY alarmModalChanged)
    Q_PROPERTY(QString alarmModalMessage READ alarmModalMessage NOTIFY alarmModalChanged)
    /// The modal's text in pieces short enough to lay out one at a time (see AlarmText::pieces).
    Q_PROPERTY(QStringList alarmModalPieces READ alarmModalPieces NOTIFY alarmModalChanged)
    /// The modal's text as a screen reader reads it, bounded like everything spoken.
    Q_PROPERTY(QString alarmModalReadText READ alarmModalReadText NOTIFY alarmModalChanged)
    Q_PROPERTY(bool logoutBusy READ logoutBusy NOTIFY logoutBusyChanged)
  public:
    static constexpr int AlarmPageSize = 20;
    /// After a reconnection the feed's newest alarms are read in pages of this size, at most
    /// CatchUpPages of them, to find what was missed.
    static constexpr int CatchUpPageSize = 100;
    static constexpr int CatchUpPages = 5;
    /// Missed alarms up to this many are announced one by one; more are announced as one summary.
    static constexpr int MissedOneByOne = 5;

    /// The parts of the interface load the board talks to.
    struct Inputs
    {
        ServiceClient *client = nullptr;
        StoreContainer *stores = nullptr;
        SessionStore *session = nullptr;
        AccountService *account = nullptr;
        Notifier *notifier = nullptr;
        LoadingScreen *loadingScreen = nullptr;
        /// Kept by the caller; null: the board makes its own.
        Speaker *speaker = nullptr;
        DesktopAttention *attention = nullptr;
        int staleAfterSeconds = 60;
        int remindUnacknowledgedMinutes = 0;
    };

    explicit BoardController(QObject *parent = nullptr);
    /// Wired to @p inputs at once; start() starts it.
    explicit BoardController(const Inputs &inputs, QObject *parent = nullptr);
    ~BoardController() override;

    ServiceClient *client() const;
    void setClient(ServiceClient *client);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    SessionStore *session() const;
    void setSession(SessionStore *session);
    AccountService *account() const;
    void setAccount(AccountService *account);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);
    LoadingScreen *loadingScreen() const;
    void setLoadingScreen(LoadingScreen *loadingScreen);
    Speaker *speaker() const;
    void setSpeaker(Speaker *speaker);
    DesktopAttention *attention() const;
    void setAttention(DesktopAttention *attention);
    int staleAfterSeconds() const { return m_staleAfterSeconds; }
    void setStaleAfterSeconds(int seconds);
    int remindUnacknowledgedMinutes() const { return m_remindUnacknowledgedMinutes; }
    void setRemindUnacknowledgedMinutes(int minutes);
    /// The live channel's retry and ping timing (tests shorten it); before start().
    void setChannelTiming(const LiveChannel::Timing &timing) { m_channel->setTiming(timing); }
    /// Called once the board is first drawn: list, feed, channel, loading screen, in that order.
    Q_INVOKABLE void start();

    void classBegin() override {}
    void componentComplete() override;

    ResidentCardModel *cards() const { return m_cards; }
    PagerModel *pager() const { return m_pager; }
    AlarmFeedModel *alarms() const { return m_alarms; }
    PagerModel *alarmPager() const { return m_alarmPager; }
    AlarmNotificationModel *notifications() const { return m_notifications; }
    UnacknowledgedAlarms *unacknowledged() const { return m_unacked; }
    /// Minutes between spoken reminders of the oldest unacknowledged alarm; 0 switches it off. The start and
    /// the settings set it.
    void setRemindMinutes(int minutes);
    /// The clock the reminder and the acknowledgement list read (tests replace it).
    void setClock(std::function<QDateTime()> clock);
    /// Speaks the oldest unacknowledged alarm again when the reminder's interval has passed since it
    /// was announced or last reminded of; a timer calls it, tests call it with their clock.
    Q_INVOKABLE void remindIfDue();
    LiveChannel *channel() const { return m_channel; }
    AlarmAnnouncer *announcer() const { return m_announcer; }
    const PageQuery &params() const { return m_params; }
    int alarmPageNum() const { return m_alarmPageNum; }

    QString searchName() const { return m_params.searchName; }
    void setSearchName(const QString &name);
    int total() const { return m_total; }
    bool loading() const { return m_listLoads > 0; }
    bool alarmPanelVisible() const { return m_alarmPanelVisible; }
    void setAlarmPanelVisible(bool visible);
    QString accountText() const;
    int connectionState() const { return m_channel->state(); }
    bool connectionOk() const { return m_channel->state() == LiveChannel::Connected; }
    QString connectionText() const;
    bool alarmModalVisible() const { return m_alarmModalVisible; }
    QString alarmModalMessage() const { return m_alarmModalMessage; }
    QStringList alarmModalPieces() const;
    QString alarmModalReadText() const { return AlarmText::bounded(m_alarmModalMessage, 2000); }
    SpeechQueue *speech() const { return m_speech; }
    /// A load of the alarm feed is out; another asked for meanwhile waits for it (at most one).
    bool alarmLoadInFlight() const { return m_alarmInFlight; }
    bool logoutBusy() const { return m_logoutBusy; }
    /// The board may not have heard everything: true from a loss of the channel until the alarms
    /// recorded meanwhile have been looked for (or will be, once the service answers again).
    bool catchUpPending() const { return m_catchUpPending; }

    Q_INVOKABLE void getTableData();
    Q_INVOKABLE void getAlarmData();
    /// "查询": the current text, page and page size; the page is not set back to 1.
    Q_INVOKABLE void search() { getTableData(); }
    Q_INVOKABLE void toggleAlarmPanel() { setAlarmPanelVisible(!m_alarmPanelVisible); }
    /// Asks "确定删除【name】吗?" and deletes the resident of card @p row when confirmed.
    Q_INVOKABLE void confirmDelete(int row);
    /// Shows @p sentence in the alarm modal; the unacknowledged alarms announced with it are the ones
    /// its closing acknowledges (a desktop notification's click knows only the sentence).
    Q_INVOKABLE void showAlarmModal(const QString &sentence);
    /// "我知道了" (and the other ways the modal closes, which act alike):
    /// acknowledges the alarms it shows.
    Q_INVOKABLE void closeAlarmModal();
    /// Every unacknowledged alarm in the alarm modal, newest first with its time, for a program that
    /// is locked (the modal is drawn above the lock); closing the modal acknowledges them.
    Q_INVOKABLE void showUnacknowledgedInModal();
    /// Signs out; the page's confirmation box stays busy until the interface reloads.
    Q_INVOKABLE void logout();

  signals:
    void inputsChanged();
    void searchNameChanged();
    void totalChanged();
    void loadingChanged();
    void alarmPanelVisibleChanged();
    void accountTextChanged();
    void connectionChanged();
    void alarmModalChanged();
    void logoutBusyChanged();
    /// The oldest unacknowledged alarm was spoken again.
    void reminded(const QString &sentence);
    /// A list reply was applied (tests and the view's scroll position).
    void tableDataApplied();
    void alarmDataApplied();

  private:
    void deleteResident(const QJsonValue &id);
    void onStatus(const StatusMessage &message);
    void onChannelState();
    /// Reads the feed's newest alarms after a reconnection and announces the ones missed.
    void catchUp();
    void catchUpPage(int page, QJsonArray gathered, quint64 liveMark);
    void announceMissed(const QList<QJsonObject> &records);
    void announce(const QJsonObject &customer, const QString &message);
    void onUnacknowledgedChanged();
    void showAlarmModalFor(const QString &sentence, const QList<int> &alarms);

    /// Connects the board to its inputs, once; false when a part it cannot work without is missing.
    bool wire();

    QPointer<ServiceClient> m_client;
    QPointer<StoreContainer> m_stores;
    QPointer<SessionStore> m_session;
    QPointer<AccountService> m_account;
    QPointer<Notifier> m_notifier;
    QPointer<LoadingScreen> m_loadingScreen;
    QPointer<Speaker> m_speaker;
    QPointer<DesktopAttention> m_attention;
    int m_staleAfterSeconds = 60;
    int m_remindUnacknowledgedMinutes = 0;
    bool m_wired = false;
    std::unique_ptr<CustomerApi> m_api;
    ResidentCardModel *m_cards;
    PagerModel *m_pager;
    AlarmFeedModel *m_alarms;
    PagerModel *m_alarmPager;
    AlarmNotificationModel *m_notifications;
    LiveChannel *m_channel;
    SpeechQueue *m_speech = nullptr;
    AlarmAnnouncer *m_announcer = nullptr;
    std::function<QFuture<void>()> m_logoutAction;

    MissedAlarms m_missed;
    UnacknowledgedAlarms *m_unacked;
    QList<int> m_modalAlarms; ///< what the open modal shows, acknowledged when it closes
    std::function<QDateTime()> m_clock;
    QTimer m_reminder;
    QDateTime m_lastReminder;
    int m_remindMinutes = 0;
    QTimer m_catchUpRetry;
    bool m_catchUpPending = false;
    QString m_secureFailureShown; ///< the live channel's TLS failure last shown as a toast
    bool m_catchUpRunning = false;
    int m_losses = 0; ///< how often the channel was lost, so a catch-up knows if it was lost again

    PageQuery m_params;
    /// The page and page size of the cards on screen: where the pager goes back to when loading
    /// another page fails.
    int m_shownPageNum = 1;
    int m_shownPageSize = 0;
    int m_total = 0;
    int m_alarmPageNum = 1;
    int m_listLoads = 0;
    quint64 m_listRequest = 0;
    bool m_alarmInFlight = false;
    bool m_alarmReloadQueued = false;
    bool m_alarmPanelVisible = false;
    bool m_alarmModalVisible = false;
    QString m_alarmModalMessage;
    bool m_logoutBusy = false;
    bool m_started = false;
};
