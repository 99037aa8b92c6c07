#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Notifier;
class ServiceClient;

Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("serviceclient.h")

/**
 * @brief The sleep quality report of one resident: the sessions fetched at each opening, the picker of
 * start times, and what the details block and the two rings show for the session last queried.
 *
 * Choosing in the picker only sets `currentId`; the shown session changes on renderSession() alone.
 */
class SleepReportController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Fetches the resident's sleep sessions.
    Q_PROPERTY(ServiceClient *client READ client WRITE setClient NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(bool isShowDialog READ isShowDialog WRITE setShowDialog NOTIFY isShowDialogChanged)
    /// Picker entries {label: startTime, value: id}, in the service's order.
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(QVariant currentId READ currentId WRITE setCurrentId NOTIFY currentIdChanged)
    /// The five detail lines {label, value}.
    Q_PROPERTY(QVariantList details READ details NOTIFY rendered)
    Q_PROPERTY(QString rating READ rating NOTIFY rendered)
    /// Two lines: "评分:" with the score as received, then the rating.
    Q_PROPERTY(QString ringTitle READ ringTitle NOTIFY rendered)
    /// Score ring slices {label, value, color}: the score, then what is left to 100.
    Q_PROPERTY(QVariantList scoreSlices READ scoreSlices NOTIFY rendered)
    /// Stage ring slices {name, minutes, value, share, label, color}; shares add up to 100.
    Q_PROPERTY(QVariantList stageSlices READ stageSlices NOTIFY rendered)
    /// Every stage of the session is 0: the ring would be empty, so the report says so instead.
    Q_PROPERTY(bool stagesEmpty READ stagesEmpty NOTIFY rendered)
  public:
    /// The parts of the interface load the report talks to.
    struct Inputs
    {
        ServiceClient *client = nullptr;
        Notifier *notifier = nullptr;
    };

    explicit SleepReportController(QObject *parent = nullptr);
    explicit SleepReportController(const Inputs &inputs, QObject *parent = nullptr);

    ServiceClient *client() const;
    void setClient(ServiceClient *client);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);

    /// Fetches the sessions of @p resident's device; opens on a non-empty list, warns otherwise.
    Q_INVOKABLE void openDialog(const QVariantMap &resident);
    /// "查询": shows the session chosen in the picker.
    Q_INVOKABLE void renderSession();
    Q_INVOKABLE void close() { setShowDialog(false); }
    /// Outside labels of the stage ring ({slice, right, edgeX, edgeY, bendX, labelY}, relative to the
    /// ring's centre), none overlapping another; see SleepReportMath::ringLabels.
    Q_INVOKABLE QVariantList stageLabels(double radius, double arm, double labelHeight, double top,
                                         double bottom) const;

    /// Fills the report from a reply's list, as an opening does; false (nothing changed) when empty.
    bool applySessions(const QJsonArray &sessions);

    bool isShowDialog() const { return m_visible; }
    void setShowDialog(bool visible);
    QVariantList options() const { return m_options; }
    QVariant currentId() const { return m_currentId; }
    void setCurrentId(const QVariant &id);
    QVariantList details() const { return m_details; }
    QString rating() const { return m_rating; }
    QString ringTitle() const { return m_ringTitle; }
    QVariantList scoreSlices() const { return m_scoreSlices; }
    QVariantList stageSlices() const { return m_stageSlices; }
    bool stagesEmpty() const;
    const QJsonObject &shownSession() const { return m_shown; }

    void classBegin() override;
    void componentComplete() override {}

    static QVariantList scoreSlicesFor(const QJsonValue &score);
    static QVariantList stageSlicesFor(const QJsonObject &session);

  signals:
    void inputsChanged();
    void isShowDialogChanged();
    void optionsChanged();
    void currentIdChanged();
    void rendered();

  private:
    void show(const QJsonObject &session);

    QPointer<ServiceClient> m_client;
    QPointer<Notifier> m_notifier;
    QJsonArray m_dataList;
    QVariantList m_options;
    QVariant m_currentId;
    QJsonObject m_shown;
    QVariantList m_details;
    QString m_rating;
    QString m_ringTitle;
    QVariantList m_scoreSlices;
    QVariantList m_stageSlices;
    bool m_visible = false;
    /// Counts the openings; a reply is applied only while its opening is the latest.
    quint64 m_opening = 0;
};
