/*
 * Keeps total, page size and current page consistent and derives the row of page buttons from
 * them. Moves made by the operator end in goTo(), which holds the target within the pages and
 * announces only a real change. When the total or the page size changes, changed() goes out first
 * and clampToLastPage() then moves the page if it no longer exists. reset() sets all three without
 * pageChosen() or pageSizeChosen().
 */
#include "pagermodel.h"

#include <QRegularExpression>
#include <QVariantMap>
#include <algorithm>
#include <limits>

PagerModel::PagerModel(QObject *parent) : QObject(parent) {}

int PagerModel::pageCount() const
{
    if (m_pageSize <= 0)
        return 1;
    // In 64 bits: a total near the largest int must not wrap round to a negative page count.
    return int(std::max<qint64>(1, (qint64(m_total) + m_pageSize - 1) / m_pageSize));
}

QList<PagerModel::Button> PagerModel::buttonList() const
{
    const int pages = pageCount();
    const int current = m_currentPage;
    QList<Button> out;
    out.append({Button::Page, 1});
    if (pages <= 1)
        return out;
    if (pages <= m_maxButtons) {
        for (int p = 2; p < pages; ++p)
            out.append({Button::Page, p});
        out.append({Button::Page, pages});
        return out;
    }
    // With 7 buttons, 20 pages and page 10, half is 3, so both "..." show. The middle is 8 to 12
    // and the row reads 1, ..., 8 to 12, ..., 20. Up to page 4 the middle is 2 to 6, from page 17
    // on it is 15 to 19.
    const int half = (m_maxButtons - 1) / 2;
    const bool showBack = current > m_maxButtons - half;
    const bool showForward = current < pages - half;
    const int jump = m_maxButtons - 2;
    QList<int> middle;
    if (showBack && !showForward) {
        for (int p = pages - (m_maxButtons - 2); p < pages; ++p)
            middle.append(p);
    } else if (!showBack && showForward) {
        for (int p = 2; p < m_maxButtons; ++p)
            middle.append(p);
    } else if (showBack && showForward) {
        const int offset = m_maxButtons / 2 - 1;
        for (int p = current - offset; p <= current + offset; ++p)
            middle.append(p);
    } else {
        for (int p = 2; p < pages; ++p)
            middle.append(p);
    }
    if (showBack)
        out.append({Button::MoreBack, std::max(1, current - jump)});
    for (int p : middle)
        out.append({Button::Page, p});
    // Widened because current plus jump can exceed int near the largest page. From page 16 of 20 a
    // jump of 5 would give 21 and is held at 20.
    if (showForward)
        out.append({Button::MoreForward, int(std::min<qint64>(pages, qint64(current) + jump))});
    out.append({Button::Page, pages});
    return out;
}

QVariantList PagerModel::buttons() const
{
    QVariantList list;
    for (const Button &b : buttonList()) {
        // Indexed by Button::Kind, so the names must stay in the order of that enum.
        static const char *const kinds[] = {"page", "moreBack", "moreForward"};
        list.append(
            QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kinds[b.kind])},
                        {QStringLiteral("page"), b.page},
                        {QStringLiteral("current"), b.kind == Button::Page && b.page == m_currentPage}});
    }
    return list;
}

void PagerModel::setTotal(int total)
{
    total = std::max(0, total);
    if (total == m_total)
        return;
    m_total = total;
    emit changed();
    // Page 10 of 95 rows at 10 per page: a total of 42 leaves 5 pages, so the page becomes 5 and
    // pageChosen(5) follows.
    clampToLastPage();
}

void PagerModel::setMaxButtons(int count)
{
    // An even or tiny count has no middle button to centre on.
    count = std::max(5, count | 1);
    // Compared after rounding: 6 becomes 7, and if 7 is already set nothing is emitted.
    if (count == m_maxButtons)
        return;
    m_maxButtons = count;
    emit changed();
}

void PagerModel::setPageSizes(const QVariantList &sizes)
{
    if (sizes == m_pageSizes)
        return;
    m_pageSizes = sizes;
    emit changed();
}

void PagerModel::reset(int currentPage, int pageSize, int total)
{
    // Size and total must be set before the page, since pageCount() reads both. With a total of 0
    // there is one page, so any start page becomes 1.
    m_pageSize = std::max(1, pageSize);
    m_total = std::max(0, total);
    m_currentPage = std::clamp(currentPage, 1, pageCount());
    emit changed();
}

void PagerModel::choosePage(int page)
{
    goTo(page);
}

void PagerModel::goTo(qint64 target)
{
    // Clamped while still 64 bits wide; narrowing first could turn a huge target into a wrong
    // page.
    const int page = int(std::clamp<qint64>(target, 1, pageCount()));
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit changed();
    emit pageChosen(page);
}

void PagerModel::jump(const QString &text)
{
    const QString digits = text.trimmed();
    bool ok = false;
    const qint64 page = digits.toLongLong(&ok);
    if (ok) {
        goTo(page);
        return;
    }
    // A whole number too long for any counter is still a page beyond the last (or before the first).
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    // Twenty nines lead to the last page, the same with a minus sign to the first; "3.5" or "abc"
    // matches neither way and changes nothing.
    if (whole.match(digits).hasMatch())
        goTo(digits.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                 : std::numeric_limits<qint64>::max());
}

void PagerModel::choosePageSize(int size)
{
    if (size <= 0 || size == m_pageSize)
        return;
    m_pageSize = size;
    emit changed();
    emit pageSizeChosen(size);
    clampToLastPage();
}

void PagerModel::clampToLastPage()
{
    if (m_currentPage > pageCount())
        choosePage(pageCount());
}
