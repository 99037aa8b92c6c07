#pragma once

#include <cstddef>
#include <cstdint>

/// One brotli-compressed entry of the generated resource table.
struct PackedEntry
{
    const char *key;
    std::int64_t offset;
    std::int64_t packedSize;
    std::int64_t rawSize;
};

/// A logical asset name ("login-bg", "BoardPage.qml") and the table key it is stored under.
struct PackedAsset
{
    const char *logical;
    const char *key;
};

struct PackedTable
{
    const unsigned char *blob;
    const PackedEntry *entries;
    std::size_t entryCount;
    const PackedAsset *assets;
    std::size_t assetCount;
};

/// The table generated at build time from the views and resources.
PackedTable packedTable();
