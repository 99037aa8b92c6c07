// The board as a keyboard and screen-reader user meets it: the interface's own board, signed in,
// against a loopback service and live channel, walked with Tab; its buttons worked with Enter and
// Space; its dialogs and the account menu closed with Escape.
#include "../common/focuswalk.h"
#include "../common/viewitems.h"
#include "assets.h"
#include "boardcontroller.h"
#include "interface.h"
#include "interfacefixture.h"
#include "liveboard.h"
#include "localstore.h"
#include "pagermodel.h"
#include "residentcardmodel.h"
#include "resourcetable.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "silentspeaker.h"
#include "texttospeechspeaker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>
#include <memory>

namespace {

/// The interface's own board, signed in, with @p count residents on one page, in a window that has
/// the keyboard.
struct Board : LiveBoard
{
    /// @p residentCount cards on the page shown, of @p listTotal (the same when negative).
    void start(int residentCount, int listTotal = -1)
    {
        count = residentCount;
        records = residents(residentCount);
        total = listTotal;
        LiveBoard::start();
        if (QTest::currentTestFailed())
            return;
        ui.window()->requestActivate();
        QTRY_VERIFY(controller()->accountText().contains(QStringLiteral("值班员")));
    }

    int count = 0;
};

/// The card @p item sits in, or null.
QQuickItem *cardOf(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (i->objectName() == QLatin1String("residentCard"))
            return i;
    }
    return nullptr;
}

QQuickItem *stopNamed(const QList<FocusStop> &stops, const QString &name)
{
    for (const FocusStop &s : stops) {
        if (s.name == name)
            return s.item;
    }
    return nullptr;
}

/// The object of class @p className below @p under.
QObject *objectOfClass(QObject *under, const char *className)
{
    const auto all = under->findChildren<QObject *>();
    for (QObject *o : all) {
        if (qstrcmp(o->metaObject()->className(), className) == 0)
            return o;
    }
    return nullptr;
}

/// The visible focusable stops Tab reaches in the popup layer (dialogs, boxes), by name.
QStringList namesOutside(const QList<FocusStop> &stops, QQuickItem *page)
{
    QStringList out;
    for (const FocusStop &s : stops) {
        if (!page->isAncestorOf(s.item))
            out << s.name;
    }
    return out;
}

} // namespace

class TestBoardKeyboard : public QObject
{
    Q_OBJECT
  private slots:

    // Header, every card's four buttons card by card, the pager and the feed toggle, in reading
    // order; every stop is named and every button draws its ring while it has the focus. Cards far
    // below the fold are left out of the scene until they come near, and Tab still reaches each.
    void tabWalksTheBoardInReadingOrder_data()
    {
        QTest::addColumn<int>("cards");
        QTest::newRow("three cards") << 3;
        QTest::newRow("cards below the fold") << 12;
    }
    void tabWalksTheBoardInReadingOrder()
    {
        QFETCH(int, cards);
        Board board;
        board.start(cards);
        if (QTest::currentTestFailed())
            return;
        board.window()->resize(800, 600);
        QVERIFY(waitForFrame(board.window()));
        QQuickItem *lastCard = nullptr;
        for (QQuickItem *card : itemsNamed(board.page(), QStringLiteral("residentCard"))) {
            if (card->property("index").toInt() == cards - 1)
                lastCard = card;
        }
        QVERIFY(lastCard);
        QQuickItem *lastMiddle = itemNamed(lastCard, QStringLiteral("cardMiddle"));
        QVERIFY(lastMiddle);
        QCOMPARE(lastMiddle->isVisible(), cards == 3);
        const QString account = board.controller()->accountText();
        const QList<FocusStop> stops = startingAt(walkWithTab(board.window()), QStringLiteral("用户名称"));

        QStringList expected{"用户名称", "查询", "新增", account};
        for (int i = 0; i < board.count; ++i)
            expected << "趋势"
                     << "睡眠报告"
                     << "修改"
                     << "删除";
        expected << "每页条数"
                 << "第 1 页"
                 << "前往"
                 << "报警记录";
        QCOMPARE(namesOf(stops).mid(0, expected.size()), expected);

        // The card buttons go card by card, in the cards' order.
        for (int i = 0; i < board.count * 4; ++i) {
            QQuickItem *card = cardOf(stops.at(4 + i).item);
            QVERIFY(card);
            QCOMPARE(card->property("index").toInt(), i / 4);
            QCOMPARE(accessibleName(card), QStringLiteral("住户%1").arg(i / 4 + 1));
        }
        // Whatever else Tab reaches on the board (the alarm feed) is named too.
        for (const FocusStop &stop : stops) {
            QVERIFY2(!stop.name.trimmed().isEmpty(), stop.item->metaObject()->className());
            QVERIFY2(stop.visible, qPrintable(stop.name));
        }
        for (const FocusStop &stop : stops.mid(0, expected.size())) {
            if (!stop.item->inherits("QQuickAbstractButton"))
                continue;
            stop.item->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY2(showsFocusRing(stop.item), qPrintable(stop.name));
        }
        // Reached by Tab, the last card was brought into view whole.
        QVERIFY(lastMiddle->isVisible());
    }

