/*
 * Switches the process to Chinese messages on construction and puts the earlier C locale back on
 * destruction, so the lifetime of one object brackets the code that needs them.
 */
#include "ChineseLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cerrno>
#include <clocale>
#include <cstring>

ChineseLocale::ChineseLocale()
{
    // setlocale may overwrite its returned text at the next call, so it is copied before the
    // switch.
    if (const char* current = std::setlocale(LC_ALL, nullptr))
        m_previous = current;
    std::setlocale(LC_ALL, "zh_CN.UTF-8");
    m_translated = m_translator.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath))
                && QCoreApplication::installTranslator(&m_translator);
}

ChineseLocale::~ChineseLocale()
{
    if (m_translated)
        QCoreApplication::removeTranslator(&m_translator);
    std::setlocale(LC_ALL, m_previous.isEmpty() ? "C" : m_previous.constData());
}

bool ChineseLocale::isSet() const
{
    return m_translated && std::strcmp(std::strerror(ENOSPC), "No space left on device") != 0;
}
