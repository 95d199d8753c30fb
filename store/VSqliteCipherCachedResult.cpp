/*
 * Keeps fetched rows in one flat array, row after row, so that a query can move backwards over an
 * engine that steps only forwards. The subclass calls init() once it knows the column count and
 * supplies rows through gotoNext(). Moves within the cached rows just set the position; moves
 * beyond them pull rows until the target or the end. In forward-only mode the array holds a single
 * row, overwritten by each stored one.
 */
#include "VSqliteCipherCachedResult.h"

#include <QtSql/qtsqlglobal.h>

#include <algorithm>

namespace {
const int kInitialRows = 128;
// Counted in slots, not rows.
const int kMaxGrowth = 10000;
}

VSqliteCipherCachedResult::VSqliteCipherCachedResult(const QSqlDriver* db)
    : QSqlResult(db)
{
}

VSqliteCipherCachedResult::~VSqliteCipherCachedResult() = default;

void VSqliteCipherCachedResult::init(int columnCount)
{
    cleanup();
    // Copied once, so a later setForwardOnly() cannot change how the current rows are indexed.
    m_forwardOnly = isForwardOnly();
    m_colCount = columnCount;
    if (m_forwardOnly)
        m_cache.resize(columnCount);
    else
        m_cache.resize(kInitialRows * columnCount);
}

void VSqliteCipherCachedResult::cleanup()
{
    setAt(QSql::BeforeFirstRow);
    setActive(false);
    m_cache.clear();
    m_rowCacheEnd = 0;
    m_colCount = 0;
    m_atEnd = false;
}

int VSqliteCipherCachedResult::columnCount() const
{
    return m_colCount;
}

int VSqliteCipherCachedResult::cachedRows() const
{
    return m_colCount > 0 ? m_rowCacheEnd / m_colCount : 0;
}

bool VSqliteCipherCachedResult::canSeek(int row) const
{
    if (m_forwardOnly || row < 0)
        return false;
    return row < cachedRows();
}

int VSqliteCipherCachedResult::nextIndex()
{
    if (m_forwardOnly)
        return 0;
    const int index = m_rowCacheEnd;
    if (index + m_colCount > m_cache.size()) {
        const int size = m_cache.size();
        // With 3 columns the cache starts at 384 slots; row 129 needs 387 and doubles it to 768.
        const int grown = std::max(std::min(size * 2, size + kMaxGrowth), index + m_colCount);
        m_cache.resize(grown);
    }
    m_rowCacheEnd += m_colCount;
    return index;
}

void VSqliteCipherCachedResult::revertLast()
{
    if (m_forwardOnly)
        return;
    // Gives back the slots nextIndex() reserved for a row that did not come.
    m_rowCacheEnd -= m_colCount;
}

bool VSqliteCipherCachedResult::cacheNext()
{
    // Asking past the end could run a finished statement again.
    if (m_atEnd)
        return false;
    if (!gotoNext(m_cache, nextIndex())) {
        revertLast();
        m_atEnd = true;
        return false;
    }
    setAt(at() + 1);
    return true;
}

bool VSqliteCipherCachedResult::fetch(int i)
{
    if (!isActive() || i < 0)
        return false;
    if (at() == i)
        return true;
    if (m_forwardOnly) {
        // Never backwards; rows before the wanted one are stepped over.
        if (m_atEnd || at() > i || at() == QSql::AfterLastRow)
            return false;
        // From row 0, fetch(3) steps over rows 1 and 2, then stores row 3.
        while (at() < i - 1) {
            if (!gotoNext(m_cache, -1)) {
                m_atEnd = true;
                return false;
            }
            setAt(at() + 1);
        }
        if (!gotoNext(m_cache, 0)) {
            m_atEnd = true;
            return false;
        }
        setAt(at() + 1);
        return true;
    }
    if (canSeek(i)) {
        setAt(i);
        return true;
    }
    // cacheNext() adds one to the position, so it must start from the last cached row.
    if (cachedRows() > 0)
        setAt(cachedRows() - 1);
    while (at() < i) {
        if (!cacheNext())
            return false;
    }
    return true;
}

bool VSqliteCipherCachedResult::fetchNext()
{
    if (canSeek(at() + 1)) {
        setAt(at() + 1);
        return true;
    }
    return cacheNext();
}

bool VSqliteCipherCachedResult::fetchPrevious()
{
    return fetch(at() - 1);
}

bool VSqliteCipherCachedResult::fetchFirst()
{
    if (m_forwardOnly && at() != QSql::BeforeFirstRow)
        return false;
    if (canSeek(0)) {
        setAt(0);
        return true;
    }
    return cacheNext();
}

bool VSqliteCipherCachedResult::fetchLast()
{
    if (m_atEnd) {
        if (m_forwardOnly)
            return false;
        return fetch(cachedRows() - 1);
    }
    // Counted here because the failing fetch at the end moves at() to AfterLastRow.
    int last = at();
    while (fetchNext())
        ++last;
    if (last < 0)
        return false;
    if (m_forwardOnly) {
        // The one cached row is still the last row read.
        setAt(last);
        return true;
    }
    return fetch(last);
}

QVariant VSqliteCipherCachedResult::data(int i)
{
    if (i < 0 || i >= m_colCount || at() < 0)
        return QVariant();
    // Row 2, column 1 of 3 columns is slot 7.
    const int index = m_forwardOnly ? i : at() * m_colCount + i;
    if (index >= m_cache.size() || (!m_forwardOnly && index >= m_rowCacheEnd))
        return QVariant();
    return m_cache.at(index);
}

bool VSqliteCipherCachedResult::isNull(int i)
{
    if (i < 0 || i >= m_colCount || at() < 0)
        return true;
    const int index = m_forwardOnly ? i : at() * m_colCount + i;
    if (index >= m_cache.size() || (!m_forwardOnly && index >= m_rowCacheEnd))
        return true;
    return m_cache.at(index).isNull();
}

void VSqliteCipherCachedResult::virtual_hook(int id, void* data)
{
    QSqlResult::virtual_hook(id, data);
}

void VSqliteCipherCachedResult::detachFromResultSet()
{
}

void VSqliteCipherCachedResult::setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy)
{
    QSqlResult::setNumericalPrecisionPolicy(policy);
    // Cached numbers were converted under the old policy. This also makes the result inactive, so
    // set the policy before exec().
    cleanup();
}
