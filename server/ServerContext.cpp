/*
 * Builds the store and the services over it from one set of settings, and opens them for use.
 */
#include "ServerContext.h"

#include "Storage.h"

// Members are built in declaration order and destroyed in reverse, so the store exists before the
// services and outlives them.
ServerContext::ServerContext(const ServerSettings& s)
    : settings(s), storage(new Storage(s.dataDir, s.databaseUrl)),
      accounts(new AccountService(*storage, *storage, *storage, settings)),
      records(new RecordService(*storage, settings.maxRowsPerAccount, settings.downloadsPerAccount,
                                settings.largeDownloadsInUse())),
      feedback(new FeedbackService(*storage, settings)), releases(new ReleaseService(*storage, settings)),
      subjects(new SubjectService(*storage, settings)), stats(new StatsService(*storage, settings))
{
}

ServerContext::~ServerContext() = default;

bool ServerContext::open(QString* error)
{
    if (!storage->open(error))
        return false;
    // Comes after the store is open, since the key is kept there.
    if (!accounts->readMarkKey()) {
        *error = QStringLiteral("无法读取或建立电脑登录标记的密钥");
        return false;
    }
    return true;
}
