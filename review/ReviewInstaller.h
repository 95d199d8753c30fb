#pragma once

class SqliteClass;

// Plugs the review and report pages into the main window at start; each
// page made is handed `store`, which outlives them.
class ReviewInstaller
{
public:
    static void install(SqliteClass& store);
};
