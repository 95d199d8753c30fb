#pragma once

// What both programs set up around their application object.
class DisplayEnvironment
{
public:
    // Before the application object: Qt's X11 integration would load the
    // system's OpenGL stack at start, which these widget programs never
    // draw with; it costs start-up time and tens of megabytes. A user who
    // names an integration keeps it.
    static void avoidOpenGl();

    // Calendars, day and month names in Chinese whatever the system locale.
    static void useChineseLocale();
};
