#pragma once

#include "PublishedSubject.h"
#include "StoreOutcome.h"

#include <QList>
#include <QString>

// The published subjects: the catalogue.
class SubjectStore : public StoreOutcome
{
public:
    virtual ~SubjectStore() = default;

    // Exists: the code is taken; NotFound: no such code. updateSubject()
    // replaces goods, ISN and updatedAt by code; both keep every earlier
    // name given, and removeSubject() forgets them.
    virtual Outcome addSubject(const PublishedSubject& subject) = 0;
    virtual Outcome updateSubject(const PublishedSubject& subject) = 0;
    virtual Outcome removeSubject(const QString& code) = 0;
    // In the order they were added.
    virtual Outcome subjects(QList<PublishedSubject>& out) = 0;
};
