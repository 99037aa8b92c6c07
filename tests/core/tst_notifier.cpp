// Messages said before the host that draws them exists: held in order, sent once a host listens
// and asks, kept back for a host that does not listen yet, and never shown once answered.
#include "notifier.h"

#include <QSignalSpy>
#include <QTest>

class TestNotifier : public QObject
{
    Q_OBJECT
  private slots:
    void messagesWaitForTheirHost();
    void aBoxAnsweredBeforeItIsShownStaysAway();
    void newMessagesKeepTheirPlaceBehindHeldOnes();
};

void TestNotifier::messagesWaitForTheirHost()
{
    QObject owner;
    Notifier notifier(&owner);
    bool answered = false;
    notifier.warning(QStringLiteral("服务器无响应"));
    const int box =
        notifier.alert(QStringLiteral("提示"), QStringLiteral("登录已过期"), [&](bool) { answered = true; });
    notifier.notify(Notifier::Info, QStringLiteral("标题"), QStringLiteral("正文"), 4500);
    QCOMPARE(notifier.heldCount(), 3);

    // The toast host comes first: it gets its toast; the box and the notification wait.
    QSignalSpy toasts(&notifier, &Notifier::toastRequested);
    notifier.showHeld();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Warning);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("服务器无响应"));
    QCOMPARE(notifier.heldCount(), 2);

    QSignalSpy alerts(&notifier, &Notifier::alertRequested);
    QSignalSpy notes(&notifier, &Notifier::notificationRequested);
    notifier.showHeld();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first().at(0).toInt(), box);
    QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("登录已过期"));
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().at(3).toInt(), 4500);
    QCOMPARE(notifier.heldCount(), 0);

    // The box still answers whoever asked.
    QVERIFY(notifier.isPending(box));
    notifier.resolve(box, true);
    QVERIFY(answered);

    // With its host listening, a message goes out at once.
    notifier.error(QStringLiteral("保存失败"));
    QCOMPARE(toasts.size(), 2);
    QCOMPARE(notifier.heldCount(), 0);
}

void TestNotifier::aBoxAnsweredBeforeItIsShownStaysAway()
{
    QObject owner;
    Notifier notifier(&owner);
    const int box = notifier.confirm(QStringLiteral("提示"), QStringLiteral("确定退出？"), {}, {});
    notifier.resolve(box, false);
    QSignalSpy confirms(&notifier, &Notifier::confirmRequested);
    notifier.showHeld();
    QCOMPARE(confirms.size(), 0);
    QCOMPARE(notifier.heldCount(), 0);
}

void TestNotifier::newMessagesKeepTheirPlaceBehindHeldOnes()
{
    QObject owner;
    Notifier notifier(&owner);
    notifier.info(QStringLiteral("一"));
    // A listener appears, but the held toast has not been sent yet: the next one queues behind it.
    QSignalSpy toasts(&notifier, &Notifier::toastRequested);
    notifier.info(QStringLiteral("二"));
    QCOMPARE(toasts.size(), 0);
    notifier.showHeld();
    QCOMPARE(toasts.size(), 2);
    QCOMPARE(toasts.at(0).at(1).toString(), QStringLiteral("一"));
    QCOMPARE(toasts.at(1).at(1).toString(), QStringLiteral("二"));
}

QTEST_GUILESS_MAIN(TestNotifier)
#include "tst_notifier.moc"
