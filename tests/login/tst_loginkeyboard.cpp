// The login screen as a keyboard and screen-reader user meets it: the interface's own login page,
// signed out, walked with Tab; its controls worked with Enter and Space; its dialog closed with Escape.
#include "../common/focuswalk.h"
#include "../common/viewitems.h"
#include "appcontext.h"
#include "assets.h"
#include "interface.h"
#include "interfacefixture.h"
#include "localstore.h"
#include "resourcetable.h"
#include "router.h"
#include "sessionstore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestLoginKeyboard : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<InterfaceFixture> ui;
    QQuickItem *page = nullptr;

    QQuickWindow *window() const { return ui->window(); }
    QObject *controller() const { return page->findChild<QObject *>(QStringLiteral("loginController")); }
    /// The stop of @p stops named @p name; null when there is none.
    static QQuickItem *stopNamed(const QList<FocusStop> &stops, const QString &name)
    {
        for (const FocusStop &s : stops) {
            if (s.name == name)
                return s.item;
        }
        return nullptr;
    }

  private slots:

    void init()
    {
        ui = std::make_unique<InterfaceFixture>();
        QVERIFY(ui->start());
        window()->requestActivate();
        QTRY_VERIFY((page = itemNamed(window()->contentItem(), QStringLiteral("loginPage"))));
        QTRY_VERIFY(page->isVisible() && page->width() > 0);
    }

    void cleanup()
    {
        page = nullptr;
        ui.reset();
    }

    // The first keys typed go into the user-name field, not to the gear.
    void typingStartsInTheUserName()
    {
        QQuickItem *username =
            itemNamed(itemNamed(page, QStringLiteral("usernameField")), QStringLiteral("input"));
        QVERIFY(username);
        QTRY_VERIFY(username->hasActiveFocus());
        for (const char c : QByteArrayLiteral("nurse"))
            QTest::keyClick(window(), c);
        QCOMPARE(username->property("text").toString(), QStringLiteral("nurse"));
    }

    // Every control in reading order, each named for a screen reader; the buttons draw their ring.
    void tabWalksEveryControlInReadingOrder()
    {
        const QList<FocusStop> stops = startingAt(walkWithTab(window()), QStringLiteral("设置服务器"));
        const QStringList expected{"设置服务器", "用户名", "密码", "显示密码", "记住密码", "登 录"};
        QCOMPARE(namesOf(stops), expected);
        for (const FocusStop &stop : stops) {
            QVERIFY2(page->isAncestorOf(stop.item), qPrintable(stop.name));
            QVERIFY2(stop.role != QAccessible::NoRole, qPrintable(stop.name));
        }
        // The password field reads as one, so a screen reader does not speak what is typed.
        QCOMPARE(stops.at(2).role, QAccessible::EditableText);
        QAccessibleInterface *password = QAccessible::queryAccessibleInterface(stops.at(2).item);
        QVERIFY(password && password->state().passwordEdit);

        // Walk again and look at each button while it holds the focus.
        for (const FocusStop &stop : stops) {
            stop.item->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(stop.item->hasActiveFocus());
            if (stop.item->inherits("QQuickAbstractButton"))
                QVERIFY2(showsFocusRing(stop.item), qPrintable(stop.name));
        }
        // A click gives no ring: it is for the keyboard.
        QQuickItem *gear = stopNamed(stops, QStringLiteral("设置服务器"));
        QQuickItem *remember = stopNamed(stops, QStringLiteral("记住密码"));
        remember->forceActiveFocus(Qt::MouseFocusReason);
        QVERIFY(!showsFocusRing(remember));
        QVERIFY(!showsFocusRing(gear));
    }

    void keysOpenTheServerDialogAndEscapeClosesIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keysOpenTheServerDialogAndEscapeClosesIt()
    {
        QFETCH(int, key);
        const QList<FocusStop> stops = walkWithTab(window());
        QQuickItem *gear = stopNamed(stops, QStringLiteral("设置服务器"));
        QVERIFY(gear);
        gear->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key(key));
        QTRY_VERIFY(controller()->property("dialogVisible").toBool());
        QQuickItem *address = nullptr;
        QTRY_VERIFY((address = itemNamed(window()->contentItem(), QStringLiteral("serverAddressField"))));
        QTRY_VERIFY(address->isVisible());

        // The dialog's own controls are named as well.
        address->forceActiveFocus(Qt::TabFocusReason);
        QStringList named;
        for (const FocusStop &s : walkWithTab(window())) {
            if (!page->isAncestorOf(s.item))
                named << s.name;
        }
        // The close mark in the title bar comes first, then the form, then the buttons.
        named = startingAt(named, QStringLiteral("关闭"));
        QCOMPARE(named, (QStringList{"关闭", "服务器地址", "取消", "确定"}));

        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!controller()->property("dialogVisible").toBool());
        QTRY_VERIFY(!address->isVisible());
    }

    void keysWorkTheFormControls_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keysWorkTheFormControls()
    {
        QFETCH(int, key);
        const QList<FocusStop> stops = walkWithTab(window());
        QQuickItem *eye = stopNamed(stops, QStringLiteral("显示密码"));
        QQuickItem *remember = stopNamed(stops, QStringLiteral("记住密码"));
        QVERIFY(eye && remember);

        const bool shown = controller()->property("isShowPassword").toBool();
        eye->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key(key));
        QTRY_COMPARE(controller()->property("isShowPassword").toBool(), !shown);
        QTest::keyClick(window(), Qt::Key(key));
        QTRY_COMPARE(controller()->property("isShowPassword").toBool(), shown);

        const bool remembered = controller()->property("isRememberMe").toBool();
        remember->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key(key));
        QTRY_COMPARE(controller()->property("isRememberMe").toBool(), !remembered);
    }

    // The change-password screen, reached signed out: its fields and button in reading order, the eyes
    // of both fields work from the keyboard, and Enter in the last field submits.
    void passwordScreenFromTheKeyboard()
    {
        Router *router = ui->router();
        QVERIFY(router);
        router->navigate(QStringLiteral("/updatePwd"));
        QQuickItem *screen = nullptr;
        QTRY_VERIFY((screen = itemNamed(window()->contentItem(), QStringLiteral("updatePasswordPage"))) &&
                    screen->isVisible() && screen->width() > 0);
        QTRY_VERIFY(!page || !page->isVisible());

        QList<FocusStop> stops;
        for (const FocusStop &s : walkWithTab(window())) {
            if (screen->isAncestorOf(s.item))
                stops << s;
        }
        // Each eye toggle is named after its own field, so a reader tells the two apart.
        QCOMPARE(namesOf(startingAt(stops, QStringLiteral("新密码"))),
                 (QStringList{"新密码", "显示新密码", "确认密码", "显示确认密码", "修 改 密 码"}));
        for (const FocusStop &stop : std::as_const(stops)) {
            QVERIFY2(stop.role != QAccessible::NoRole, qPrintable(stop.name));
            stop.item->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(stop.item->hasActiveFocus());
            if (stop.item->inherits("QQuickAbstractButton"))
                QVERIFY2(showsFocusRing(stop.item), qPrintable(stop.name));
        }
        QQuickItem *eye = stopNamed(stops, QStringLiteral("显示新密码"));
        QVERIFY(eye);
        QQuickItem *field = stopNamed(stops, QStringLiteral("新密码"));
        QAccessibleInterface *masked = QAccessible::queryAccessibleInterface(field);
        QVERIFY(masked && masked->state().passwordEdit);
        eye->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_VERIFY(!masked->state().passwordEdit);

        // Enter in the new password moves on to the confirmation; Enter there sends the change.
        QObject *form = screen->findChild<QObject *>(QStringLiteral("passwordController"));
        QVERIFY(form);
        QQuickItem *confirm = stopNamed(stops, QStringLiteral("确认密码"));
        field->forceActiveFocus(Qt::TabFocusReason);
        for (const char c : QByteArrayLiteral("Ab123456"))
            QTest::keyClick(window(), c);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(confirm->hasActiveFocus());
        for (const char c : QByteArrayLiteral("Ab123456"))
            QTest::keyClick(window(), c);
        QSignalSpy sending(form, SIGNAL(loadingChanged()));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!sending.isEmpty());
    }

    // A busy button takes no press, but Tab still leads past it.
    void busyButtonLetsTabPass()
    {
        QQmlEngine *engine = ui->engine();
        QQmlComponent component(engine);
        component.setData(
            QByteArrayLiteral(
                "import QtQuick\nimport Mattress.Core\nimport Mattress.Kit\n"
                "Item {\n"
                "  property int clicks: 0\n"
                "  KitButton { objectName: 'busy'; text: 'busy'; busy: true; onClicked: parent.clicks++ }\n"
                "  KitButton { objectName: 'next'; y: 60; text: 'next' }\n"
                "}\n"),
            QUrl(QStringLiteral("app://local/busyfixture.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> fixture(component.create());
        auto *item = qobject_cast<QQuickItem *>(fixture.get());
        QVERIFY(item);
        page->setVisible(false);
        item->setParentItem(window()->contentItem());
        QQuickItem *busy = itemNamed(item, QStringLiteral("busy"));
        QQuickItem *next = itemNamed(item, QStringLiteral("next"));
        busy->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(busy->hasActiveFocus());
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(window(), key);
        QCOMPARE(item->property("clicks").toInt(), 0);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY(next->hasActiveFocus());
    }
};

QTEST_MAIN(TestLoginKeyboard)
#include "tst_loginkeyboard.moc"
