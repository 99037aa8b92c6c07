#pragma once

#include "keepalivenamesstore.h"
#include "pagecache.h"
#include "router.h"
#include "sessionstore.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlComponent;
class QQmlEngine;

/**
 * @brief The page host's rules: which page of the frame is on show, which instances are kept, the
 * wait for pages that are still compiling and the re-creation of the current page when the tags bar
 * asks for it. The host's QML only animates the changes it is told about.
 *
 * Pages are made here (from the engine of the container) rather than in QML so that the wait for a
 * compiling page belongs to the controller: a page that is no longer wanted when it is ready is not
 * made, and a host that goes away takes its compiling pages with it.
 */
class PageHostController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged)
    Q_PROPERTY(KeepAliveNamesStore *keepAlive READ keepAlive WRITE setKeepAlive NOTIFY inputsChanged)
    Q_PROPERTY(ThemeConfigStore *theme READ theme WRITE setTheme NOTIFY inputsChanged)
    Q_PROPERTY(SessionStore *session READ session WRITE setSession NOTIFY inputsChanged)
    /// The bus the tags bar's refresh requests arrive on; by default that of the interface load.
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY inputsChanged)
    /// The item the pages are made in; they take its size.
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY inputsChanged)
    /// The full path of the page to show, percent-decoded; empty while the current page is re-made.
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
    /// The host's copy of the keep-alive names, narrowed while the current page is re-made.
    Q_PROPERTY(QStringList keepAliveNameList READ keepAliveNameList NOTIFY cacheNamesChanged)
    /// The names whose page instances are kept.
    Q_PROPERTY(QStringList cacheNames READ cacheNames NOTIFY cacheNamesChanged)
    Q_PROPERTY(QQuickItem *current READ current NOTIFY currentChanged)
    /// The page on its way out and the one on its way in while a change is animated.
    Q_PROPERTY(QQuickItem *leaving READ leaving NOTIFY swapChanged)
    Q_PROPERTY(QQuickItem *entering READ entering NOTIFY swapChanged)
    /// Pages waited for because their component is still compiling.
    Q_PROPERTY(int compiling READ compiling NOTIFY compilingChanged)
  public:
    /// @brief What the host needs to know of a route.
    struct Route
    {
        /// The route belongs to the frame (its first match is "/" and it has a page below it).
        bool inFrame = false;
        QString fullPath;
        QString name;
        /// The QML file of the page.
        QString page;
    };
    /// Turns a page's file name into the address its component loads from.
    using PageUrls = std::function<QUrl(const QString &)>;

    explicit PageHostController(QObject *parent = nullptr);
    ~PageHostController() override;

    Router *router() const { return m_router; }
    void setRouter(Router *router);
    KeepAliveNamesStore *keepAlive() const { return m_keepAlive; }
    void setKeepAlive(KeepAliveNamesStore *store);
    ThemeConfigStore *theme() const { return m_theme; }
    void setTheme(ThemeConfigStore *store);
    SessionStore *session() const { return m_session; }
    void setSession(SessionStore *store);
    WorkspaceBus *bus() const { return m_bus; }
    void setBus(WorkspaceBus *bus);
    QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *container);
    /// Replaces the lookup through the load's assets (tests).
    void setPageUrls(PageUrls urls) { m_pageUrls = std::move(urls); }

    QString key() const { return m_key; }
    QStringList keepAliveNameList() const { return m_keepAliveNameList; }
    QStringList cacheNames() const { return m_cache.names(); }
    QQuickItem *current() const { return qobject_cast<QQuickItem *>(m_cache.current()); }
    QQuickItem *leaving() const { return m_leaving; }
    QQuickItem *entering() const { return m_entering; }
    int compiling() const { return int(m_waiting.size()); }
    /// Keys of the kept page instances.
    QStringList keptKeys() const { return m_cache.keys(); }

    /// The host is built: takes the keep-alive names, shows the router's page and, when the saved tags
    /// are kept, makes their pages the cached ones (after the current event, as the tags bar restores
    /// its tags first).
    Q_INVOKABLE void start();
    /// The current route changed.
    void routeTo(const Route &route);
    /// The tags bar asks for the page at @p fullPath to be made anew.
    void refresh(const QString &fullPath);

    /// The old page has faded out: it is hidden, and destroyed unless it is kept.
    Q_INVOKABLE void finishLeave();
    /// The new page has faded in.
    Q_INVOKABLE void finishEnter();

  signals:
    void inputsChanged();
    void keyChanged();
    void cacheNamesChanged();
    void currentChanged();
    void compilingChanged();
    void swapChanged();
    /// Another change of page begins: the one under way, if any, stops where it is.
    void aboutToSwap();
    /// A change of page begins: `leaving` and `entering` are set (either may be null); the host
    /// animates it and calls finishLeave() and finishEnter().
    void swapStarted();

  private:
    struct Waiting
    {
        quint64 id;
        QMetaObject::Connection connection;
    };
    void followRouter();
    void updateCacheNames();
    void restoreCachedViews();
    void setKey(const QString &key);
    void setKeepAliveNameList(const QStringList &names);
    void show();
    void create(const QString &file, const QString &key, const QString &name);
    void make(QQmlComponent *component, const QString &key, const QString &name);
    void swapTo(QQuickItem *page, const QString &key, const QString &name);
    QUrl pageUrl(const QString &file) const;
    QQmlEngine *engine() const;

    QPointer<Router> m_router;
    QPointer<KeepAliveNamesStore> m_keepAlive;
    QPointer<ThemeConfigStore> m_theme;
    QPointer<SessionStore> m_session;
    QPointer<WorkspaceBus> m_bus;
    QPointer<QQuickItem> m_container;
    PageUrls m_pageUrls;

    PageCache m_cache;
    Route m_route;
    QString m_key;
    QStringList m_keepAliveNameList;
    QPointer<QQuickItem> m_leaving;
    QPointer<QQuickItem> m_entering;
    QHash<QString, QQmlComponent *> m_components;
    QList<Waiting> m_waiting;
    quint64 m_lastWait = 0;
    bool m_started = false;
};
