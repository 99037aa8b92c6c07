// One cold start per process. "client" runs the client's own start path (start-up thread, stores,
// host, interface load); "baseline" opens a bare Qt Quick window with one rectangle. Both print the
// CLOCK_MONOTONIC time of their first swapped frame and exit, so a driver can measure from spawn.
// "baseline hold WxH" keeps the bare window open at that size instead, so bench/measure-all can
// sample the floor of CPU and memory that any Qt Quick window costs on this machine.
#include "credentialstore.h"
#include "host.h"
#include "localstore.h"
#include "renderbackend.h"
#include "resourcetable.h"
#include "sessionstore.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <ctime>

namespace {
void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("first-frame %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::SingleShotConnection);
}
} // namespace

int main(int argc, char *argv[])
{
    const bool baseline = argc > 1 && qstrcmp(argv[1], "baseline") == 0;
    if (baseline) {
        const bool hold = argc > 3 && qstrcmp(argv[2], "hold") == 0;
        QApplication app(argc, argv);
        // Both sides draw with the renderer the client would choose on this machine.
        RenderBackend::applyAtStart();
        QQuickWindow window;
        QSize size(800, 600);
        if (hold) {
            const QList<QByteArray> wh = QByteArray(argv[3]).split('x');
            if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
                size = QSize(wh[0].toInt(), wh[1].toInt());
        }
        window.resize(size);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nRectangle { color: \"#409eff\" }", QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create());
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(size));
        if (!hold)
            reportFirstFrame(&window);
        window.show();
        return app.exec();
    }

    const ResourceTable *table = nullptr;
    QThread *worker = QThread::create([&table] { table = &ResourceTable::builtIn(); });
    worker->setStackSize(8u * 1024u * 1024u);
    worker->start();
    worker->wait();
    delete worker;

    QApplication app(argc, argv);
    RenderBackend::applyAtStart();
    QTemporaryDir dir;
    CredentialStore credentials;
    credentials.startLoad();
    LocalStore local(dir.filePath(QStringLiteral("local.json")), &credentials);
    SessionStore session;
    Host host(*table, {&local, &session, &credentials});
    if (!host.start())
        return 1;
    // The client's first frame counts once the page outlet shows a loaded page: a frame of an empty
    // window would flatter it.
    bool reported = false;
    QObject::connect(host.window(), &QQuickWindow::frameSwapped, host.window(), [&host, &reported] {
        QQuickItem *outlet = nullptr;
        for (QQuickItem *top : host.window()->contentItem()->childItems()) {
            if ((outlet = top->findChild<QQuickItem *>(QStringLiteral("pageOutlet"))))
                break;
        }
        if (reported || !outlet || !outlet->property("item").value<QQuickItem *>())
            return;
        reported = true;
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("first-frame %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
