#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The operator-facing texts of the monitoring board, the live channel and the alarm announcements.
namespace MonitoringTexts {

inline const QString Male = QStringLiteral("男");
inline const QString Female = QStringLiteral("女");

inline const QString MotionWatching = QStringLiteral("体动监测中");
inline const QString MotionSmall = QStringLiteral("小幅体动");
inline const QString MotionLearning = QStringLiteral("设备学习中");
inline const QString MotionLarge = QStringLiteral("大幅体动");

inline const QString InBed = QStringLiteral("在床");
inline const QString OutOfBed = QStringLiteral("离床");
inline const QString HeartPrefix = QStringLiteral("心率:");
inline const QString BreathPrefix = QStringLiteral("呼吸:");
inline const QString PerMinute = QStringLiteral("/分钟");
inline const QString DeviceOnline = QStringLiteral("设备在线");
inline const QString DeviceOffline = QStringLiteral("设备离线");
/// The time the figures of a card date from, shown once they are old.
inline const QString UpdatedAt = QStringLiteral("更新于 %1");

inline const QString AccountPrefix = QStringLiteral("账号：");
inline const QString NoAccountName = QStringLiteral("...");

inline const QString Loading = QStringLiteral("正在加载...");
inline const QString PromptTitle = QStringLiteral("提示");
inline const QString Confirm = QStringLiteral("确认");
inline const QString Ok = QStringLiteral("确定");
inline const QString Cancel = QStringLiteral("取消");
inline const QString DeleteQuestionStart = QStringLiteral("确定删除【");
inline const QString DeleteQuestionEnd = QStringLiteral("】吗?");
inline const QString Deleted = QStringLiteral("删除成功");

inline const QString RoomSuffix = QStringLiteral("房");
inline const QString BedSuffix = QStringLiteral("床");

inline const QString LiveConnecting = QStringLiteral("正在连接实时通道…");
inline const QString LiveConnected = QStringLiteral("实时通道已连接");
inline const QString LiveReconnectingSince =
    QStringLiteral("实时通道已断开，自 %1 起正在重连，床位状态和报警可能未更新");
/// A live channel whose secure connection fails: %1 says why ("服务器证书不受信任（主机 X）").
inline const QString LiveSecureFailure =
    QStringLiteral("实时通道无法建立安全连接：%1，正在重试，床位状态和报警不会更新");
inline const QString LiveStopped = QStringLiteral("实时通道已断开，床位状态和报警不再更新");
inline const QString LiveUnavailable =
    QStringLiteral("实时通道无法建立（服务地址无效），床位状态和报警不会更新");

/// Alarms the service recorded while the live channel was down, announced together when many.
inline const QString MissedTitle = QStringLiteral("断线期间的报警");
inline const QString MissedSummary = QStringLiteral("实时通道断开期间收到 %1 条报警，请查看");

} // namespace MonitoringTexts

/// @brief The board's texts for its views (QML singleton `MonitoringTexts`): those above that they
/// show as they stand, and the words only the views use.
class MonitoringTextTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MonitoringTexts)
    QML_SINGLETON
    Q_PROPERTY(QString inBed READ inBed CONSTANT)
    Q_PROPERTY(QString outOfBed READ outOfBed CONSTANT)
    Q_PROPERTY(QString loading READ loading CONSTANT)
    Q_PROPERTY(QString promptTitle READ promptTitle CONSTANT)
    Q_PROPERTY(QString ok READ ok CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    Q_PROPERTY(QString confirm READ confirm CONSTANT)

    /// The header's search: its label (the field's accessible name too) and placeholder.
    Q_PROPERTY(QString residentName READ residentName CONSTANT)
    Q_PROPERTY(QString residentNamePlaceholder READ residentNamePlaceholder CONSTANT)
    Q_PROPERTY(QString search READ search CONSTANT)
    Q_PROPERTY(QString add READ add CONSTANT)
    /// The account button's name while the account is not known yet, and its menu's.
    Q_PROPERTY(QString account READ account CONSTANT)
    Q_PROPERTY(QString accountMenu READ accountMenu CONSTANT)
    Q_PROPERTY(QString logout READ logout CONSTANT)
    /// The unacknowledged-alarm dialog's title.
    Q_PROPERTY(QString unacknowledged READ unacknowledged CONSTANT)
    /// The accessible name of a note's acknowledge button; a row of the dialog adds its sentence.
    Q_PROPERTY(QString acknowledgeAlarm READ acknowledgeAlarm CONSTANT)
    Q_PROPERTY(QString acknowledgeAll READ acknowledgeAll CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    /// The alarm box's only button.
    Q_PROPERTY(QString understood READ understood CONSTANT)
    /// The resident editor's buttons, spaced as the dialog shows them.
    Q_PROPERTY(QString editorCancel READ editorCancel CONSTANT)
    Q_PROPERTY(QString editorSave READ editorSave CONSTANT)
    /// The names of a card's four buttons, and of the alarm feed's toggle, whose label shows it too.
    Q_PROPERTY(QString trend READ trend CONSTANT)
    Q_PROPERTY(QString sleepReport READ sleepReport CONSTANT)
    Q_PROPERTY(QString edit READ edit CONSTANT)
    Q_PROPERTY(QString remove READ remove CONSTANT)
    Q_PROPERTY(QString alarmRecords READ alarmRecords CONSTANT)
  public:
    using QObject::QObject;

    static QString inBed() { return MonitoringTexts::InBed; }
    static QString outOfBed() { return MonitoringTexts::OutOfBed; }
    static QString loading() { return MonitoringTexts::Loading; }
    static QString promptTitle() { return MonitoringTexts::PromptTitle; }
    static QString ok() { return MonitoringTexts::Ok; }
    static QString cancel() { return MonitoringTexts::Cancel; }
    static QString confirm() { return MonitoringTexts::Confirm; }
    static QString residentName() { return QStringLiteral("用户名称"); }
    static QString residentNamePlaceholder() { return QStringLiteral("请输入用户名称"); }
    static QString search() { return QStringLiteral("查询"); }
    static QString add() { return QStringLiteral("新增"); }
    static QString account() { return QStringLiteral("账户"); }
    static QString accountMenu() { return QStringLiteral("账户菜单"); }
    static QString logout() { return QStringLiteral("退出登录"); }
    static QString unacknowledged() { return QStringLiteral("未确认报警"); }
    static QString acknowledgeAlarm() { return QStringLiteral("确认报警"); }
    static QString acknowledgeAll() { return QStringLiteral("全部确认"); }
    static QString close() { return QStringLiteral("关闭"); }
    static QString understood() { return QStringLiteral("我知道了"); }
    static QString editorCancel() { return QStringLiteral("取 消"); }
    static QString editorSave() { return QStringLiteral("保 存"); }
    static QString trend() { return QStringLiteral("趋势"); }
    static QString sleepReport() { return QStringLiteral("睡眠报告"); }
    static QString edit() { return QStringLiteral("修改"); }
    static QString remove() { return QStringLiteral("删除"); }
    static QString alarmRecords() { return QStringLiteral("报警记录"); }

    /// The count of alarms nobody has acknowledged, on the header's button and above the notes.
    Q_INVOKABLE static QString unacknowledgedCount(int count)
    {
        return unacknowledged() + QLatin1Char(' ') + QString::number(count);
    }
    /// The line under the notes when more alarms wait than fit.
    Q_INVOKABLE static QString moreAlarms(int count) { return QStringLiteral("还有 %1 条报警").arg(count); }
};
