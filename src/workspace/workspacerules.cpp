/*
 * Offers the frame and menu rules through one object per engine. Most methods hand their arguments
 * straight to FrameRules, MenuRules or a similar helper and touch no state, so the result rests on
 * what the caller passes in. The others act on the load's context: frameResized() updates stores
 * and tells the bus, handleOpenLink() navigates or opens an address, and styleText() and
 * saveAppearance() turn the palette into stored text. Each of these checks the context first and
 * does nothing without one.
 */
#include "workspacerules.h"

#include "appcontext.h"
#include "framerules.h"
#include "menurules.h"
#include "notifier.h"
#include "palette.h"
#include "router.h"
#include "storecontainer.h"
#include "viewdirectives.h"
#include "workspacebus.h"
#include "workspacetexts.h"

#include <QDesktopServices>
#include <QJSEngine>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcWorkspace, "mattress.workspace")

WorkspaceRules::WorkspaceRules(AppContext *context, QObject *parent)
    : QObject(parent), m_context(context),
      m_opener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

WorkspaceRules *WorkspaceRules::create(QQmlEngine *, QJSEngine *engine)
{
    // One per engine, over the load that owns it; the engine deletes it before the load goes.
    return new WorkspaceRules(AppContext::of(engine));
}

QString WorkspaceRules::normalizeLayout(const QString &name)
{
    return FrameRules::normalizeLayout(name);
}

QVariantMap WorkspaceRules::frameResized(int clientWidth)
{
    // Without a context the map is empty and nothing is published, so a caller must not count on
    // its keys being there.
    if (!m_context)
        return {};
    StoreContainer *stores = m_context->stores();
    LocalStore *local = stores->local();
    const QString key = QStringLiteral("oldLayout");
    const auto saved = local ? local->get(key) : std::nullopt;
    // A missing entry, a missing local store and a saved value that is not text all count as no
    // old layout.
    const QString oldLayout = saved && saved->isString() ? saved->toString() : QString();
    const FrameRules::Resize r = FrameRules::resize(clientWidth, oldLayout, stores->themeConfig()->layout());
    // An empty answer means there is nothing to remember, so the entry already saved stays as it
    // is.
    if (!r.storeOldLayout.isEmpty() && local)
        local->set(key, QJsonValue(r.storeOldLayout));
    // The flag is only ever switched off here, and before the publish, so a subscriber that reads
    // the theme store finds it already updated.
    if (r.collapseOff)
        stores->themeConfig()->setIsCollapse(false);
    const QVariantMap payload{{QStringLiteral("layout"), r.layout},
                              {QStringLiteral("clientWidth"), r.clientWidth}};
    m_context->bus()->publish(QStringLiteral("layoutMobileResize"), payload);
    // The caller gets the same map the subscribers were sent, so both work from one layout and one
    // width.
    return payload;
}

bool WorkspaceRules::asideIsOverlay(int asideClientWidth)
{
    return FrameRules::asideIsOverlay(asideClientWidth);
}

// The settings come in as arguments instead of being read from a store here, so a QML binding that
// calls this is evaluated again when one of the properties it passes changes.
int WorkspaceRules::asideWidth(const QString &layout, bool isCollapse, int asideClientWidth)
{
    return FrameRules::asideWidth(layout, isCollapse, asideClientWidth);
}

bool WorkspaceRules::menuFolded(bool isCollapse, int asideClientWidth)
{
    return FrameRules::menuFolded(isCollapse, asideClientWidth);
}

bool WorkspaceRules::isWhite(const QString &colour)
{
    return FrameRules::isWhite(colour);
}

bool WorkspaceRules::fullLogo(bool isCollapse, const QString &layout, int clientWidth)
{
    return FrameRules::fullLogo(isCollapse, layout, clientWidth);
}

bool WorkspaceRules::breadcrumbShown(const QString &layout, bool isBreadcrumb)
{
    return FrameRules::breadcrumbShown(layout, isBreadcrumb);
}

bool WorkspaceRules::horizontalMenuShown(const QString &layout, bool isClassicSplitMenu)
{
    return FrameRules::horizontalMenuShown(layout, isClassicSplitMenu);
}

bool WorkspaceRules::classicSplit(const QString &layout, bool isClassicSplitMenu)
{
    return FrameRules::classicSplit(layout, isClassicSplitMenu);
}

int WorkspaceRules::contentOffset(bool tagFullScreen, bool isTagsview, const QString &layout)
{
    return FrameRules::contentOffset(tagFullScreen, isTagsview, layout);
}

QStringList WorkspaceRules::cacheListInForce(bool isTagsview, const QStringList &cachedViews,
                                             const QStringList &keepAliveNameList)
{
    return FrameRules::cacheListInForce(isTagsview, cachedViews, keepAliveNameList);
}

QStringList WorkspaceRules::keepAliveNamesOfTags(const QVariant &tagsViewList)
{
    return FrameRules::keepAliveNamesOfTags(tagsViewList);
}

QVariantList WorkspaceRules::visibleTree(const QVariantList &routes)
{
    return MenuRules::visibleTree(routes);
}

QVariantList WorkspaceRules::topLevelOnly(const QVariantList &visible)
{
    return MenuRules::topLevelOnly(visible);
}

