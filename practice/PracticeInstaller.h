#pragma once

class SqliteClass;

// Plugs question practice into the main window at start: the chapter
// browser as page 1, and the chapter-practice page and dialog that the
// window opens for a section. Each page and dialog made is handed `store`,
// which outlives them.
class PracticeInstaller
{
public:
    static void install(SqliteClass& store);
};
