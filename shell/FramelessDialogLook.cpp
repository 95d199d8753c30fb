#include "FramelessDialogLook.h"

#include "WindowTranslucency.h"

#include <QDialog>

void setFramelessDialogLook(QDialog* dialog)
{
    WindowTranslucency::apply(dialog);
    dialog->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dialog->setModal(true);
}
