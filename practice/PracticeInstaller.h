#pragma once

// Plugs question practice into the main window at start: the chapter
// browser as page 1, and the chapter-practice page and dialog that the
// window opens for a section.
class PracticeInstaller
{
public:
    static void install();
};
