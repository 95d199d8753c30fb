#pragma once

// What the program sets in its own process before the application object
// exists: the DPI scale and no OpenGL integration. The start-up bench's
// bare window applies the same, so that it starts the way the program does.
class ProcessSettings
{
public:
    static void apply();
};
