#pragma once

#include "workspacebus.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/**
 * @brief A QML piece's subscription to one event of the workspace bus: it subscribes once the piece
 * is built and removes itself when the piece closes, so a closed piece never hears an event.
 *
 * @code
 * BusSubscription { event: "layoutMobileResize"; onArrived: (payload) => aside.clientWidth =
 * payload.clientWidth }
 * @endcode
 *
 * A piece built after the event it follows was last published (one loaded in the background while
 * the frame opened) sets `replayLast`: it hears that last publication as it subscribes, so the
 * outcome does not depend on which of the two was ready first.
 */
class BusSubscription : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString event READ event WRITE setEvent NOTIFY eventChanged)
    /// The bus to listen to; by default that of the interface load the piece belongs to.
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY busChanged)
    /// Delivers the event's last publication, if any, as the subscription begins.
    Q_PROPERTY(bool replayLast READ replayLast WRITE setReplayLast NOTIFY replayLastChanged)
  public:
    explicit BusSubscription(QObject *parent = nullptr);
    ~BusSubscription() override;

    QString event() const { return m_event; }
    void setEvent(const QString &event);
    WorkspaceBus *bus() const { return m_bus; }
    void setBus(WorkspaceBus *bus);
    bool replayLast() const { return m_replayLast; }
    void setReplayLast(bool replay);

    void classBegin() override {}
    void componentComplete() override;

  signals:
    void arrived(const QVariant &payload);
    void eventChanged();
    void busChanged();
    void replayLastChanged();

  private:
    void resubscribe();
    void drop();

    QString m_event;
    QPointer<WorkspaceBus> m_bus;
    quint64 m_id = 0;
    bool m_complete = false;
    bool m_replayLast = false;
};
