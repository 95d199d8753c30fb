#pragma once

#include "SqlAccountStore.h"
#include "SqlFeedbackStore.h"
#include "SqlInstallStore.h"
#include "SqlLoginGuardStore.h"
#include "SqlRecordStore.h"
#include "SqlReleaseStore.h"
#include "SqlRunner.h"
#include "SqlSessionStore.h"
#include "SqlSubjectStore.h"

// Everything the server keeps, in one SQL database: SQLite in the data
// folder or PostgreSQL at [Database] Url. Each domain's store is one base,
// all over the one SqlRunner made first; the services are each handed the
// domain they use, the commands that administer the server this whole.
class Storage : private SqlRunner,
                public SqlAccountStore,
                public SqlSessionStore,
                public SqlRecordStore,
                public SqlFeedbackStore,
                public SqlReleaseStore,
                public SqlSubjectStore,
                public SqlInstallStore,
                public SqlLoginGuardStore
{
public:
    using Outcome = StoreOutcome::Outcome;

    // `databaseUrl` empty: SQLite in `dataDir`/kestrova-server.db.
    Storage(const QString& dataDir, const QString& databaseUrl);

    // Opens the store and brings its schema up to date.
    bool open(QString* error);
    // Done with which store it is and how many accounts it holds.
    Outcome probe(QString* detail);
};
