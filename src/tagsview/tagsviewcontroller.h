#pragma once

#include "tagsmodel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Notifier;
class Router;
class SessionStore;
class StoreContainer;
class WorkspaceBus;

Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("sessionstore.h")
Q_MOC_INCLUDE("storecontainer.h")
Q_MOC_INCLUDE("workspacebus.h")

/**
 * @brief The tags bar's state and actions: builds the list of tags, records every navigation within
 * the frame, and refreshes, closes, closes the others, closes all and shows a page full-screen. It
 * keeps the list in the session store ("tagsViewList") so a reload of the interface can bring it
 * back, and decides which pages stay cached (`cachedViews`).
 *
 * Made by the bar's view; it starts once the view is complete and subscribes to its bus events while
 * it lives.
 */
class TagsViewController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Whose navigations within the frame become tags.
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    /// The candidate routes, the cached pages and the bar's settings.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// Keeps the list across reloads of the interface.
    Q_PROPERTY(SessionStore *session READ session WRITE setSession NOTIFY inputsChanged REQUIRED)
    /// Carries the frame's requests to the bar.
    Q_PROPERTY(WorkspaceBus *bus READ bus WRITE setBus NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(TagsModel *model READ model CONSTANT)
    Q_PROPERTY(QVariantList tags READ tags NOTIFY tagsChanged)
    /// Key of the current route.
    Q_PROPERTY(QString routeActive READ routeActive NOTIFY routeChanged)
    /// The current route's path (its parameter pattern for a dynamic route).
    Q_PROPERTY(QString routePath READ routePath NOTIFY routeChanged)
    /// Position of the tag to keep in view; -1 when none.
    Q_PROPERTY(int tagsRefsIndex READ tagsRefsIndex WRITE setTagsRefsIndex NOTIFY tagsRefsIndexChanged)
    Q_PROPERTY(bool shared READ shared NOTIFY settingsChanged)
    /// Tags can be dragged (the setting is on and this is not a handheld device).
    Q_PROPERTY(bool sortable READ sortable NOTIFY sortableChanged)
  public:
    /// The parts of the interface load the bar talks to.
    struct Inputs
    {
        Router *router = nullptr;
        StoreContainer *stores = nullptr;
        SessionStore *session = nullptr;
        WorkspaceBus *bus = nullptr;
        Notifier *notifier = nullptr;
    };

    static constexpr auto ListKey = "tagsViewList";

    explicit TagsViewController(QObject *parent = nullptr);
    explicit TagsViewController(const Inputs &inputs, QObject *parent = nullptr);
    ~TagsViewController() override;

    Router *router() const;
    void setRouter(Router *router);
    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    SessionStore *session() const;
    void setSession(SessionStore *session);
    WorkspaceBus *bus() const;
    void setBus(WorkspaceBus *bus);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);

    TagsModel *model() const { return m_model; }
    QVariantList tags() const { return m_tags; }
    QString routeActive() const { return m_routeActive; }
    QString routePath() const { return m_routePath; }
    int tagsRefsIndex() const { return m_tagsRefsIndex; }
    void setTagsRefsIndex(int index);
    bool shared() const;
    bool sortable() const;

    /// Builds the list afresh (the bar opening, or the candidates changing).
    Q_INVOKABLE void build();
    /// Records the current route (after a navigation within the frame).
    Q_INVOKABLE void recordCurrent();
    /// A click on the tag at @p index: it becomes the one to keep in view, then its page is shown.
    Q_INVOKABLE void open(int index);
    /// Re-creates the current page.
    Q_INVOKABLE void refresh();
    /// Closes @p tag (never an affix tag); shows the neighbour when it was the active one.
    Q_INVOKABLE void close(const QVariantMap &tag);
    Q_INVOKABLE void closeOthers(const QVariantMap &tag);
    Q_INVOKABLE void closeAll();
    Q_INVOKABLE void fullscreen(const QVariantMap &tag);
    /// A context-menu choice (or a page's request over the bus, @p fromBus): @p record is a copy of a
    /// tag with `contextMenuClickId`. Warns and does nothing when no tag matches it.
    Q_INVOKABLE void contextAction(const QVariantMap &record, bool fromBus = false);
    /// The context menu's items for @p tag: {id, text, icon}.
    Q_INVOKABLE QVariantList menuItems(const QVariantMap &tag) const;
    /// Where the context menu goes for a pointer at (@p x, @p y): {x, y, arrowX}.
    Q_INVOKABLE QVariantMap menuPlacement(double x, double y, double clientWidth) const;
    /// The scroll offset that shows the tag at @p index (see TagsRules::scrollToShow).
    Q_INVOKABLE double scrollTarget(const QVariantList &lefts, const QVariantList &rights, int index,
                                    double width, double offset) const;
    /// While a tag is dragged: its row moves to @p to at once (nothing saved yet).
    Q_INVOKABLE bool moveTag(int from, int to);
    /// The drag ended: the list takes the order of the rows and is saved.
    Q_INVOKABLE void dropped();

    void classBegin() override;
    void componentComplete() override;

  signals:
    void inputsChanged();
    void tagsChanged();
    void routeChanged();
    void tagsRefsIndexChanged();
    void settingsChanged();
    void sortableChanged();
    /// The active tag should be scrolled into view (after the row has been laid out).
    void revealRequested(int index);

  private:
    void start();
    void setRoute(const QVariantMap &route);
    void setTags(const QVariantList &tags, bool save = true);
    void save();
    void navigate(const QVariantMap &target);
    void reveal();
    void updateActive();
    void cacheOnce(const QVariantMap &tag);
    void shareSwitched();
    std::optional<QVariantList> savedList() const;
    bool inFrame(const QVariantMap &route) const;
    QVariant setting(const char *field) const;

    QPointer<Router> m_router;
    QPointer<StoreContainer> m_stores;
    QPointer<SessionStore> m_session;
    QPointer<WorkspaceBus> m_bus;
    QPointer<Notifier> m_notifier;
    TagsModel *m_model;
    QVariantList m_tags;
    QVariantList m_candidates;
    QString m_routeActive;
    QString m_routePath;
    int m_tagsRefsIndex = -1;
    bool m_started = false;
    QList<quint64> m_subscriptions;
};
