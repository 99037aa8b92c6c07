#include "pagecache.h"

#include <QPointer>
#include <QtTest>

/// One page instance as the page host makes it.
static QObject *page(const QString &label)
{
    auto *o = new QObject;
    o->setObjectName(label);
    return o;
}

class TestPageCache : public QObject
{
    Q_OBJECT
  private slots:
    // Pages named in the list survive being left and come back as the same instance; others are
    // made anew every time.
    void keepsOnlyNamedPages()
    {
        PageCache cache;
        cache.setNames({"home", "systemDevice"});
        QPointer<QObject> home = page("home");
        cache.enter("/home", "home", home);
        QPointer<QObject> other = page("other");
        QVERIFY(!cache.leave(home));
        cache.enter("/other", "other", other);
        QVERIFY(cache.leave(other));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(other.isNull());
        QVERIFY(!home.isNull());
        QCOMPARE(cache.cached("/home"), home.data());
        QCOMPARE(cache.cached("/other"), nullptr);
    }

    // The key is the full path: a change of the query alone is another instance.
    void keyedByFullPath()
    {
        PageCache cache;
        cache.setNames({"home"});
        QObject *a = page("a");
        cache.enter("/home", "home", a);
        cache.leave(a);
        QCOMPARE(cache.cached("/home?tab=2"), nullptr);
        QObject *b = page("b");
        cache.enter("/home?tab=2", "home", b);
        QCOMPARE(cache.cached("/home"), a);
        QCOMPARE(cache.cached("/home?tab=2"), b);
    }

    // The refresh sequence of the page host: the current name leaves the list, the page is left,
    // the list comes back; the next visit makes a new instance.
    void refreshRecreatesTheCurrentPage()
    {
        PageCache cache;
        const QStringList names{"home", "systemDevice"};
        cache.setNames(names);
        QPointer<QObject> first = page("first");
        cache.enter("/home", "home", first);
        QPointer<QObject> device = page("device");
        cache.leave(first);
        cache.enter("/system/device", "systemDevice", device);
        cache.leave(device);
        cache.enter("/home", "home", cache.cached("/home"));
        QCOMPARE(cache.current(), first.data());

        cache.setNames({"systemDevice"});
        QCOMPARE(cache.current(), first.data()); // the current one is not destroyed under the host
        QVERIFY(cache.leave(first));
        cache.setNames(names);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QCOMPARE(cache.cached("/home"), nullptr);
        QCOMPARE(cache.cached("/system/device"), device.data()); // others stay kept
    }

    // Narrowing the list destroys kept pages whose name left it.
    void narrowingTheListDestroysKeptPages()
    {
        PageCache cache;
        cache.setNames({"home", "systemDevice"});
        QPointer<QObject> home = page("home");
        QPointer<QObject> device = page("device");
        cache.enter("/home", "home", home);
        cache.leave(home);
        cache.enter("/system/device", "systemDevice", device);
        cache.setNames({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(home.isNull());
        QVERIFY(!device.isNull());
        QVERIFY(cache.keys().isEmpty());
        QVERIFY(cache.leave(device));
    }
};

QTEST_GUILESS_MAIN(TestPageCache)
#include "tst_pagecache.moc"
