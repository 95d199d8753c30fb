#include "ReviewInstaller.h"

#include "PageFactory.h"

void ReviewInstaller::install()
{
}
