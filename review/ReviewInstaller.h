#pragma once

// Plugs the review and report pages into the main window at start.
class ReviewInstaller
{
public:
    static void install();
};
