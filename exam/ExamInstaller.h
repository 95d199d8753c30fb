#pragma once

// Plugs the exam pages into the main window at start.
class ExamInstaller
{
public:
    static void install();
};
