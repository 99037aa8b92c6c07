#include "controllerfixture.h"

#include "appcontext.h"
#include "localstore.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"

ControllerFixture::ControllerFixture()
    : m_local(std::make_unique<LocalStore>(m_dir.filePath(QStringLiteral("local.json")))),
      m_session(std::make_unique<SessionStore>())
{
    m_session->setToken(QStringLiteral("t"));
    m_context = std::make_unique<AppContext>(m_local.get(), m_session.get(), nullptr);
    m_context->stores()->systemInfo()->setBaseApiUrl(peer.base());
}

ControllerFixture::~ControllerFixture() = default;

Notifier *ControllerFixture::notifier() const
{
    return m_context->notifier();
}

ServiceClient *ControllerFixture::client() const
{
    return m_context->client();
}
