/*
 * Puts the board on screen against a loopback service and live channel, then offers ways to find
 * and operate its items. The constructor installs the service's answers, start() connects the
 * interface to both peers and waits until the board is ready, and the lookups and pointer helpers
 * work on the running window. Set the records before start(), which waits for as many cards as
 * there are records.
 */
#include "liveboard.h"

#include "boardcontroller.h"
#include "residentcardmodel.h"
#include "speaker.h"
#include "viewitems.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

LiveBoard::LiveBoard()
{
    // The handler reads the members at each request, so a test can change records, feed or
    // otherData between two requests and the next answer shows it.
    peer.handler = [this](const PeerRequest &r) {
        // With 3 records, a total of -1 is reported as 3, while a total of 40 is reported as 40,
        // as if more pages existed.
        if (r.path == QLatin1String("/bus/customer"))
            return ServicePeer::ok(
                QJsonObject{{"records", records}, {"total", total < 0 ? int(records.size()) : total}});
        if (r.path == QLatin1String("/bus/customer/getAlarm"))
            return ServicePeer::ok(QJsonObject{{"records", feed}, {"total", feed.size()}});
        // start() sets a token without a cached user, so the interface has to ask here who is
        // signed in.
        if (r.path == QLatin1String("/rest/system/user/me"))
            return ServicePeer::ok(QJsonObject{{"userId", 1},
                                               {"username", "值班员"},
                                               {"nickname", "值班员"},
                                               {"photo", ""},
                                               {"roles", QJsonArray{"ROLE_ADMIN"}},
                                               {"permissions", QJsonArray{}}});
        return ServicePeer::ok(otherData);
    };
}

QJsonArray LiveBoard::residents(int count)
{
    QJsonArray out;
    // Numbering starts at 1: resident 1 gets id 1, bed "1" and sex 1, resident 2 gets id 2, bed
    // "2" and sex 0, all in room 101. A count of 0 gives an empty list.
    for (int i = 1; i <= count; ++i)
        out.append(QJsonObject{
            {"id", i},
            {"name", QStringLiteral("住户%1").arg(i)},
            {"sex", i % 2},
            {"roomCode", "101"},
            {"bedCode", QString::number(i)},
            {"bedAlarmStatus", 0},
            {"networkStatus", "online"},
            {"monitor", QJsonObject{{"heartRate", 70}, {"breathRate", 15}, {"motionStatus", 1}}}});
    return out;
}

// The QVERIFY and QTRY macros return from this function alone, so after a failure the calling test
// goes on unless it checks QTest::currentTestFailed().
void LiveBoard::start(int staleAfterSeconds)
{
    QVERIFY(live.isListening());
    // Addresses, token, speaker and stale limit must be set before ui.start(), which builds the
    // host from them.
    ui.setServer(peer.base(), live.url());
    ui.setToken(QStringLiteral("token-1"));
    ui.setSpeaker([this]() -> Speaker * { return &speaker; });
    ui.setStaleAfterSeconds(staleAfterSeconds);
    QVERIFY(ui.start());
    QTRY_VERIFY(controller());
    QTRY_COMPARE(int(controller()->cards()->count()), int(records.size()));
    // The model can be filled before the view has created its items, so the cards are awaited
    // separately.
    QTRY_COMPARE(cards().size(), records.size());
    QTRY_VERIFY(!live.subscribers.isEmpty());
    QTRY_VERIFY(controller()->connectionOk());
    // The loading veil takes clicks until it has faded out.
    QQuickItem *overlay = itemNamed(page(), QStringLiteral("loadingOverlay"));
    QVERIFY(overlay);
    QTRY_VERIFY(!overlay->isVisible());
}

QQuickItem *LiveBoard::scene() const
{
    // Needs a started interface, as the window is used without a null check.
    return ui.window()->contentItem();
}

QQuickItem *LiveBoard::page() const
{
    QQuickItem *root = ui.root();
    return root ? root->findChild<QQuickItem *>(QStringLiteral("boardPage")) : nullptr;
}

BoardController *LiveBoard::controller() const
{
    QQuickItem *p = page();
    return p ? p->findChild<BoardController *>(QStringLiteral("boardController")) : nullptr;
}

QList<QQuickItem *> LiveBoard::cards() const
{
    QQuickItem *p = page();
    if (!p)
        return {};
    QList<QQuickItem *> found = itemsNamed(p, QStringLiteral("residentCard"));
    // Tree order need not follow the model, so the cards are sorted by their "index" property.
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->property("index").toInt() < b->property("index").toInt();
    });
    return found;
}

QList<QQuickItem *> LiveBoard::shown(const QString &name) const
{
    QList<QQuickItem *> out;
    const QList<QQuickItem *> named = itemsNamed(scene(), name);
    for (QQuickItem *item : named) {
        // isVisible() already takes hidden parents into account, but opacity() is the item's own,
        // so an item inside a faded-out parent still counts as shown.
        if (item->isVisible() && item->opacity() > 0)
            out << item;
    }
    return out;
}

void LiveBoard::resize(int width, int height)
{
    window()->resize(width, height);
    QTRY_COMPARE(page()->width(), qreal(width));
    QVERIFY(waitForFrame(window())); // the layouts settle at the new size
}

QPoint LiveBoard::centreOf(QQuickItem *item) const
{
    // An unscaled item of 100 by 40 at scene position (10, 20) gives (60, 40).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void LiveBoard::click(QQuickItem *item) const
{
    // The event goes to the window at that point, so an item lying on top receives it instead, as
    // with a real pointer.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item));
}

void LiveBoard::hover(QQuickItem *item) const
{
    QTest::mouseMove(window(), centreOf(item));
}
