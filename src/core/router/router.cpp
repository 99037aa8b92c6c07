/*
 * Wires the router to its session, stores and progress state, and answers what the views read from
 * it. The component getters pick levels out of the current matched chain, which runs from the
 * outermost record to the deepest. The window title is worked out again from the current route and
 * the theme configuration, and is announced only when its text differs.
 */
#include "router.h"

#include "accountservice.h"
#include "loadingscreen.h"
#include "navigationprogress.h"
#include "routerpaths.h"
#include "routetable.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"

Q_LOGGING_CATEGORY(lcNav, "mattress.nav", QtInfoMsg)

namespace {

const QString DefaultGlobalTitle = QStringLiteral("后台管理系统");

} // namespace

Router::Router(SessionStore *session, StoreContainer *stores, AccountService *account, LoadingScreen *loading,
               QObject *parent)
    : QObject(parent), m_session(session), m_stores(stores), m_account(account), m_loading(loading),
      m_progress(new NavigationProgress(this)), m_staticRoutes(RouteTable::staticRoutes())
{
    // Only the static records exist at this point; the workspace tree joins the matchers through
    // registerWorkspaceRoute().
    rebuildMatchers();
    connect(m_progress, &NavigationProgress::changed, this, &Router::progressChanged);
    connect(m_stores->themeConfig(), &ThemeConfigStore::themeConfigChanged, this,
            &Router::updateDocumentTitle);
    connect(m_session, &SessionStore::cleared, this, [this] { setInitialLoadDone(false); });
    updateDocumentTitle();
}

Router::~Router() = default;

QString Router::component() const
{
    return m_current.matched.isEmpty() ? QString() : m_current.matched.first().component;
}

QString Router::childComponent() const
{
    // Needs a second level in the chain; a page that stands alone gives empty text here, while
    // pageComponent() still names it.
    return m_current.matched.size() > 1 ? m_current.matched.at(1).component : QString();
}

QString Router::pageComponent() const
{
    return m_current.matched.isEmpty() ? QString() : m_current.matched.last().component;
}

QStringList Router::matchedComponents() const
{
    QStringList out;
    for (const RouteRecord &record : m_current.matched)
        out << record.component;
    return out;
}

double Router::progress() const
{
    return m_progress->value();
}

bool Router::progressVisible() const
{
    return m_progress->isVisible();
}

QVariantList Router::routes() const
{
    QVariantList out = toVariantList(m_staticRoutes);
    if (m_workspaceRoute)
        out << m_workspaceRoute->toVariantMap();
    return out;
}

QString Router::setTagsViewNameI18n(const QVariantMap &route) const
{
    return tagsViewTitle(route);
}

bool Router::hasToken() const
{
    // An absent token and an empty one both count as not signed in.
    const auto token = m_session->token();
    return token && !token->isEmpty();
}

void Router::setInitialLoadDone(bool done)
{
    if (m_initialLoadDone == done)
        return;
    m_initialLoadDone = done;
    emit initialLoadDoneChanged();
}

void Router::updateDocumentTitle()
{
    QString globalTitle =
        m_stores->themeConfig()->themeConfig().value(QStringLiteral("globalTitle")).toString();
    if (globalTitle.isEmpty())
        globalTitle = DefaultGlobalTitle;
    QString pageTitle;
    if (m_hasCurrent) {
        // The sign-in page shows its meta title as it stands; other pages go through
        // tagsViewTitle(), as tags do.
        pageTitle = m_current.path == RouterPaths::Login
                        ? m_current.meta().value(QStringLiteral("title")).toString()
                        : tagsViewTitle(m_current.toVariantMap());
    }
    // A page titled "A" under the global title "B" gives "A - B"; without a page title only "B"
    // remains.
    const QString title = pageTitle.isEmpty() ? globalTitle : pageTitle + QStringLiteral(" - ") + globalTitle;
    if (title == m_documentTitle)
        return;
    m_documentTitle = title;
    emit documentTitleChanged();
}
