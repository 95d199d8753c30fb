#pragma once

#include "AccountService.h"
#include "FeedbackService.h"
#include "RecordService.h"
#include "ReleaseService.h"
#include "ServerSettings.h"
#include "StatsService.h"
#include "Storage.h"
#include "SubjectService.h"

#include <memory>

// The settings, the store and the services over it, made once per server:
// each service is handed the store of its own domain.
class ServerContext
{
public:
    explicit ServerContext(const ServerSettings& settings);
    ~ServerContext();

    // Opens the store (and brings its schema up to date) and reads what
    // the services keep in it from the start.
    bool open(QString* error);

    const ServerSettings settings;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<AccountService> accounts;
    std::unique_ptr<RecordService> records;
    std::unique_ptr<FeedbackService> feedback;
    std::unique_ptr<ReleaseService> releases;
    std::unique_ptr<SubjectService> subjects;
    std::unique_ptr<StatsService> stats;
};
