/*
 * Runs the real interface in a window for tests, on stores that belong to the fixture and not to
 * the host. Preparation calls write to the stores or the storages record, load() builds a host
 * from them, and start() also waits for the window. stop() drops just the host, so a later start
 * finds the same stores again. The accessors walk from host to interface to context and give null
 * while there is no host.
 */
#include "interfacefixture.h"

#include "appcontext.h"
#include "host.h"
#include "hoststart.h"
#include "loadingscreen.h"
#include "localstore.h"
#include "resourcetable.h"
#include "router.h"
#include "sessionstore.h"
#include "viewitems.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

InterfaceFixture::InterfaceFixture()
    : m_local(std::make_unique<LocalStore>(m_dir.filePath(QStringLiteral("local.json")))),
      m_session(std::make_unique<SessionStore>())
{
    // The storages record holds plain pointers; the fixture keeps ownership of both stores.
    m_storages.local = m_local.get();
    m_storages.session = m_session.get();
}

InterfaceFixture::~InterfaceFixture()
{
    // The host goes first, while the stores it was given still exist, whatever order the members
    // are declared in.
    stop();
}

void InterfaceFixture::setLocalFile(const QString &path)
{
    // The assignment destroys the previous store, so the pointer in the storages record must be
    // renewed right after it. Call this before a host is built, since a running one was given the
    // old store.
    m_local = std::make_unique<LocalStore>(path);
    m_storages.local = m_local.get();
}

void InterfaceFixture::signIn(const QStringList &roles)
{
    m_session->setToken(QStringLiteral("tok"));
    // The roles come from the caller while the permissions stay empty, so a test can vary access
    // by role alone.
    m_session->set(QStringLiteral("userInfo"), QJsonObject{{"userId", 1},
                                                           {"username", "值班员"},
                                                           {"photo", ""},
                                                           {"time", 1},
                                                           {"roles", QJsonArray::fromStringList(roles)},
                                                           {"permissions", QJsonArray{}}});
}

void InterfaceFixture::setToken(const QString &token)
{
    m_session->setToken(token);
}

void InterfaceFixture::setServer(const QString &apiBase, const QString &wsBase)
{
    // The record is built afresh on each call, so leaving out the live address writes a record
    // without "baseWsUrl" instead of keeping an earlier one.
    QJsonObject record{{"baseApiUrl", apiBase}};
    if (!wsBase.isEmpty())
        record.insert(QStringLiteral("baseWsUrl"), wsBase);
    m_local->rawSet(QStringLiteral("useSystemInfoStore"),
                    QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
}

bool InterfaceFixture::load(const QString &location)
{
    // The new host is constructed before the assignment destroys an old one; call stop() first
    // when the two must not overlap.
    m_host = std::make_unique<Host>(ResourceTable::builtIn(), m_storages);
    return startHost(*m_host, location);
}

bool InterfaceFixture::start(const QString &location, const QSize &size)
{
    if (!load(location))
        return false;
    // A default QSize is -1 by -1 and therefore invalid, which leaves the window at its own size.
    if (size.isValid())
        m_host->window()->resize(size);
    return QTest::qWaitForWindowExposed(m_host->window());
}

void InterfaceFixture::stop()
{
    m_host.reset();
}

QQuickWindow *InterfaceFixture::window() const
{
    return m_host ? m_host->window() : nullptr;
}

Interface *InterfaceFixture::interface() const
{
    return m_host ? m_host->interface() : nullptr;
}

AppContext *InterfaceFixture::context() const
{
    return interface() ? interface()->context() : nullptr;
}

QQmlEngine *InterfaceFixture::engine() const
{
    return interface() ? interface()->engine() : nullptr;
}

QQuickItem *InterfaceFixture::root() const
{
    return interface() ? interface()->root() : nullptr;
}

Router *InterfaceFixture::router() const
{
    return context() ? context()->router() : nullptr;
}

LoadingScreen *InterfaceFixture::loading() const
{
    return context() ? context()->loading() : nullptr;
}

ServiceClient *InterfaceFixture::client() const
{
    return context() ? context()->client() : nullptr;
}

QQuickItem *InterfaceFixture::item(const QString &name) const
{
    // Searching from the content item and not from root() also covers items placed outside the
    // page tree.
    return window() ? itemNamed(window()->contentItem(), name) : nullptr;
}
