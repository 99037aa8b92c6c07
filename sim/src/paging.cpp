/*
 * Turns the paging part of a query into a checked PageRequest and wraps one page of records with
 * its totals. fromQuery reports the first bad value as text, so pageResult can divide by a page
 * size of at least 1.
 */
#include "paging.h"

namespace sim {

namespace {

std::variant<int, QString> readNumber(const QUrlQuery &query, const QString &key, int fallback, int low,
                                      int high)
{
    const QString text = query.queryItemValue(key, QUrl::FullyDecoded).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    // toInt also fails on overflow and on fractions, so 99999999999 and 1.5 both reach the error
    // text.
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return QStringLiteral("%1 必须是 %2 到 %3 之间的整数，收到 \"%4\"")
            .arg(key)
            .arg(low)
            .arg(high)
            .arg(text);
    return value;
}

} // namespace

std::variant<PageRequest, QString> PageRequest::fromQuery(const QUrlQuery &query)
{
    PageRequest page;
    const auto num = readNumber(query, QStringLiteral("pageNum"), 1, 1, 1000000000);
    if (const auto *error = std::get_if<QString>(&num))
        return *error;
    const auto size = readNumber(query, QStringLiteral("pageSize"), DefaultSize, 1, MaxSize);
    if (const auto *error = std::get_if<QString>(&size))
        return *error;
    page.pageNum = std::get<int>(num);
    page.pageSize = std::get<int>(size);
    return page;
}

QJsonObject pageResult(const QJsonArray &records, qsizetype total, const PageRequest &page)
{
    // Rounds up: 21 records at 10 per page give (21 + 9) / 10 = 3 pages, and an empty list gives
    // 0.
    const qsizetype pages = (total + page.pageSize - 1) / page.pageSize;
    return QJsonObject{{QStringLiteral("records"), records},
                       {QStringLiteral("total"), double(total)},
                       {QStringLiteral("size"), page.pageSize},
                       {QStringLiteral("current"), page.pageNum},
                       {QStringLiteral("pages"), double(pages)}};
}

} // namespace sim
