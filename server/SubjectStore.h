#pragma once

#include "PublishedSubject.h"
#include "StoreOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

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
    // The codes of the published subjects whose banks went out with ISN
    // `isn` (at most two), none when `code` is a published subject's own.
    virtual Outcome subjectsOfIsn(const QString& isn, const QString& code, QStringList& out) = 0;
};
