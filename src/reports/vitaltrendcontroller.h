#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QJsonObject;

class Notifier;
class ServiceClient;

Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("serviceclient.h")

/**
 * @brief The vital-sign trend of one resident: the period, the query, and the bar chart's data.
 *
 * Replies are applied as they arrive; a reply that belongs to an earlier opening (another resident,
 * possibly) is dropped, so the chart never shows a resident the dialog is not open for.
 */
class VitalTrendController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Fetches the resident's vital signs.
    Q_PROPERTY(ServiceClient *client READ client WRITE setClient NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(bool isShowDialog READ isShowDialog WRITE setShowDialog NOTIFY isShowDialogChanged)
    Q_PROPERTY(QString deviceCode READ deviceCode NOTIFY deviceCodeChanged)
    /// Period ends "YYYY-MM-DD HH:mm:ss", local time; empty once the picker is cleared.
    Q_PROPERTY(QString begin READ begin WRITE setBegin NOTIFY periodChanged)
    Q_PROPERTY(QString end READ end WRITE setEnd NOTIFY periodChanged)
    /// Time labels of the horizontal axis, as sent.
    Q_PROPERTY(QStringList times READ times NOTIFY chartChanged)
    Q_PROPERTY(QVariantList heart READ heart NOTIFY chartChanged)
    Q_PROPERTY(QVariantList breath READ breath NOTIFY chartChanged)
    Q_PROPERTY(bool heartVisible READ heartVisible WRITE setHeartVisible NOTIFY chartChanged)
    Q_PROPERTY(bool breathVisible READ breathVisible WRITE setBreathVisible NOTIFY chartChanged)
    /// Top of the value axis: a round number at or above the largest shown value.
    Q_PROPERTY(double axisMax READ axisMax NOTIFY chartChanged)
    Q_PROPERTY(QString heartName READ heartName CONSTANT)
    Q_PROPERTY(QString breathName READ breathName CONSTANT)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)
  public:
    /// The parts of the interface load the trend talks to.
    struct Inputs
    {
        ServiceClient *client = nullptr;
        Notifier *notifier = nullptr;
    };

    explicit VitalTrendController(QObject *parent = nullptr);
    explicit VitalTrendController(const Inputs &inputs, QObject *parent = nullptr);

    ServiceClient *client() const;
    void setClient(ServiceClient *client);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    /// From midnight at the start of the day before yesterday to @p now, as "YYYY-MM-DD HH:mm:ss".
    static std::pair<QString, QString> defaultPeriod(const QDateTime &now);
    /// A round top for a value axis holding values up to @p max (1, 2 or 5 times a power of ten,
    /// over five steps); 5 for nothing to show.
    static double niceAxisMax(double max);

    Q_INVOKABLE void openDialog(const QVariantMap &resident);
    /// "查询": one call for the period in the picker; false (nothing sent) when it is cleared.
    Q_INVOKABLE bool queryVitals();
    Q_INVOKABLE void close() { setShowDialog(false); }
    /// Text of the pointer's tooltip at time point @p index: the time, then both values.
    Q_INVOKABLE QString tooltipText(int index) const;
    /// Shows or hides a series from its legend entry (0 heart, 1 breath).
    Q_INVOKABLE void toggleSeries(int series);

    /// Applies a reply's series as a query does; false when it holds no time points.
    bool applySeries(const QJsonObject &series);

    bool isShowDialog() const { return m_visible; }
    void setShowDialog(bool visible);
    QString deviceCode() const { return m_deviceCode; }
    QString begin() const { return m_begin; }
    void setBegin(const QString &value);
    QString end() const { return m_end; }
    void setEnd(const QString &value);
    QStringList times() const { return m_times; }
    QVariantList heart() const { return m_heart; }
    QVariantList breath() const { return m_breath; }
    bool heartVisible() const { return m_heartVisible; }
    void setHeartVisible(bool visible);
    bool breathVisible() const { return m_breathVisible; }
    void setBreathVisible(bool visible);
    double axisMax() const;
    QString heartName() const;
    QString breathName() const;
    QStringList colors() const;

    void classBegin() override;
    void componentComplete() override {}

  signals:
    void inputsChanged();
    void isShowDialogChanged();
    void deviceCodeChanged();
    void periodChanged();
    void chartChanged();
    /// A query's reply was applied (tests).
    void replyApplied(bool hadData);

  private:
    void clearChart();

    QPointer<ServiceClient> m_client;
    QPointer<Notifier> m_notifier;
    std::function<QDateTime()> m_clock;
    QString m_deviceCode;
    QString m_begin;
    QString m_end;
    QStringList m_times;
    QVariantList m_heart;
    QVariantList m_breath;
    bool m_heartVisible = true;
    bool m_breathVisible = true;
    bool m_visible = false;
    quint64 m_opening = 0;
};
