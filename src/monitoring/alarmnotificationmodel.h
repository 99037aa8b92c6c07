#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QRectF>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

/**
 * @brief The alarm notifications in the window's top-right corner, oldest first (the view stacks
 * them downwards, so the others close up when one goes).
 *
 * Each closes by itself after its lifetime; while the pointer rests on it the countdown stops, and
 * when the pointer leaves a full lifetime starts again. Time comes from a clock that tests replace.
 *
 * Every alarm gets its notification, but only as many as the window has room for are rows of the
 * model; the newer ones wait behind them, counted by hiddenCount, and move up as rows close. Rows
 * carry the sentence as shown (bounded); a click hands on the whole sentence.
 */
class AlarmNotificationModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the board controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// Notifications that are open but have no room in the window.
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY countChanged)
    /// How many notifications the view has room for; at least 1.
    Q_PROPERTY(int capacity READ capacity WRITE setCapacity NOTIFY capacityChanged)
  public:
    static constexpr int LifetimeMs = 30000;
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        BodyRole,
        HoveredRole,
        AcknowledgeableRole ///< it stands for alarms that wait for an acknowledgement
    };
    Q_ENUM(Role)

    using Clock = std::function<qint64()>;

    explicit AlarmNotificationModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Every open notification, shown or waiting.
    int count() const { return int(m_items.size()); }
    int shownCount() const { return m_rows; }
    int hiddenCount() const { return count() - shownCount(); }
    int capacity() const { return m_capacity; }
    void setCapacity(int capacity);
    void setClock(Clock clock);

    /// Returns the new notification's id. @p fullText is what a click hands on; empty means @p body.
    /// @p alarms are the unacknowledged alarms it stands for.
    int show(const QString &title, const QString &body, const QString &fullText = {},
             const QList<int> &alarms = {});
    /// Its acknowledge control: the alarms it stands for are acknowledged and it closes.
    Q_INVOKABLE void acknowledge(int id);
    /// Alarms acknowledged elsewhere: a notification that stood only for acknowledged alarms closes.
    void forgetAlarms(const QList<int> &alarms);
    /// The alarms of what was activated last (a notification, or the waiting ones together).
    QList<int> lastActivatedAlarms() const { return m_lastActivated; }
    Q_INVOKABLE void close(int id);
    Q_INVOKABLE void pointerEntered(int id);
    Q_INVOKABLE void pointerLeft(int id);
    /// A click anywhere but on the close control: the notification stays and says what it shows.
    Q_INVOKABLE void activate(int id);
    /// A click on the entry that stands for the waiting notifications: their sentences, one a line.
    Q_INVOKABLE void activateHidden();
    /// Closes every notification whose time is up and arms the timer for the next one.
    void expire();
    /// Milliseconds until the next notification closes, -1 when none is counting down.
    qint64 nextDeadlineIn() const;
    /// Where the view's column (from @p left to @p right) may stand in a window @p windowHeight
    /// high without covering a button of the open @p dialogs (rectangles): {top, height}.
    Q_INVOKABLE static QVariantMap roomBeside(qreal windowHeight, qreal left, qreal right,
                                              const QVariantList &dialogs);

  signals:
    void countChanged();
    void capacityChanged();
    void activated(const QString &sentence);
    void acknowledged(const QList<int> &alarms);

  private:
    struct Item
    {
        int id;
        QString title;
        QString body;
        QString fullText;
        qint64 deadline; ///< -1 while the pointer rests on it
        QList<int> alarms;
    };
    int indexOf(int id) const;
    /// Removes item @p at, telling views about the row that goes and the waiting one that moves up.
    void removeItem(int at);
    /// Gives views rows for waiting notifications while there is room.
    void fillRows();
    void schedule();

    QList<Item> m_items;
    QList<int> m_lastActivated;
    Clock m_clock;
    QTimer m_timer;
    int m_nextId = 1;
    int m_capacity = 1000;
    int m_rows = 0; ///< the first m_rows items are the model's rows
};
