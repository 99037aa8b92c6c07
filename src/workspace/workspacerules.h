#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AppContext;
class QQmlEngine;
class QJSEngine;

/**
 * @brief The workspace frame's rules for its QML pieces (QML singleton `WorkspaceRules`) and the
 * one place that opens a menu entry's outside link.
 */
class WorkspaceRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    /// Hands an address to the system's handler; true when it took it.
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit WorkspaceRules(AppContext *context, QObject *parent = nullptr);
    static WorkspaceRules *create(QQmlEngine *, QJSEngine *engine);

    /// Replaces the system's handler (tests).
    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }

    Q_INVOKABLE static QString normalizeLayout(const QString &name);
    /// The frame root's step for one client width: stores "oldLayout" when absent, folds the menu in
    /// a narrow window and publishes "layoutMobileResize"; returns the published payload.
    Q_INVOKABLE QVariantMap frameResized(int clientWidth);
    Q_INVOKABLE static bool asideIsOverlay(int asideClientWidth);
    Q_INVOKABLE static int asideWidth(const QString &layout, bool isCollapse, int asideClientWidth);
    Q_INVOKABLE static bool menuFolded(bool isCollapse, int asideClientWidth);
    Q_INVOKABLE static bool isWhite(const QString &colour);
    Q_INVOKABLE static bool fullLogo(bool isCollapse, const QString &layout, int clientWidth);
    Q_INVOKABLE static bool breadcrumbShown(const QString &layout, bool isBreadcrumb);
    Q_INVOKABLE static bool horizontalMenuShown(const QString &layout, bool isClassicSplitMenu);
    Q_INVOKABLE static bool classicSplit(const QString &layout, bool isClassicSplitMenu);
    Q_INVOKABLE static int contentOffset(bool tagFullScreen, bool isTagsview, const QString &layout);
    Q_INVOKABLE static QStringList cacheListInForce(bool isTagsview, const QStringList &cachedViews,
                                                    const QStringList &keepAliveNameList);
    Q_INVOKABLE static QStringList keepAliveNamesOfTags(const QVariant &tagsViewList);

    Q_INVOKABLE static QVariantList visibleTree(const QVariantList &routes);
    Q_INVOKABLE static QVariantList topLevelOnly(const QVariantList &visible);
    Q_INVOKABLE static QVariantMap menuGroup(const QString &path, const QVariantList &visibleTop);
    Q_INVOKABLE static QString activeEntry(const QVariantMap &route, bool firstSegmentOnly = false);
    Q_INVOKABLE static int columnRow(const QString &path, const QVariantList &entries);
    Q_INVOKABLE static bool opensLink(const QVariantMap &entry);
    Q_INVOKABLE static QString clickTarget(const QVariantMap &entry);
    Q_INVOKABLE static bool entryHolds(const QVariantMap &entry, const QString &path);
    Q_INVOKABLE static QVariantList breadcrumbs(const QVariantList &routesList, const QVariantMap &route);
    Q_INVOKABLE static QString columnTitle(const QString &title, const QString &columnsAsideLayout);

    /// `handleOpenLink`: navigates to the entry's `path`, then opens its `meta.link`: an http or https
    /// address with the system's handler, a location of this program by navigating there; any other
    /// address is not opened and a warning toast says so. Returns whether something was opened.
    Q_INVOKABLE bool handleOpenLink(const QVariantMap &entry);

    /// The derived style variables as saved under "themeConfigStyle": "name:value;" in a fixed order.
    Q_INVOKABLE QString styleText() const;
    /// Saves the whole appearance record and the style text, as the settings drawer does after it
    /// has applied its colours, so both keys exist after every start.
    Q_INVOKABLE void saveAppearance();

  private:
    QPointer<AppContext> m_context;
    UrlOpener m_opener;
};
