#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// Qt's own Chinese texts, compiled into the program with the files they
// forward to.
class QtTranslation
{
public:
    static QString resourcePath();
    // Loads into `translator` and installs it; false when the load failed
    // (Qt's texts then stay untranslated).
    static bool install(QCoreApplication& app, QTranslator& translator);
};
