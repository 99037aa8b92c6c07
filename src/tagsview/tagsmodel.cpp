/*
 * Presents a list of tag maps to views as rows, with the active flags kept in a parallel list
 * instead of inside the maps. A setTags() that changes the list clears the flags, so setActive()
 * has to follow it before a row shows as active. setActive() and move() signal only the rows they
 * affect, which leaves the other delegates in place.
 */
#include "tagsmodel.h"

#include "routerecord.h"
#include "tagsrules.h"

int TagsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tags.size());
}

QVariant TagsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariantMap tag = m_tags.at(index.row()).toMap();
    switch (role) {
    case TagRole:
        return tag;
    case UrlRole:
        return tag.value(QStringLiteral("url")).toString();
    case Qt::DisplayRole:
    case TitleRole:
        return tagsViewTitle(tag);
    case IconRole:
        // A saved list may come from a version whose tags carried no icon.
        return tag.value(QStringLiteral("meta")).toMap().value(QStringLiteral("icon")).toString();
    case AffixRole:
        return TagsRules::isAffix(tag);
    case ActiveRole:
        return index.row() < m_active.size() && m_active.at(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> TagsModel::roleNames() const
{
    return {{TagRole, "tag"},   {UrlRole, "url"},     {TitleRole, "title"},
            {IconRole, "icon"}, {AffixRole, "affix"}, {ActiveRole, "active"}};
}

void TagsModel::setTags(const QVariantList &tags)
{
    // An equal list returns early and keeps the active flags.
    if (tags == m_tags)
        return;
    const bool countChanges = tags.size() != m_tags.size();
    beginResetModel();
    m_tags = tags;
    m_active = QList<bool>(tags.size(), false);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void TagsModel::setActive(const QList<bool> &active)
{
    for (qsizetype i = 0; i < m_tags.size(); ++i) {
        const bool now = i < active.size() && active.at(i);
        // Unchanged flags are skipped, so passing the active state from one tag to another signals
        // two rows.
        if (i < m_active.size() && m_active.at(i) == now)
            continue;
        if (i >= m_active.size())
            m_active.resize(i + 1);
        m_active[i] = now;
        const QModelIndex at = index(int(i));
        emit dataChanged(at, at, {ActiveRole});
    }
}

bool TagsModel::move(int from, int to)
{
    const int n = int(m_tags.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to)
        return false;
    // Qt expects the row before which the moved one lands, counted before the move: 1 to 3 passes
    // 4, 3 to 1 passes 1.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_tags.move(from, to);
    if (m_active.size() == m_tags.size())
        m_active.move(from, to);
    endMoveRows();
    return true;
}
