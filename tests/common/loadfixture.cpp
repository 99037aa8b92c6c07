#include "loadfixture.h"

#include "appcontext.h"
#include "loadbuilder.h"
#include "localstore.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"

#include <QJsonDocument>

LoadFixture::LoadFixture(const QString &base, SessionStore *session)
    : m_local(std::make_unique<LocalStore>(m_dir.filePath(QStringLiteral("local.json")))),
      m_ownSession(session ? nullptr : std::make_unique<SessionStore>()),
      m_session(session ? session : m_ownSession.get()),
      m_context(LoadBuilder::build({m_local.get(), m_session}))
{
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
    const auto text = m_local->rawGet(QLatin1String(LocalStore::Prefix) + QLatin1String("themeConfig"));
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}
