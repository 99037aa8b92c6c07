#pragma once

#include <QString>

/// @brief The query of a paged list; `searchName` is sent as `search_name` by the resident list only.
struct PageQuery
{
    QString searchName = QStringLiteral("");
    int pageNum = 1;
    int pageSize = 30;
};
