#include "ExamInstaller.h"

#include "PageFactory.h"

void ExamInstaller::install()
{
}
