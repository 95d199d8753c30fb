/*
 * Gives a dialog its panel, window flags and modality in one call, made before it is shown.
 */
#include "FramelessDialogLook.h"

#include "WindowTranslucency.h"

#include <QDialog>

void FramelessDialogLook::apply(QDialog* dialog, Options options, Qt::WindowFlags hints)
{
    if (!options.testFlag(SquarePanel))
        WindowTranslucency::apply(dialog);
    // Replaces the flags set before and hides a dialog already on screen.
    dialog->setWindowFlags(Qt::FramelessWindowHint | hints);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (options.testFlag(DeleteOnClose))
        dialog->setAttribute(Qt::WA_DeleteOnClose);
}
