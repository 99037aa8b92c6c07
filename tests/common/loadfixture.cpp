/*
 * Builds the client's core on a temporary local store, without a window, and gives tests access to
 * its parts. The session is either the fixture's own or one lent by the caller. signInAt()
 * prepares that session before it navigates and then waits for the router.
 */
#include "loadfixture.h"

#include "appcontext.h"
#include "loadbuilder.h"
#include "localstore.h"
#include "router.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// A lent session is not owned here and must outlive the fixture; it lets several loads share one
// sign-in. Without one, the fixture creates its own.
LoadFixture::LoadFixture(const QString &base, SessionStore *session)
    : m_local(std::make_unique<LocalStore>(m_dir.filePath(QStringLiteral("local.json")))),
      m_ownSession(session ? nullptr : std::make_unique<SessionStore>()),
      m_session(session ? session : m_ownSession.get()),
      m_context(LoadBuilder::build({m_local.get(), m_session}))
{
    // An empty base leaves the address the load came up with.
    if (!base.isEmpty())
        m_context->stores()->systemInfo()->setBaseApiUrl(base);
}

LoadFixture::~LoadFixture() = default;

StoreContainer *LoadFixture::stores() const
{
    return m_context->stores();
}

Notifier *LoadFixture::notifier() const
{
    return m_context->notifier();
}

ServiceClient *LoadFixture::client() const
{
    return m_context->client();
}

Router *LoadFixture::router() const
{
    return m_context->router();
}

AccountService *LoadFixture::account() const
{
    return m_context->account();
}

LoadingScreen *LoadFixture::loading() const
{
    return m_context->loading();
}

ThemeConfigStore *LoadFixture::theme() const
{
    return m_context->stores()->themeConfig();
}

QJsonObject LoadFixture::savedAppearance() const
{
    // Raw access takes the full key, so the store's prefix is added by hand. A missing entry or
    // text that is not a JSON object gives an empty object.
    const auto text = m_local->rawGet(QLatin1String(LocalStore::Prefix) + QLatin1String("themeConfig"));
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}

bool LoadFixture::signInAt(const QString &path)
{
    // Token and user record go in before navigating, so the router meets a signed-in session.
    m_session->setToken(QStringLiteral("tok"));
    m_session->set(QStringLiteral("userInfo"), QJsonObject{{"userId", 1},
                                                           {"username", "值班员"},
                                                           {"photo", ""},
                                                           {"time", 1.0},
                                                           {"roles", QJsonArray{"ROLE_ADMIN"}},
                                                           {"permissions", QJsonArray()}});
    Router *r = router();
    r->navigate(path);
    // Both conditions are needed: the first load finished and the path exactly as asked. A
    // redirect elsewhere therefore ends in a timeout and false.
    if (!QTest::qWaitFor([r, &path] { return r->initialLoadDone() && r->path() == path; })) {
        qWarning("the router did not reach %s", qPrintable(path));
        return false;
    }
    // What the navigation queued (its followers' deferred steps) has run.
    QCoreApplication::sendPostedEvents();
    return true;
}
