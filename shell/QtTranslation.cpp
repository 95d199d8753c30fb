/*
 * Loads Qt's Chinese translation from the program's resources into the caller's translator, which
 * the caller goes on owning.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

QString QtTranslation::resourcePath()
{
    return QStringLiteral(":/qm/images/qm/qt_zh_CN.qm");
}

bool QtTranslation::install(QCoreApplication& app, QTranslator& translator)
{
    if (!translator.load(resourcePath()))
        return false;
    return app.installTranslator(&translator);
}
