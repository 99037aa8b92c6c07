#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The tags of the bar as a list model, so that a drag moves one row (and the row animates)
 * instead of rebuilding every tag.
 */
class TagsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tags bar controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
  public:
    enum Role
    {
        TagRole = Qt::UserRole + 1,
        UrlRole,
        TitleRole,
        IconRole,
        AffixRole,
        ActiveRole
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList tags() const { return m_tags; }
    /// Replaces the rows; rows that stay the same (same tags in the same order) are only refreshed.
    void setTags(const QVariantList &tags);
    /// The active flag of every row follows @p active (one flag per row).
    void setActive(const QList<bool> &active);
    /// Moves one row; false when a position is out of range or equal.
    bool move(int from, int to);

  signals:
    void countChanged();

  private:
    QVariantList m_tags;
    QList<bool> m_active;
};
