#pragma once

#include "StoreStatement.h"

// A statement of the bank tool's long writes that leaves its reason in the
// writer's `error` when it fails, so the writer can say why after a chain of
// statements.
class RecordedStatement : public StoreStatement
{
public:
    RecordedStatement(SqliteClass& store, QString& error, const QString& sql, const QVariantList& values = QVariantList())
        : StoreStatement(store, sql, values), m_error(error)
    {
    }

    bool exec() { return recorded(StoreStatement::exec()); }
    bool exec(const QVariantList& values) { return recorded(StoreStatement::exec(values)); }

private:
    bool recorded(bool ran)
    {
        if (!ran)
            m_error = errorText();
        return ran;
    }

    QString& m_error;
};