    // Enter and Space work the card buttons; the dialog a card opens closes with Escape.
    void keysWorkTheCardButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::newRow("修改 with Enter") << int(Qt::Key_Return) << QStringLiteral("修改");
        QTest::newRow("修改 with Space") << int(Qt::Key_Space) << QStringLiteral("修改");
        QTest::newRow("新增 with Enter") << int(Qt::Key_Return) << QStringLiteral("新增");
        QTest::newRow("新增 with Space") << int(Qt::Key_Space) << QStringLiteral("新增");
    }
    void keysWorkTheCardButtons()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        Board board;
        board.start(2);
        if (QTest::currentTestFailed())
            return;
        const QList<FocusStop> stops = walkWithTab(board.window());
        QQuickItem *target = stopNamed(stops, button);
        QVERIFY(target);
        target->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(board.window(), Qt::Key(key));

        QPointer<QObject> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = objectOfClass(board.page(), "EditorController")), 10000);
        QTRY_VERIFY(editor->property("isShowDialog").toBool());
        if (button == QLatin1String("新增")) {
            // The form's controls are all named; Tab keeps to the dialog's layer and its buttons.
            QTRY_VERIFY(editor->property("ready").toBool());
            QQuickItem *birthday = itemNamed(board.window()->contentItem(), QStringLiteral("field-birthday"));
            QVERIFY(birthday);
            QTRY_VERIFY(popupOpened(birthday)); // the dialog's opening transition is over
            const QStringList names = namesOutside(walkWithTab(board.window()), board.page());
            QVERIFY2(names.size() > 10, qPrintable(names.join(u',')));
            for (const QString &name : names)
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(names.join(u',')));
            QVERIFY(names.contains(QStringLiteral("取 消")));
            QVERIFY(names.contains(QStringLiteral("保 存")));

            // The birth date is chosen from the keyboard: open, a day on, a week back, take it.
            QObject *calendar = popupIn(birthday);
            QVERIFY(calendar);
            QCOMPARE(accessibleName(birthday), QStringLiteral("请选择出生日期"));
            birthday->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(board.window(), Qt::Key(key));
            QTest::keyClick(board.window(), Qt::Key_Right);
            QTest::keyClick(board.window(), Qt::Key_Up);
            // Escape here closes the calendar, not the dialog.
            QVERIFY(calendar->property("visible").toBool());
            QTest::keyClick(board.window(), Qt::Key_Escape);
            QTRY_VERIFY(!calendar->property("visible").toBool());
            QVERIFY(popupOpened(birthday));
            QVERIFY(editor->property("isShowDialog").toBool());
            QVERIFY(editor->property("form").toMap().value(QStringLiteral("birthday")).toString().isEmpty());
            QTest::keyClick(board.window(), Qt::Key(key));
            QTest::keyClick(board.window(), Qt::Key_Right);
            QTest::keyClick(board.window(), Qt::Key_Up);
            QTest::keyClick(board.window(), Qt::Key_Return);
            const QString expectedDay =
                QDate::currentDate().addDays(1 - 7).toString(QStringLiteral("yyyy-MM-dd"));
            QTRY_COMPARE(editor->property("form").toMap().value(QStringLiteral("birthday")).toString(),
                         expectedDay);
            QVERIFY(editor->property("isShowDialog").toBool());
        }
        QTest::keyClick(board.window(), Qt::Key_Escape);
        // Closed, the dialog is released with its editor; the keyboard goes on from the button
        // that opened it, and the same key opens a new one.
        QTRY_VERIFY(editor.isNull());
        QTRY_VERIFY(target->hasActiveFocus());
        QTest::keyClick(board.window(), Qt::Key(key));
        QTRY_VERIFY_WITH_TIMEOUT((editor = objectOfClass(board.page(), "EditorController")), 10000);
        QTRY_VERIFY(editor->property("isShowDialog").toBool());
    }

    // In a short window the editor opens with the keyboard on its first field, and every field Tab
    // reaches is scrolled wholly into view before it takes the typing.
    void editorTabStartsAtTheFirstFieldAndKeepsItInView()
    {
        Board board;
        board.start(1);
        if (QTest::currentTestFailed())
            return;
        board.window()->resize(800, 600);
        QQuickItem *add = stopNamed(walkWithTab(board.window()), QStringLiteral("新增"));
        QVERIFY(add);
        add->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(board.window(), Qt::Key_Return);
        QObject *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = objectOfClass(board.page(), "EditorController")), 10000);
        QTRY_VERIFY(editor->property("ready").toBool());
        QQuickItem *scroller = nullptr;
        QTRY_VERIFY((scroller = itemNamed(board.window()->contentItem(), QStringLiteral("editorScroller"))) &&
                    popupOpened(scroller));
        QVERIFY2(scroller->property("contentHeight").toReal() > scroller->height() + 100,
                 "the form must be taller than its view for this test");

        // The first field (the resident's name) has the keyboard, as its screen reader name says.
        const QString firstLabel =
            editor->property("fields").toList().value(0).toMap().value("label").toString();
        QVERIFY(!firstLabel.isEmpty());
        QTRY_VERIFY(board.window()->activeFocusItem() &&
                    scroller->isAncestorOf(board.window()->activeFocusItem()));
        QCOMPARE(accessibleName(board.window()->activeFocusItem()), firstLabel);

        int inForm = 0;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(board.window(), Qt::Key_Tab);
            QQuickItem *focus = board.window()->activeFocusItem();
            QVERIFY(focus);
            if (!scroller->isAncestorOf(focus))
                continue;
            ++inForm;
            QTRY_VERIFY2(scroller->mapRectFromItem(focus, focus->boundingRect()).top() >= -0.5 &&
                             scroller->mapRectFromItem(focus, focus->boundingRect()).bottom() <=
                                 scroller->height() + 0.5,
                         qPrintable(accessibleName(focus)));
        }
        QVERIFY(inForm > 10);
        QVERIFY(scroller->property("contentY").toReal() > 0);
    }

    // The account menu opens from the keyboard with the focus on its item, Escape closes it again,
    // and its item opens the sign-out box, which Escape closes as well.
    void accountMenuFromTheKeyboard()
    {
        Board board;
        board.start(1);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *accountButton = itemNamed(board.page(), QStringLiteral("accountButton"));
        QQuickItem *menu = itemNamed(board.page(), QStringLiteral("accountMenu"));
        QQuickItem *logoutItem = itemNamed(board.page(), QStringLiteral("logoutMenuItem"));
        QVERIFY(accountButton && menu && logoutItem);
        QCOMPARE(accessibleName(logoutItem), QStringLiteral("退出登录"));

        accountButton->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(board.window(), Qt::Key_Space);
        QTRY_VERIFY(menu->isVisible());
        QTRY_VERIFY(logoutItem->hasActiveFocus());
        QVERIFY(showsFocusRing(logoutItem));
        QTest::keyClick(board.window(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(accountButton->hasActiveFocus());

        QTest::keyClick(board.window(), Qt::Key_Return);
        QTRY_VERIFY(logoutItem->hasActiveFocus());
        QTest::keyClick(board.window(), Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
        QQuickItem *cancel = nullptr;
        QTRY_VERIFY(
            (cancel = itemNamed(board.window()->contentItem(), QStringLiteral("logoutCancelButton"))) &&
            cancel->isVisible());
        QTRY_VERIFY(popupOpened(cancel)); // the box's opening transition is over
        const QStringList names = namesOutside(walkWithTab(board.window()), board.page());
        // The close mark sits at the box's top right, so it is read first.
        QCOMPARE(startingAt(names, QStringLiteral("关闭")), (QStringList{"关闭", "取消", "确定"}));
        QTest::keyClick(board.window(), Qt::Key_Escape);
        QTRY_VERIFY(!cancel->isVisible());
        QVERIFY(!board.controller()->logoutBusy());
    }

    // A page button keeps the keyboard after the page it leads to is shown.
    void pagerKeepsTheKeyboardAcrossPages()
    {
        Board board;
        // More residents than one page holds; each page brings two cards.
        board.start(2, 70);
        if (QTest::currentTestFailed())
            return;
        PagerModel *pager = board.controller()->pager();
        QTRY_VERIFY(pager->canGoForward());
        const QList<FocusStop> stops = walkWithTab(board.window());
        QQuickItem *next = stopNamed(stops, QStringLiteral("下一页"));
        QVERIFY(next);
        next->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(board.window(), Qt::Key_Return);
        QTRY_COMPARE(pager->currentPage(), 2);
        QTRY_COMPARE(accessibleName(board.window()->activeFocusItem()), QStringLiteral("下一页"));
        QVERIFY(showsFocusRing(board.window()->activeFocusItem()));
    }
};

QTEST_MAIN(TestBoardKeyboard)
#include "tst_boardkeyboard.moc"
