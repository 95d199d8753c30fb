#pragma once

class QString;
class QWidget;

// Frameless windows with a rounded panel keep a see-through margin around
// it only where a compositing manager draws one. Without it (a plain X
// session, VNC, many remote desktops) that margin would come out black, so
// the windows are drawn opaque and cut to the outline of their panel.
class WindowTranslucency
{
public:
    // Whether top-level windows can be see-through on the Qt platform
    // `platform` ("xcb", "wayland", "offscreen", ...).
    static bool translucentFor(const QString& platform, bool compositorRunning);

    // The decision for this session, asked of the window system.
    static bool available();
    // Tests fix the answer: 1 yes, 0 no, -1 ask the window system again.
    static void setAvailableForTesting(int available);

    // A see-through background where available, else an opaque white one
    // under a shape mask (WindowShapeMask).
    static void apply(QWidget* window);
};
