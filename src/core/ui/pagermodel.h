#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The arithmetic of a pager: number of pages, which page buttons show, where "..." leads, and
 * the move to the last page when the pages shrink below the current one. Drawing is the view's.
 *
 * Every change of the current page, whether the operator chose it or the pages shrank, is announced
 * by pageChosen(); a new page size by pageSizeChosen(), before the page move it may cause.
 */
class PagerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int total READ total WRITE setTotal NOTIFY changed)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    /// Most numbered buttons shown at once (odd, at least 5); "..." moves this less 2 pages.
    Q_PROPERTY(int maxButtons READ maxButtons WRITE setMaxButtons NOTIFY changed)
    /// Buttons between "previous" and "next", in order: {kind: "page"|"moreBack"|"moreForward",
    /// page: number the button leads to, current: bool}.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(QVariantList pageSizes READ pageSizes WRITE setPageSizes NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
  public:
    struct Button
    {
        enum Kind
        {
            Page,
            MoreBack,
            MoreForward
        } kind;
        int page;
        bool operator==(const Button &) const = default;
    };

    explicit PagerModel(QObject *parent = nullptr);

    int total() const { return m_total; }
    int pageSize() const { return m_pageSize; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const;
    int maxButtons() const { return m_maxButtons; }
    QList<Button> buttonList() const;
    QVariantList buttons() const;
    QVariantList pageSizes() const { return m_pageSizes; }
    bool canGoBack() const { return m_currentPage > 1; }
    bool canGoForward() const { return m_currentPage < pageCount(); }

    /// A reply's total; moves to the last page (and says so) when the current one no longer exists.
    void setTotal(int total);
    void setMaxButtons(int count);
    void setPageSizes(const QVariantList &sizes);
    /// Sets the state without announcing anything (start values).
    void reset(int currentPage, int pageSize, int total = 0);

    Q_INVOKABLE void choosePage(int page);
    Q_INVOKABLE void previous() { goTo(qint64(m_currentPage) - 1); }
    Q_INVOKABLE void next() { goTo(qint64(m_currentPage) + 1); }
    Q_INVOKABLE void moreBack() { goTo(qint64(m_currentPage) - (m_maxButtons - 2)); }
    Q_INVOKABLE void moreForward() { goTo(qint64(m_currentPage) + (m_maxButtons - 2)); }
    /// The jump field: whole numbers are taken within the pages, anything else is ignored.
    Q_INVOKABLE void jump(const QString &text);
    Q_INVOKABLE void choosePageSize(int size);

  signals:
    void changed();
    void pageChosen(int page);
    void pageSizeChosen(int size);

  private:
    /// Moves to @p target held within the pages; wide, so a step past the last int page cannot wrap.
    void goTo(qint64 target);
    void clampToLastPage();

    int m_total = 0;
    int m_pageSize = 10;
    int m_currentPage = 1;
    int m_maxButtons = 7;
    QVariantList m_pageSizes;
};
