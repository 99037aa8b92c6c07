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
 */
class BusSubscription : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString event READ event WRITE setEvent NOTIFY eventChanged)
    /// The bus to listen to; by default that of the interface load the piece belongs to.
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY busChanged)
  public:
    explicit BusSubscription(QObject *parent = nullptr);
    ~BusSubscription() override;

    QString event() const { return m_event; }
    void setEvent(const QString &event);
    WorkspaceBus *bus() const { return m_bus; }
    void setBus(WorkspaceBus *bus);

    void classBegin() override {}
    void componentComplete() override;

  signals:
    void arrived(const QVariant &payload);
    void eventChanged();
    void busChanged();

  private:
    void resubscribe();
    void drop();

    QString m_event;
    QPointer<WorkspaceBus> m_bus;
    quint64 m_id = 0;
    bool m_complete = false;
};
