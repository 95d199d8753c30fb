/*
 * Makes two independent process-wide Qt settings: an environment variable, set only when absent,
 * and the default locale.
 */
#include "DisplayEnvironment.h"

#include <QLocale>
#include <QtGlobal>

void DisplayEnvironment::avoidOpenGl()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

void DisplayEnvironment::useChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}
