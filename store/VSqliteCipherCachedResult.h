#pragma once

#include <QSqlResult>
#include <QVariant>
#include <QVector>

// A QSqlResult with its own row cache. Forward-only results keep one row;
// scrollable ones keep every row read so far. A derived class steps its
// statement in gotoNext().
class VSqliteCipherCachedResult : public QSqlResult
{
public:
    using ValueCache = QVector<QVariant>;

    ~VSqliteCipherCachedResult() override;

protected:
    explicit VSqliteCipherCachedResult(const QSqlDriver* db);

    // Makes room for rows of `columnCount` values; forgets cached rows.
    void init(int columnCount);
    // Forgets the cached rows and the position.
    void cleanup();
    int columnCount() const;

    QVariant data(int i) override;
    bool isNull(int i) override;
    bool fetch(int i) override;
    bool fetchNext() override;
    bool fetchPrevious() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    void virtual_hook(int id, void* data) override;
    void detachFromResultSet() override;
    void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy) override;

    // Steps the statement once and stores the row's values at `index`
    // (a negative index steps without storing).
    virtual bool gotoNext(ValueCache& values, int index) = 0;

private:
    bool cacheNext();
    int nextIndex();
    void revertLast();
    bool canSeek(int row) const;
    int cachedRows() const;

    ValueCache m_cache;
    int m_rowCacheEnd = 0;
    int m_colCount = 0;
    bool m_forwardOnly = false;
    bool m_atEnd = false;
};
