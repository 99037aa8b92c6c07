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
inline const QString LogoutQuestion = QStringLiteral("此操作将退出登录, 是否继续?");
inline const QString LoggingOut = QStringLiteral("退出中");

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

/// @brief The texts above that the board's views show as they stand, as the QML singleton
/// `MonitoringTexts`, so that the views do not repeat them.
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
    Q_PROPERTY(QString logoutQuestion READ logoutQuestion CONSTANT)
    Q_PROPERTY(QString loggingOut READ loggingOut CONSTANT)
  public:
    using QObject::QObject;

    static QString inBed() { return MonitoringTexts::InBed; }
    static QString outOfBed() { return MonitoringTexts::OutOfBed; }
    static QString loading() { return MonitoringTexts::Loading; }
    static QString promptTitle() { return MonitoringTexts::PromptTitle; }
    static QString ok() { return MonitoringTexts::Ok; }
    static QString cancel() { return MonitoringTexts::Cancel; }
    static QString logoutQuestion() { return MonitoringTexts::LogoutQuestion; }
    static QString loggingOut() { return MonitoringTexts::LoggingOut; }
};
