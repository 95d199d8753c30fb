#pragma once

#include "SubjectStore.h"

class SqlRunner;

// The published subjects in the subjects table, by code.
class SqlSubjectStore : public SubjectStore
{
public:
    explicit SqlSubjectStore(SqlRunner& sql);

    Outcome addSubject(const PublishedSubject& subject) override;
    Outcome updateSubject(const PublishedSubject& subject) override;
    Outcome removeSubject(const QString& code) override;
    Outcome subjects(QList<PublishedSubject>& out) override;
    Outcome subjectsOfIsn(const QString& isn, const QString& code, QStringList& out) override;

private:
    // Stores the subject's earlier names that are not stored yet.
    Outcome addNames(const PublishedSubject& subject);

    SqlRunner& m_sql;
};