QVariantMap WorkspaceRules::menuGroup(const QString &path, const QVariantList &visibleTop)
{
    return MenuRules::menuGroup(path, visibleTop);
}

QString WorkspaceRules::activeEntry(const QVariantMap &route, bool firstSegmentOnly)
{
    return MenuRules::activeEntry(route, firstSegmentOnly);
}

int WorkspaceRules::columnRow(const QString &path, const QVariantList &entries)
{
    return MenuRules::columnRow(path, entries);
}

bool WorkspaceRules::opensLink(const QVariantMap &entry)
{
    return MenuRules::opensLink(entry);
}

QString WorkspaceRules::clickTarget(const QVariantMap &entry)
{
    return MenuRules::clickTarget(entry);
}

bool WorkspaceRules::entryHolds(const QVariantMap &entry, const QString &path)
{
    return MenuRules::entryHolds(entry, path);
}

QVariantList WorkspaceRules::breadcrumbs(const QVariantList &routesList, const QVariantMap &route)
{
    return MenuRules::breadcrumbs(routesList, route);
}

QString WorkspaceRules::columnTitle(const QString &title, const QString &columnsAsideLayout)
{
    return MenuRules::columnTitle(title, columnsAsideLayout);
}

// The result tells whether a link was followed, not whether anything happened: an entry with a
// path but no link navigates and still returns false.
bool WorkspaceRules::handleOpenLink(const QVariantMap &entry)
{
    if (!m_context)
        return false;
    Router *router = m_context->router();
    const QString path = entry.value(QStringLiteral("path")).toString();
    // Trimming comes before the link is judged, so one made only of blanks counts as empty, and
    // stray spaces around an address do not reach the opener.
    const QString link =
        entry.value(QStringLiteral("meta")).toMap().value(QStringLiteral("link")).toString().trimmed();
    // The entry's own page is shown first, whatever its link turns out to be. With path /a and an
    // internal link /b the router is sent to /a and then to /b.
    if (router && !path.isEmpty())
        router->navigate(path);
    switch (FrameRules::linkKind(link)) {
    case FrameRules::LinkKind::None:
        return false;
    case FrameRules::LinkKind::Internal:
        if (router)
            router->navigate(link);
        return true;
    case FrameRules::LinkKind::Outside:
        // Strict parsing leaves a malformed address as an invalid URL instead of letting Qt repair
        // it into something else. An empty opener and one that reports failure both end in the
        // warning below.
        if (m_opener && m_opener(QUrl(link, QUrl::StrictMode)))
            return true;
        m_context->notifier()->warning(WorkspaceTexts::LinkFailed);
        return false;
    case FrameRules::LinkKind::Refused:
        // Never logged with its text: a link is data from the route tree, not ours to echo.
        qCWarning(lcWorkspace) << "outside link refused: not an http or https address";
        m_context->notifier()->warning(WorkspaceTexts::LinkRefused);
        return false;
    }
    // Every listed kind returns inside the switch; this answers for a value outside them.
    return false;
}

QString WorkspaceRules::styleText() const
{
    if (!m_context)
        return {};
    const Palette *p = m_context->palette();
    // An opaque colour is written with six digits, so red 64, green 158, blue 255 becomes #409eff.
    const auto hex = [](const QColor &c) { return c.alpha() == 255 ? c.name() : c.name(QColor::HexArgb); };
    // A list keeps the variables in this order, so the same palette always yields the same text,
    // which a hash would not promise.
    const QList<QPair<QString, QColor>> variables{
        {QStringLiteral("--el-color-primary"), p->primary()},
        {QStringLiteral("--el-color-primary-light-3"), p->primaryLight3()},
        {QStringLiteral("--el-color-primary-light-5"), p->primaryLight5()},
        {QStringLiteral("--el-color-primary-light-7"), p->primaryLight7()},
        {QStringLiteral("--el-color-primary-light-8"), p->primaryLight8()},
        {QStringLiteral("--el-color-primary-light-9"), p->primaryLight9()},
        {QStringLiteral("--el-color-primary-dark-2"), p->primaryDark2()},
        {QStringLiteral("--next-bg-topBar"), p->topBar()},
        {QStringLiteral("--next-bg-topBarColor"), p->topBarColor()},
        {QStringLiteral("--next-bg-menuBar"), p->menuBar()},
        {QStringLiteral("--next-bg-menuBarColor"), p->menuBarColor()},
        {QStringLiteral("--next-bg-menuBarActiveColor"), p->menuBarActiveColor()},
        {QStringLiteral("--next-bg-columnsMenuBar"), p->columnsMenuBar()},
        {QStringLiteral("--next-bg-columnsMenuBarColor"), p->columnsMenuBarColor()},
    };
    QString text;
    // Each pair ends in its own semicolon, the last included, with no spaces between:
    // --el-color-primary:#409eff; is followed directly by the next name.
    for (const auto &[name, colour] : variables)
        text += name + QLatin1Char(':') + hex(colour) + QLatin1Char(';');
    return text;
}

void WorkspaceRules::saveAppearance()
{
    if (!m_context)
        return;
    ThemeConfigStore *theme = m_context->stores()->themeConfig();
    theme->save();
    // The style text is worked out from the palette at this moment, so a later colour change
    // reaches the stored style only when this method is called again.
    theme->saveStyle(styleText());
}
