/*
 * Derives the wire form from the lower-case word, so a value outside the enum gives empty text in
 * both.
 */
#include "httpmethodenum.h"

QString HttpMethodEnum::text(HttpMethod method)
{
    switch (method) {
    case POST:
        return QStringLiteral("post");
    case PUT:
        return QStringLiteral("put");
    case DELETE:
        return QStringLiteral("delete");
    case GET:
        return QStringLiteral("get");
    }
    return {};
}

QString HttpMethodEnum::verb(HttpMethod method)
{
    return text(method).toUpper();
}
