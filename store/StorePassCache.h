#pragma once

#include <QtGlobal>

class SqliteClass;

// Holds the store's page cache to a few MB while it lives. A pass over a
// large part of the bank (the home page's count, the chapter tree's
// figures) reads each page once, and the store's own cache would keep
// every page it read: memory that grows with the bank. Passes may overlap
// on several workers; a store's cache gets its size back when its last one
// ends.
class StorePassCache
{
public:
    explicit StorePassCache(SqliteClass& store);
    ~StorePassCache();
    StorePassCache(const StorePassCache&) = delete;
    StorePassCache& operator=(const StorePassCache&) = delete;

    static const int kPassCacheKiB = 2048;

private:
    SqliteClass& m_store;
};
