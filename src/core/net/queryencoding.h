#pragma once

#include "formfields.h"

/// The query text of @p fields ("a=1&b.c=2&d%5B0%5D=x"), in field order: nested objects as "key.sub",
/// lists as "key[i]", null as an empty value, fields without a value left out. Keys and values are
/// percent-encoded except for the RFC 3986 unreserved characters.
QString encodeQuery(const FieldList &fields);
