#include "bussubscription.h"
#include "workspacebus.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

class TestWorkspaceBus : public QObject
{
    Q_OBJECT
  private slots:
    // Subscribers of one name are called at once, in the order they subscribed, with the payload;
    // other names are not called.
    void deliversAtOnceInSubscriptionOrder()
    {
        WorkspaceBus bus(nullptr);
        QStringList calls;
        bus.subscribe("layoutMobileResize",
                      [&](const QVariant &p) { calls << "first:" + p.toMap().value("layout").toString(); });
        bus.subscribe("restoreDefault", [&](const QVariant &) { calls << "other event"; });
        bus.subscribe("layoutMobileResize", [&](const QVariant &p) {
            calls << "second:" + p.toMap().value("clientWidth").toString();
        });
        const int n =
            bus.publish("layoutMobileResize", QVariantMap{{"layout", "defaults"}, {"clientWidth", 800}});
        QCOMPARE(n, 2);
        QCOMPARE(calls, (QStringList{"first:defaults", "second:800"}));
        calls.clear();
        QCOMPARE(bus.publish("restoreDefault"), 1);
        QCOMPARE(calls, QStringList{"other event"});
    }

    // Nothing is queued: an event without subscribers is lost, a later subscriber never hears it.
    void nothingIsQueuedOrReplayed()
    {
        WorkspaceBus bus(nullptr);
        QCOMPARE(bus.publish("setSendColumnsChildren", QVariantMap{{"children", QVariantList{}}}), 0);
        int heard = 0;
        bus.subscribe("setSendColumnsChildren", [&](const QVariant &) { ++heard; });
        QCoreApplication::processEvents();
        QCOMPARE(heard, 0);
        bus.publish("setSendColumnsChildren");
        QCOMPARE(heard, 1);
    }

    void removal()
    {
        WorkspaceBus bus(nullptr);
        QStringList calls;
        const quint64 a = bus.subscribe("e", [&](const QVariant &) { calls << "a"; });
        quint64 b = 0;
        // "a2" removes "b" while the event is being delivered: "b" is not called any more.
        bus.subscribe("e", [&](const QVariant &) {
            calls << "a2";
            bus.unsubscribe(b);
        });
        b = bus.subscribe("e", [&](const QVariant &) { calls << "b"; });
        // One added during a delivery waits for the next event.
        bool added = false;
        bus.subscribe("e", [&](const QVariant &) {
            if (!std::exchange(added, true))
                bus.subscribe("e", [&](const QVariant &) { calls << "late"; });
        });
        bus.publish("e");
        QCOMPARE(calls, (QStringList{"a", "a2"}));
        bus.unsubscribe(a);
        bus.unsubscribe(a); // twice is harmless
        calls.clear();
        bus.publish("e");
        QCOMPARE(calls, (QStringList{"a2", "late"}));
        QCOMPARE(bus.subscriberCount("e"), 3);
    }

    // A piece moving to another bus ends all it holds by naming itself: other owners' and
    // ownerless subscriptions stay, and one of its own later in the same delivery is not called.
    void ownerEndsAllItsSubscriptions()
    {
        WorkspaceBus bus(nullptr);
        QObject piece, other;
        QStringList calls;
        bus.subscribe(
            "e", [&](const QVariant &) { calls << "piece"; }, &piece);
        bus.subscribe(
            "e", [&](const QVariant &) { calls << "other"; }, &other);
        bus.subscribe("e", [&](const QVariant &) {
            calls << "plain";
            bus.unsubscribeAll(&piece);
        });
        bus.subscribe(
            "e", [&](const QVariant &) { calls << "piece late"; }, &piece);
        bus.subscribe(
            "f", [&](const QVariant &) { calls << "piece f"; }, &piece);
        bus.publish("e");
        QCOMPARE(calls, (QStringList{"piece", "other", "plain"}));
        QCOMPARE(bus.subscriberCount("e"), 2);
        QCOMPARE(bus.publish("f"), 0);
        bus.unsubscribeAll(nullptr); // nothing to end
        QCOMPARE(bus.subscriberCount(), 2);
    }

    // A subscription with an owner ends with the owner; so does a QML piece's BusSubscription.
    void subscribersRemoveThemselvesWhenTheyClose()
    {
        WorkspaceBus bus(nullptr);
        int heard = 0;
        auto owner = std::make_unique<QObject>();
        bus.subscribe(
            "onTagsViewRefreshRouterView", [&](const QVariant &) { ++heard; }, owner.get());
        bus.publish("onTagsViewRefreshRouterView", "/home");
        owner.reset();
        QCOMPARE(bus.subscriberCount("onTagsViewRefreshRouterView"), 0);
        QCOMPARE(bus.publish("onTagsViewRefreshRouterView", "/home"), 0);
        QCOMPARE(heard, 1);

        auto piece = std::make_unique<BusSubscription>();
        piece->setEvent("openSetingsDrawer");
        piece->setBus(&bus);
        QCOMPARE(bus.subscriberCount("openSetingsDrawer"), 0); // not before the piece is complete
        piece->componentComplete();
        QSignalSpy arrived(piece.get(), &BusSubscription::arrived);
        bus.publish("openSetingsDrawer", 42);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().first().toInt(), 42);
        piece->setEvent("restoreDefault"); // moves the subscription
        QCOMPARE(bus.subscriberCount("openSetingsDrawer"), 0);
        QCOMPARE(bus.subscriberCount("restoreDefault"), 1);
        piece.reset();
        QCOMPARE(bus.subscriberCount(), 0);
    }

    // A piece that asks for it hears the event's last publication as it subscribes, once, and then
    // every new one; the bus delivers nothing by itself, and an event never published replays nothing.
    void lateSubscriberAsksForTheLastPublication()
    {
        WorkspaceBus bus(nullptr);
        QVERIFY(!bus.lastPayload("layoutMobileResize"));
        bus.publish("layoutMobileResize", QVariantMap{{"layout", "classic"}});
        bus.publish("layoutMobileResize", QVariantMap{{"layout", "defaults"}});
        QCOMPARE(bus.lastPayload("layoutMobileResize")->toMap().value("layout").toString(), "defaults");

        BusSubscription late;
        late.setEvent("layoutMobileResize");
        late.setBus(&bus);
        late.setReplayLast(true);
        QSignalSpy arrived(&late, &BusSubscription::arrived);
        QCOMPARE(arrived.size(), 0); // not before the piece is complete
        late.componentComplete();
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).at(0).toMap().value("layout").toString(), QStringLiteral("defaults"));
        bus.publish("layoutMobileResize", QVariantMap{{"layout", "columns"}});
        QCOMPARE(arrived.size(), 2);
        QCOMPARE(arrived.at(1).at(0).toMap().value("layout").toString(), QStringLiteral("columns"));

        late.setEvent("openSetingsDrawer"); // never published: nothing to replay
        QCOMPARE(arrived.size(), 2);

        BusSubscription plain;
        plain.setEvent("layoutMobileResize");
        plain.setBus(&bus);
        QSignalSpy plainArrived(&plain, &BusSubscription::arrived);
        plain.componentComplete();
        QCOMPARE(plainArrived.size(), 0);
    }

    // A bus that goes first (its interface load ends) leaves its subscribers harmless.
    void subscriptionOutlivingItsBus()
    {
        auto bus = std::make_unique<WorkspaceBus>(nullptr);
        BusSubscription piece;
        piece.setEvent("restoreDefault");
        piece.setBus(bus.get());
        piece.componentComplete();
        bus.reset();
        piece.setEvent("other");
        QVERIFY(piece.bus() == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceBus)
#include "tst_workspacebus.moc"
