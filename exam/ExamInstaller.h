#pragma once

class SqliteClass;

// Plugs the exam pages into the main window at start; each page and exam
// room made is handed `store`, which outlives them.
class ExamInstaller
{
public:
    static void install(SqliteClass& store);
};
