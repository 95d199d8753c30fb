#pragma once

#include <QFlags>
#include <qnamespace.h>

class QDialog;

// The program's small dialogs: no system frame, application-modal, and a
// rounded panel, the window cut to its outline (WindowTranslucency).
class FramelessDialogLook
{
public:
    enum Option {
        NoOption = 0x0,
        DeleteOnClose = 0x1,
        // Painted to its edges with the window's own opaque background: there
        // is no margin to see through or cut away.
        SquarePanel = 0x2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // `hints` go with the frameless hint; by default the dialog stays above
    // the main window.
    static void apply(QDialog* dialog, Options options = NoOption,
                      Qt::WindowFlags hints = Qt::WindowStaysOnTopHint);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FramelessDialogLook::Options)
