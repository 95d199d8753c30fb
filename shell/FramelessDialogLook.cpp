#include "FramelessDialogLook.h"

#include <QDialog>

void setFramelessDialogLook(QDialog* dialog)
{
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    dialog->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    dialog->setModal(true);
}
