/*
 * Opens the real interface signed out and works its login page with clicks and key presses, then
 * checks what the operator sees and what reaches the service. A ServicePeer stands in for the
 * server and records requests, while InterfaceFixture runs the interface against it. For every
 * test, init() builds both afresh and waits until the page is laid out, because clicks are aimed
 * at coordinates. Items are found by object name or button text, and the controller's state is
 * read through its properties.
 */
#include "../common/viewitems.h"
#include "appcontext.h"
#include "interface.h"
#include "interfacefixture.h"
#include "resourcetable.h"
#include "router.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "storecontainer.h"
#include "systeminfostore.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace {

/// The validation messages an operator can see below @p under.
QStringList shownMessages(QQuickItem *under)
{
    QStringList out;
    // Messages that are not showing can still be in the item tree, so visibility decides.
    // isVisible() is also false when a parent is hidden.
    for (QQuickItem *item : itemsNamed(under, QStringLiteral("validationMessage"))) {
        if (item->isVisible())
            out << item->property("text").toString();
    }
    return out;
}

// Searches depth first and returns the first button whose text matches exactly, or null. The
// starting item itself is not considered.
QQuickItem *buttonWithText(QQuickItem *under, const QString &text)
{
    const auto children = under->childItems();
    for (QQuickItem *child : children) {
        if (child->inherits("QQuickAbstractButton") && child->property("text").toString() == text)
            return child;
        if (QQuickItem *found = buttonWithText(child, text))
            return found;
    }
    return nullptr;
}

// Gives the point in scene coordinates, which is what mouseClick() on the window expects: an
// unscaled 100 by 40 item at (10, 20) gives (60, 40). The item must be laid out already, or its
// size of zero yields its corner.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

