#include "host.h"

#include "resourcetable.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>

Host::Host(const ResourceTable &table, const Interface::Storages &storages, QObject *parent)
    : QObject(parent), m_table(table), m_storages(storages)
{
}

Host::~Host()
{
    delete m_interface;
}

bool Host::start(const QString &location)
{
    m_firstLocation = location;
    m_window = std::make_unique<QQuickWindow>();
    m_window->setTitle(Identity::ProductName);
    m_window->resize(800, 600);
    m_window->setColor(Qt::white);
    QIcon icon;
    for (const char *name : {"app-icon", "favicon"}) {
        const QString key = m_table.assets().value(QString::fromLatin1(name));
        if (const auto bytes = key.isEmpty() ? std::nullopt : m_table.entry(key)) {
            // Read with the format the key names and no guessing: guessing, or a format no plugin
            // claims by name, makes Qt load every image plugin to ask it (tens of milliseconds before
            // the first frame). A picture stored under the wrong extension is still read by guessing.
            QBuffer buffer;
            buffer.setData(*bytes);
            QImageReader reader(&buffer, QFileInfo(key).suffix().toLower().toLatin1());
            reader.setAutoDetectImageFormat(false);
            QImage image = reader.read();
            if (image.isNull())
                image = QImage::fromData(*bytes);
            const QPixmap pixmap = QPixmap::fromImage(std::move(image));
            if (!pixmap.isNull())
                icon.addPixmap(pixmap);
        }
    }
    if (!icon.isNull())
        m_window->setIcon(icon);
    // Page titles never reach the caption: it is fixed for the whole run.
    connect(m_window.get(), &QWindow::windowTitleChanged, m_window.get(),
            [w = m_window.get()](const QString &t) {
                if (t != Identity::ProductName)
                    w->setTitle(Identity::ProductName);
            });
    // The window shows once the first load is complete, which may be after this returns (see
    // interfaceLoaded()).
    return loadInterface();
}

void Host::interfaceLoaded(Interface *load, bool ok)
{
    if (load != m_interface)
        return;
    if (!m_started) {
        m_started = true;
        if (ok) {
            m_window->show();
            m_window->requestActivate();
            startupPhase("window shown");
            if (lcStartup().isDebugEnabled()) {
                connect(
                    m_window.get(), &QQuickWindow::frameSwapped, this, [] { startupPhase("first frame"); },
                    static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
            }
        }
        emit started(ok);
    }
    emit reloaded();
}

bool Host::loadInterface()
{
    // The old load leaves the window first: its views (timers, live channel, speech) are destroyed
    // and its requests end, so nothing of it runs next to the new one. The new load is then built,
    // which runs no event loop, and swapped in; what is left of the old one (engine, context, stores)
    // is deleted on a later turn, after whoever asked for the reload has returned. A load still
    // waiting for the remembered sign-in is replaced the same way: it never goes on, and the new one
    // waits for the same read.
    m_loading = true;
    Interface *previous = m_interface;
    const QString location = previous ? previous->location() : m_firstLocation;
    if (previous)
        previous->retire();
    auto *next = new Interface(m_window.get(), m_table, m_storages);
    connect(next, &Interface::reloadRequested, this, &Host::requestReload);
    connect(next, &Interface::loaded, this, [this, next](bool ok) { interfaceLoaded(next, ok); });
    m_interface = next;
    const bool ok = next->load(location);
    if (previous)
        previous->deleteLater();
    m_loading = false;
    return ok;
}

bool Host::reload()
{
    // A load runs no event loop and nothing it builds calls back in here, so this only guards a
    // future caller: the reload then follows the load instead of tearing it down half-built.
    if (m_loading || (m_interface && m_interface->isBuilding())) {
        requestReload();
        return true;
    }
    return loadInterface();
}

void Host::requestReload()
{
    // Several parts may ask at once (an expired session seen by two requests): one reload serves all.
    if (m_reloadQueued)
        return;
    m_reloadQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_reloadQueued = false;
            reload();
        },
        Qt::QueuedConnection);
}
