#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Notifier;
class Router;
class StoreContainer;

Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("router.h")
Q_MOC_INCLUDE("storecontainer.h")

/**
 * @brief The menu search: the visible routes as candidates (taken once, at the first opening) and
 * those whose path or title contains the typed text, ignoring case.
 */
class MenuSearch : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Gives the routes to search through.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// Leads to the chosen page.
    Q_PROPERTY(Router *router READ router WRITE setRouter NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
  public:
    /// The parts of the interface load the search talks to.
    struct Inputs
    {
        StoreContainer *stores = nullptr;
        Router *router = nullptr;
        Notifier *notifier = nullptr;
    };

    enum Role
    {
        PathRole = Qt::UserRole + 1,
        TitleRole,
        IconRole
    };

    explicit MenuSearch(QObject *parent = nullptr);
    explicit MenuSearch(const Inputs &inputs, QObject *parent = nullptr);

    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    Router *router() const;
    void setRouter(Router *router);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);

    /// The candidates from a flat route list: every route whose meta.hidden is not true, in order.
    static QVariantList candidatesFrom(const QVariantList &routes);
    /// Whether @p route matches @p query (path or title contains it, any case; empty matches all).
    static bool matches(const QVariantMap &route, const QString &query);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    /// Empties the query and takes the candidates if it has none yet.
    Q_INVOKABLE void openSearch();
    /// Goes where suggestion @p row leads: an outside address (http/https only) opens with the
    /// system's handler, anything else is a navigation to its redirect or path.
    Q_INVOKABLE bool choose(int row);
    /// Candidates taken so far (kept for the life of the search).
    int candidateCount() const { return int(m_candidates.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override;
    void componentComplete() override {}

  signals:
    void inputsChanged();
    void queryChanged();
    void countChanged();

  private:
    void refilter();

    QPointer<StoreContainer> m_stores;
    QPointer<Router> m_router;
    QPointer<Notifier> m_notifier;
    QString m_query;
    QVariantList m_candidates;
    QList<int> m_shown;
};