/// The interface's own login page, signed out, driven with the mouse and keyboard.
class TestLoginPage : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<ServicePeer> peer;
    std::unique_ptr<InterfaceFixture> ui;
    // Belongs to the interface's item tree, not to the test; it is valid from init() until
    // cleanup() drops the interface.
    QQuickItem *page = nullptr;

    QQuickWindow *window() const { return ui->window(); }
    QQuickItem *field(const QString &name) const { return itemNamed(page, name); }
    // The inner text item has the same name in both fields, so the search has to start from the
    // field. Null when the field or its input is not found.
    QQuickItem *input(const QString &fieldName) const
    {
        QQuickItem *f = field(fieldName);
        return f ? itemNamed(f, QStringLiteral("input")) : nullptr;
    }

  private slots:
    // Runs once before all tests. If it fails, QtTest skips the rest, so a missing page is
    // reported by name instead of as a timeout in each test.
    void initTestCase()
    {
        const ResourceTable &table = ResourceTable::builtIn();
        QVERIFY2(table.assets().contains(QStringLiteral("LoginPage.qml")), "LoginPage.qml is not packed");
    }

    void init()
    {
        peer = std::make_unique<ServicePeer>();
        QVERIFY(peer->isListening());
        ui = std::make_unique<InterfaceFixture>();
        // Signed out, the interface opens on its own login page, pointed at the peer.
        ui->setServer(peer->base());
        QVERIFY(ui->start());
        // Repeats the lookup until the page exists and leaves the result in page; the assignment
        // inside the condition is intended.
        QTRY_VERIFY((page = itemNamed(window()->contentItem(), QStringLiteral("loginPage"))));
        QVERIFY(field(QStringLiteral("usernameField")));
        QVERIFY(field(QStringLiteral("passwordField")));
        QVERIFY(field(QStringLiteral("submitButton")));
        QCOMPARE(ui->router()->path(), QStringLiteral("/login"));
        // Laid out before anything is clicked.
        QTRY_VERIFY(page->isVisible() && page->width() > 0);
        // Positions used for clicking are dependable only once a frame has been drawn with the
        // final layout.
        QVERIFY(waitForFrame(window()));
    }

    void cleanup()
    {
        // The interface is taken down before the peer it talks to, so the server outlives its
        // client.
        page = nullptr;
        ui.reset();
        peer.reset();
    }

    void emptyPasswordShowsItsMessageOnceUnderTheField()
    {
        input(QStringLiteral("usernameField"))->setProperty("text", QStringLiteral("admin"));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(field(QStringLiteral("submitButton"))));

        // Comparing the whole list proves that the message appears once on the page and that no
        // other message is showing.
        QTRY_COMPARE(shownMessages(page), QStringList{QStringLiteral("请输入密码")});
        QQuickItem *passwordField = field(QStringLiteral("passwordField"));
        QCOMPARE(shownMessages(passwordField), QStringList{QStringLiteral("请输入密码")});
        // The empty field asks in the words of its message.
        QCOMPARE(passwordField->property("placeholderText").toString(), QStringLiteral("请输入密码"));
        QCOMPARE(shownMessages(field(QStringLiteral("usernameField"))), QStringList());
        // Under the field, not over it.
        QQuickItem *message = itemNamed(passwordField, QStringLiteral("validationMessage"));
        // The message's top edge is measured in the field's own coordinates: under a field 40
        // high, 42 passes and 10 would lie over the input.
        QVERIFY(message->mapToItem(passwordField, QPointF(0, 0)).y() >= passwordField->height());
        // Refused before anything was sent.
        QCOMPARE(ui->client()->inFlight(), 0);
        QVERIFY(peer->requests.isEmpty());
    }

    void leavingAnEmptyFieldShowsItsMessage()
    {
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(input(QStringLiteral("usernameField"))));
        // The field must really hold the focus first, or the next click would not count as leaving
        // it.
        QTRY_VERIFY(input(QStringLiteral("usernameField"))->hasActiveFocus());
        // Entering an empty field shows nothing yet; the message comes when the focus moves on.
        QCOMPARE(shownMessages(page), QStringList());
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(input(QStringLiteral("passwordField"))));
        QTRY_COMPARE(shownMessages(page), QStringList{QStringLiteral("请输入用户名")});
        QCOMPARE(shownMessages(field(QStringLiteral("usernameField"))),
                 QStringList{QStringLiteral("请输入用户名")});
        QCOMPARE(field(QStringLiteral("usernameField"))->property("placeholderText").toString(),
                 QStringLiteral("请输入用户名"));
    }

    // The gear opens the dialog; what is typed there is the form's address at once, and "取消" keeps it.
    void cancellingTheServerDialogKeepsTheEditedAddress()
    {
        QObject *controller = page->findChild<QObject *>(QStringLiteral("loginController"));
        QVERIFY(controller);
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          centreOf(itemNamed(page, QStringLiteral("serverSettings"))));
        QTRY_VERIFY(controller->property("dialogVisible").toBool());
        // The dialog is looked up from the window's root item, not from the page.
        QQuickItem *overlay = window()->contentItem();
        QTRY_VERIFY(itemNamed(overlay, QStringLiteral("serverAddressField")));
        QQuickItem *address =
            itemNamed(itemNamed(overlay, QStringLiteral("serverAddressField")), QStringLiteral("input"));
        QCOMPARE(address->property("text").toString(), peer->base());
        address->setProperty("text", QStringLiteral("https://10.1.2.3:8443/care"));
        // Compared without waiting, because the edit has to reach the controller at once and not
        // when the dialog is confirmed.
        QCOMPARE(controller->property("baseUrl").toString(), QStringLiteral("https://10.1.2.3:8443/care"));

        QQuickItem *cancel = buttonWithText(overlay, QStringLiteral("取消"));
        QVERIFY(cancel);
        // The dialog may still be opening, and a click needs the button's final size and place.
        QTRY_VERIFY(cancel->isVisible() && cancel->width() > 0);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(cancel));
        QTRY_VERIFY(!controller->property("dialogVisible").toBool());
        QCOMPARE(controller->property("baseUrl").toString(), QStringLiteral("https://10.1.2.3:8443/care"));
        // Nothing is stored until the operator signs in.
        QCOMPARE(ui->context()->stores()->systemInfo()->baseApiUrl(), peer->base());
    }

    void enterInThePasswordFieldSignsIn()
    {
        input(QStringLiteral("usernameField"))->setProperty("text", QStringLiteral("admin"));
        // Key presses go to whichever item has the focus, so the password field is clicked first
        // and the focus awaited.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(input(QStringLiteral("passwordField"))));
        QTRY_VERIFY(input(QStringLiteral("passwordField"))->hasActiveFocus());
        for (const char c : QByteArrayLiteral("pw-1"))
            QTest::keyClick(window(), c);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!peer->requests.isEmpty());
        QCOMPARE(peer->requests.first().path, QStringLiteral("/login"));
        const auto parts = peer->requests.first().multipartParts();
        QCOMPARE(parts.size(), 3);
        // The parts go out as baseUrl, username, password, so index 2 is the password just typed.
        QCOMPARE(parts.at(2).second, QByteArray("pw-1"));
        QCOMPARE(shownMessages(page), QStringList());
    }
};

// A real window is shown and clicked, so this needs the full GUI application.
QTEST_MAIN(TestLoginPage)
#include "tst_loginpage.moc"
