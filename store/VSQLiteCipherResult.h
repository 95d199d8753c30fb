#pragma once

#include "VSqliteCipherCachedResult.h"

#include <memory>

class VSQLiteCipherDriver;

// One statement of the cipher driver with its rows. The first row is
// fetched by exec() itself.
class VSQLiteCipherResult : public VSqliteCipherCachedResult
{
    friend class VSQLiteCipherDriver;

public:
    explicit VSQLiteCipherResult(const VSQLiteCipherDriver* driver);
    ~VSQLiteCipherResult() override;

    QVariant handle() const override;

protected:
    bool exec() override;
    bool prepare(const QString& query) override;
    bool reset(const QString& query) override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;
    void virtual_hook(int id, void* data) override;
    void detachFromResultSet() override;
    bool gotoNext(ValueCache& values, int index) override;

private:
    // Finalizes the statement; called by the driver when it closes.
    void finalize();
    void cleanupStatement();
    bool fetchRow(ValueCache& values, int index, bool initialFetch);
    bool execRekey();

    struct Private;
    std::unique_ptr<Private> d;
};
