#pragma once

#include <QByteArray>
#include <QTranslator>

// The messages of a Chinese desktop while it lives: the C library's
// (strerror(ENOSPC) reads "设备上没有空间") and Qt's own, as the program
// installs them. tools/setup-deps makes the zh_CN.UTF-8 locale.
class ChineseLocale
{
public:
    ChineseLocale();
    ~ChineseLocale();
    ChineseLocale(const ChineseLocale&) = delete;
    ChineseLocale& operator=(const ChineseLocale&) = delete;

    // The system's words for a full disk are Chinese now.
    bool isSet() const;

private:
    QByteArray m_previous;
    QTranslator m_translator;
    bool m_translated = false;
};
