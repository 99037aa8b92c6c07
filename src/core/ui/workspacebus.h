#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

/**
 * @brief The workspace event bus of one interface load (`App.bus` in QML): named events
 * with at most one payload, delivered at once to the current subscribers of that name in the order
 * in which they subscribed. Nothing is queued or replayed: an event nobody listens to is lost.
 *
 * A subscription is a handle; whoever subscribed removes it when it closes (QML pieces use
 * BusSubscription, which does so on destruction).
 */
class WorkspaceBus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A load's bus: views are handed App.bus.")
  public:
    using Handler = std::function<void(const QVariant &payload)>;

    explicit WorkspaceBus(QObject *parent);
    ~WorkspaceBus() override;

    /// Adds @p handler for @p event behind the existing ones; @p owner (optional) ends the subscription
    /// when it is destroyed. Returns the subscription's id (never 0).
    quint64 subscribe(const QString &event, Handler handler, QObject *owner = nullptr);
    /// Ends a subscription; unknown ids are ignored. Safe during a delivery: a subscriber removed by
    /// an earlier one of the same event is not called.
    Q_INVOKABLE void unsubscribe(quint64 id);
    /// Ends every subscription @p owner holds, as a piece does when it moves to another bus; the
    /// piece keeps no ids for that. Safe during a delivery, like unsubscribe().
    void unsubscribeAll(const QObject *owner);
    /// Calls the subscribers of @p event now; returns how many were called.
    Q_INVOKABLE int publish(const QString &event, const QVariant &payload = QVariant());

    /// The payload of the last publication of @p event in this load, whether anyone heard it or not;
    /// empty when it was never published. Delivery never replays it: a subscriber asks for it.
    std::optional<QVariant> lastPayload(const QString &event) const;

    /// Number of live subscriptions of @p event (all events when empty).
    Q_INVOKABLE int subscriberCount(const QString &event = QString()) const;

  signals:
    /// After every publish, for watchers (tests, logging): the event, its payload and the number called.
    void published(const QString &event, const QVariant &payload, int delivered);

  private:
    struct Subscription
    {
        quint64 id = 0;
        QString event;
        Handler handler;
        bool hasOwner = false;
        QPointer<QObject> owner;
        bool active = true;
    };
    QList<std::shared_ptr<Subscription>> m_subscriptions;
    QHash<QString, QVariant> m_last;
    quint64 m_nextId = 1;
};
