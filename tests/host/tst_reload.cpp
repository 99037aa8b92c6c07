// Reloading the interface in its window: each reload replaces the whole load and returns to the same
// page, reloads asked for together coalesce into one, and what a run tells once is not told again.
#include "appcontext.h"
#include "host.h"
#include "interfacefixture.h"
#include "localstore.h"
#include "router.h"
#include "viewitems.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

class TestReload : public QObject
{
    Q_OBJECT
  private slots:

    // Two reloads one right after the other: each builds a new load and drops the one before; the
    // last one is the only one left, on the page the first was on.
    void twoReloadsInARow()
    {
        InterfaceFixture ui;
        QVERIFY(ui.start(QStringLiteral("/login")));
        QTRY_COMPARE(ui.router()->path(), QStringLiteral("/login"));
        QSignalSpy reloaded(ui.host(), &Host::reloaded);
        QPointer<AppContext> first = ui.context();
        QPointer<QQuickItem> firstRoot = ui.root();

        QVERIFY(ui.host()->reload());
        QTRY_COMPARE(reloaded.size(), 1);
        QPointer<AppContext> second = ui.context();
        QVERIFY(second != first);
        QVERIFY(ui.host()->reload());
        QTRY_COMPARE(reloaded.size(), 2);
        // The loads before are gone, whenever their deletion runs.
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(firstRoot.isNull());
        QTRY_VERIFY(second.isNull());
        QVERIFY(ui.context());
        QCOMPARE(ui.root()->parentItem(), ui.window()->contentItem());
        QTRY_COMPARE(ui.router()->path(), QStringLiteral("/login"));
        QTRY_VERIFY(itemNamed(ui.window()->contentItem(), QStringLiteral("loginPage")));
        // Exactly one root in the window.
        const auto roots = ui.window()->contentItem()->childItems();
        QCOMPARE(std::count(roots.begin(), roots.end(), ui.root()), 1);
        QVERIFY(std::none_of(roots.begin(), roots.end(), [&](QQuickItem *i) { return i == firstRoot; }));
    }

    // Several parts asking at once (an expired session seen by two requests, a sign-out) get one reload.
    void reloadsAskedTogetherCoalesce()
    {
        InterfaceFixture ui;
        QVERIFY(ui.start(QStringLiteral("/login")));
        QSignalSpy reloaded(ui.host(), &Host::reloaded);
        QPointer<AppContext> before = ui.context();
        emit ui.context()->reloadRequested();
        emit ui.context()->reloadRequested();
        ui.host()->requestReload();
        QCOMPARE(reloaded.size(), 0); // never inside the caller's own stack
        QTRY_COMPARE(reloaded.size(), 1);
        QTRY_VERIFY(before.isNull());
        // Whatever was queued has run by now: no second reload follows.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(reloaded.size(), 1);
        // The new load asks for its own reload again and gets it.
        emit ui.context()->reloadRequested();
        QTRY_COMPARE(reloaded.size(), 2);
    }

    // The operator hears of an unreadable store once per run, not again with every reload of the
    // interface. A folder where the file should be cannot be read by anybody, root included.
    void unreadableStoreIsToldOncePerRun()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath(QStringLiteral("blocked.json"));
        QVERIFY(QDir().mkpath(blocked));
        InterfaceFixture ui;
        ui.setLocalFile(blocked);
        QVERIFY(ui.local()->unreadable());
        QVERIFY(ui.start());
        auto shown = [&ui] {
            QStringList texts;
            const auto *list = ui.root()->findChild<QQuickItem *>(QStringLiteral("toastList"));
            if (!list)
                return texts;
            for (const QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems()) {
                const QString message = item->property("message").toString();
                if (!message.isEmpty())
                    texts << message;
            }
            return texts;
        };
        QTRY_COMPARE(shown(), QStringList{LocalStore::unreadableNoticeText()});
        QPointer<AppContext> before = ui.context();
        QSignalSpy reloaded(ui.host(), &Host::reloaded);
        emit ui.context()->reloadRequested();
        QTRY_COMPARE(reloaded.size(), 1);
        QTRY_VERIFY(before.isNull());
        // The notice would have been raised while the new load started, before its toast list showed.
        QTRY_VERIFY(ui.root()->findChild<QQuickItem *>(QStringLiteral("toastList")));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown(), QStringList());
        QVERIFY(QFileInfo(blocked).isDir());
    }
};

QTEST_MAIN(TestReload)
#include "tst_reload.moc"
