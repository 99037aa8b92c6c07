#pragma once

#include "residentcard.h"
#include "statusmessage.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

/**
 * @brief The cards of the board's current page, in the service's order. Each row carries the
 * record and what its card shows; live status messages are merged into the rows in place.
 *
 * A reading changes a few roles of one row. The merge happens at once (data() and record() always
 * give the current state), but views hear of it in batches: the roles that changed are collected
 * per row and sent as one dataChanged per changed card. A change of presence, bed state or device
 * connection goes out at the end of the frame; rates, motion and the age of the figures go out on
 * a 100 ms cadence, so a card shows at most one new set of figures per 100 ms and the window
 * redraws the board a few times a second instead of every frame, however many readings arrive.
 * When a state change goes out, the figures its card holds go with it.
 *
 * Each row also remembers when its heart and breathing rates were last written (the page load or a
 * reading that carried one of them). Once that is older than the stale threshold, the card of a
 * resident in bed reports its figures as stale, with the time they date from. One timer serves
 * every row: it is set for the earliest moment a row can turn stale.
 */
class ResidentCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the board controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    enum Role
    {
        RecordRole = Qt::UserRole + 1,
        IdRole,
        NameRole,
        SexTextRole,
        MotionTextRole,
        PlaceTextRole,
        InBedRole,
        HeartTextRole,
        BreathTextRole,
        BandColorRole,
        NetworkTextRole,
        StateTextRole,
        /// The shown heart and breathing rates are older than the threshold.
        StaleRole,
        /// "更新于 HH:mm:ss" while stale, empty text otherwise.
        UpdatedTextRole,
    };
    Q_ENUM(Role)

    /// Milliseconds since the epoch; replaced by tests to move time at will.
    using Clock = std::function<qint64()>;
    /// How long a change of state waits before the views hear of it: one frame.
    static constexpr int FrameMs = 16;
    /// How long new figures are collected before the views hear of them.
    static constexpr int ReadingsMs = 100;

    explicit ResidentCardModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    /// Replaces every card (a page reply); what the channel wrote before is gone with them. A
    /// reply with more than @p maxRows records (when positive) shows only the first @p maxRows.
    void setRecords(const QJsonArray &records, int maxRows = 0);
    /// The record of @p row as it stands now, channel updates included.
    Q_INVOKABLE QVariantMap record(int row) const;
    const Customer &customer(int row) const { return m_rows.at(row).customer; }
    const ResidentCard &card(int row) const { return m_rows.at(row).card; }

    /// Merges @p message into every card of its resident; returns how many cards matched. The
    /// views are told at the end of the frame (flush()).
    int applyStatus(const StatusMessage &message);
    /// Tells the views about every change merged since the last flush: one dataChanged per card,
    /// naming only the roles that changed. Runs by itself on the readings cadence.
    void flush();
    bool hasPendingChanges() const { return !m_dirtyRows.isEmpty(); }
    /// Whether a change of state is waiting for the end of the frame.
    bool hasPendingStateChanges() const { return m_frame.isActive(); }

    void setClock(Clock clock);
    /// 0 (or less) switches the stale marking off.
    void setStaleAfterSeconds(int seconds);
    int staleAfterSeconds() const { return m_staleAfterSeconds; }
    /// Marks the rows whose figures have grown old by now and sets the timer for the next one.
    void checkStale();
    /// When the stale timer fires next, in milliseconds from now; -1 when it is not set.
    int nextStaleCheckMs() const { return m_staleTimer.isActive() ? m_staleTimer.interval() : -1; }

  signals:
    void countChanged();

  private:
    struct Row
    {
        Customer customer;
        ResidentCard card;
        Customer::IdKey id;   ///< kept apart: every live message compares it
        qint64 figuresAt = 0; ///< when the heart and breathing rates were last written
        bool stale = false;
        quint32 pendingRoles = 0; ///< bit (role - RecordRole) per role not yet announced
    };
    static quint32 roleBit(Role role) { return 1u << (role - RecordRole); }
    /// The roles an operator must see change at once: presence, bed state and device connection.
    static constexpr quint32 StateRoles =
        (1u << (InBedRole - RecordRole)) | (1u << (BandColorRole - RecordRole)) |
        (1u << (NetworkTextRole - RecordRole)) | (1u << (StateTextRole - RecordRole));
    void markChanged(int row, quint32 roles);
    /// Sends the cards that hold a change of state (with everything else they hold); the rest
    /// waits for the readings cadence.
    void flushStateChanges();
    void announce(int row);
    bool staleNow(const Row &row, qint64 now) const;
    void scheduleStaleCheck(qint64 now);

    QList<Row> m_rows;
    QList<int> m_dirtyRows;
    QTimer m_frame;
    QTimer m_readings;
    QTimer m_staleTimer;
    Clock m_clock;
    int m_staleAfterSeconds = 0;
};
