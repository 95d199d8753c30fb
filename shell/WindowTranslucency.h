#pragma once

class QString;
class QWidget;

// Frameless windows with a rounded panel draw it on a see-through margin
// where a compositing manager runs. Without one (a plain X session, VNC,
// many remote desktops) that margin would come out black, so the windows
// are drawn opaque instead. Either way the window is cut to the outline of
// its panel: a compositor draws its own shadow round a window's shape, and
// round a see-through margin that shadow is a grey square.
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

    // A see-through background where available, else an opaque white one;
    // a shape mask (WindowShapeMask) either way.
    static void apply(QWidget* window);
};
