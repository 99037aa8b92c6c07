#pragma once

// The client's own board in a real interface load, signed in, against a loopback service and live
// channel: what the board's view tests (pointer, keyboard, screen reader) all start from. The service
// answers the resident list, the alarm feed and who is signed in from what the test puts here.

#include "interfacefixture.h"
#include "liveserver.h"
#include "servicepeer.h"
#include "silentspeaker.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPoint>

class BoardController;
class QQuickItem;
class QQuickWindow;

class LiveBoard
{
  public:
    LiveBoard();

    /// @p count residents as the service lists them, each on line with ordinary figures.
    static QJsonArray residents(int count);

    /// Starts the interface and waits for the board as an operator meets it: a card for every
    /// record, the live channel connected and the loading veil gone. A failed wait fails the test.
    void start(int staleAfterSeconds = 60);

    QQuickWindow *window() const { return ui.window(); }
    /// The window's whole scene, popups and notifications included.
    QQuickItem *scene() const;
    QQuickItem *page() const;
    BoardController *controller() const;
    /// The cards in the model's order.
    QList<QQuickItem *> cards() const;
    /// Visible items named @p name anywhere in the window, in tree order.
    QList<QQuickItem *> shown(const QString &name) const;

    void push(const QString &text) { live.push(text); }
    /// Resizes the window and waits until the page has the new width and has been drawn at it.
    void resize(int width, int height);
    QPoint centreOf(QQuickItem *item) const;
    void click(QQuickItem *item) const;
    void hover(QQuickItem *item) const;

    // Declared before the interface, which talks to them until it is gone.
    SilentSpeaker speaker;
    ServicePeer peer;
    LiveServer live;
    InterfaceFixture ui;
    /// The resident list's page, whatever page is asked for.
    QJsonArray records;
    /// The list's total as the service reports it; the number of records when negative.
    int total = -1;
    /// The alarm feed's records.
    QJsonArray feed;
    /// The data of every other answer (reports, edits, sign-out).
    QJsonValue otherData = QJsonObject{{"records", QJsonArray{}}, {"total", 0}};
};
