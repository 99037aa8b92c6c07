#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>
#include <variant>

namespace sim {

/// @brief pageNum (from 1) and pageSize of a paged list.
struct PageRequest
{
    static constexpr int DefaultSize = 10;
    static constexpr int MaxSize = 1000;

    int pageNum = 1;
    int pageSize = DefaultSize;

    /// First index of the page in the whole list.
    qsizetype offset() const { return qsizetype(pageNum - 1) * pageSize; }

    /// Reads pageNum and pageSize; absent or empty values take the defaults; anything else must be a
    /// whole number, pageNum at least 1 and pageSize from 1 to MaxSize. Returns the error text otherwise.
    static std::variant<PageRequest, QString> fromQuery(const QUrlQuery &query);
};

/// The page object of a list reply: records, total, size, current, pages.
QJsonObject pageResult(const QJsonArray &records, qsizetype total, const PageRequest &page);

} // namespace sim
