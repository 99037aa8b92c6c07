#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

/**
 * @brief The alarm notifications in the window's top-right corner, oldest first (the view stacks
 * them downwards, so the others close up when one goes).
 *
 * Each closes by itself after its lifetime; while the pointer rests on it the countdown stops, and
 * when the pointer leaves a full lifetime starts again. Time comes from a clock that tests replace.
 */
class AlarmNotificationModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the board controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    static constexpr int LifetimeMs = 30000;
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, BodyRole, HoveredRole };
    Q_ENUM(Role)

    using Clock = std::function<qint64()>;

    explicit AlarmNotificationModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    void setClock(Clock clock);

    /// Returns the new notification's id.
    int show(const QString &title, const QString &body);
    Q_INVOKABLE void close(int id);
    Q_INVOKABLE void pointerEntered(int id);
    Q_INVOKABLE void pointerLeft(int id);
    /// A click anywhere but on the close control: the notification stays and says what it shows.
    Q_INVOKABLE void activate(int id);
    /// Closes every notification whose time is up and arms the timer for the next one.
    void expire();
    /// Milliseconds until the next notification closes, -1 when none is counting down.
    qint64 nextDeadlineIn() const;

signals:
    void countChanged();
    void activated(const QString &body);

private:
    struct Item
    {
        int id;
        QString title;
        QString body;
        qint64 deadline; ///< -1 while the pointer rests on it
    };
    int rowOf(int id) const;
    void schedule();

    QList<Item> m_items;
    Clock m_clock;
    QTimer m_timer;
    int m_nextId = 1;
};
