#pragma once

#include "appcontext.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The menu search: the visible routes as candidates (taken once, at the first opening) and
 * those whose path or title contains the typed text, ignoring case.
 */
class MenuSearch : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The interface load this works for; its page sets it (`context: App`).
    Q_PROPERTY(AppContext *context READ context WRITE setContext NOTIFY contextChanged REQUIRED)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
  public:
    AppContext *context() const { return m_context; }
    void setContext(AppContext *context);
    enum Role
    {
        PathRole = Qt::UserRole + 1,
        TitleRole,
        IconRole
    };

    explicit MenuSearch(QObject *parent = nullptr);
    explicit MenuSearch(AppContext *context, QObject *parent = nullptr);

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
    void contextChanged();
    void queryChanged();
    void countChanged();

  private:
    void refilter();

    QPointer<AppContext> m_context;
    QString m_query;
    QVariantList m_candidates;
    QList<int> m_shown;
};
