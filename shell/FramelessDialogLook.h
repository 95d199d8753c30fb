#pragma once

class QDialog;

// The small dialogs' window: no frame, a see-through background around the
// rounded panel, above the main window and modal.
void setFramelessDialogLook(QDialog* dialog);
