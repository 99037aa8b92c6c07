#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <map>
#include <optional>

namespace sim {

using ResidentId = qint64;

/**
 * @brief The residents' records and the recorded alarms, in memory.
 *
 * A stored record is what the client gave, unknown fields included, with its `id` and the service-owned
 * `createTime` and `updateTime`; the live fields (`bedAlarmStatus`, `networkStatus`, `monitor`) are not
 * stored, they are laid over a record when it is sent.
 */
class ResidentStore
{
  public:
    static constexpr qsizetype MaxAlarms = 10000;

    /// Fields the service fills from the live state; dropped from what a client saves.
    static const QStringList &liveFields();

    /// The id of a record or a query: a whole number, or a text holding one.
    static std::optional<ResidentId> idOf(const QJsonValue &value);
    static std::optional<ResidentId> idOf(const QString &text);

    /// Checks a record sent for saving; returns the message for the first problem, nothing when valid.
    static std::optional<QString> validate(const QJsonObject &record);

    /// Stores a new record under a fresh id and returns that id.
    ResidentId insert(QJsonObject record, const QDateTime &now);
    /// Replaces the record @p id (which must exist), keeping its createTime.
    void update(ResidentId id, QJsonObject record, const QDateTime &now);
    /// Removes and returns the record.
    std::optional<QJsonObject> remove(ResidentId id);
    /// Puts a record back exactly as it was (undo of insert/update/remove).
    void restore(ResidentId id, const QJsonObject &record);

    const QJsonObject *find(ResidentId id) const;
    /// The first resident (lowest id) with this device code.
    const QJsonObject *findByDevice(const QString &deviceCode) const;
    /// Ids in ascending order whose name contains @p nameContains (case-insensitive); all when it is empty.
    QList<ResidentId> search(const QString &nameContains) const;
    QList<ResidentId> ids() const { return search({}); }
    qsizetype size() const { return qsizetype(m_records.size()); }

    /// Records an alarm (roomCode, bedCode, customerName, content, createTime and more).
    void addAlarm(QJsonObject alarm);
    /// Alarms newest first: the slice [offset, offset + count) and the total.
    QJsonArray alarms(qsizetype offset, qsizetype count) const;
    qsizetype alarmCount() const { return m_alarms.size(); }

    QJsonObject toJson(qsizetype maxAlarms) const;
    /// Replaces everything with the content of @p json; returns an error text when it is not usable.
    std::optional<QString> fromJson(const QJsonObject &json);

  private:
    std::map<ResidentId, QJsonObject> m_records;
    ResidentId m_nextId = 1;
    QList<QJsonObject> m_alarms; ///< oldest first
    qint64 m_nextAlarmId = 1;
};

/// "YYYY-MM-DD HH:mm:ss", the service's way of writing a moment.
QString serviceTime(const QDateTime &at);

} // namespace sim
