#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

/**
 * @brief The alarms announced on the board that no operator has acknowledged yet, newest first.
 *
 * A corner notification goes after 30 seconds and the sentence is spoken once: an operator away
 * for a minute would come back to a calm board. So every announced alarm stays here until it is
 * acknowledged (in the modal that shows it, on its notification, or all at once). Nothing is sent
 * to the service for an acknowledgement: it has no call for one. The list belongs to the board and
 * ends with it.
 */
class UnacknowledgedAlarms : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the board controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
  public:
    enum Role
    {
        IdRole = Qt::UserRole + 1,
        SentenceRole,
        TimeRole ///< "HH:mm:ss" of the announcement
    };
    Q_ENUM(Role)

    struct Entry
    {
        int id;
        QString sentence;
        QDateTime at;
    };
    using Clock = std::function<QDateTime()>;

    explicit UnacknowledgedAlarms(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setClock(Clock clock) { m_clock = std::move(clock); }
    int count() const { return int(m_entries.size()); }

    /// A newly announced alarm; its id.
    int add(const QString &sentence);
    Q_INVOKABLE void acknowledge(int id);
    void acknowledge(const QList<int> &ids);
    Q_INVOKABLE void acknowledgeAll();
    /// The ids of the alarms announced with @p sentence (a desktop notification knows no more).
    QList<int> idsOf(const QString &sentence) const;
    /// The alarm waiting longest for an acknowledgement.
    std::optional<Entry> oldest() const;

  signals:
    void countChanged();
    /// These alarms were acknowledged (by whatever path).
    void acknowledged(const QList<int> &ids);

  private:
    QList<Entry> m_entries; ///< newest first
    Clock m_clock;
    int m_nextId = 1;
};
