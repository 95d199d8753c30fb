/*
 * Keeps one running whole number and hands it out as text, alone or with a fraction.
 */
#include "PaperNumbering.h"

PaperNumbering::PaperNumbering(int fractionDigits)
    : m_fractionDigits(fractionDigits)
{
}

void PaperNumbering::reset()
{
    m_whole = 0;
}

QString PaperNumbering::nextSingle()
{
    ++m_whole;
    return QString::number(m_whole);
}

QStringList PaperNumbering::nextGroupList(const QList<int>& groupIds)
{
    QStringList numbers;
    int fraction = 0;
    for (int i = 0; i < groupIds.size(); ++i) {
        // Only neighbours are compared: after 25, with two digits, the ids 7, 7, 9 give 26.01,
        // 26.02 and 27.01.
        if (i > 0 && groupIds.at(i) == groupIds.at(i - 1)) {
            ++fraction;
        } else {
            ++m_whole;
            fraction = 1;
        }
        numbers << QStringLiteral("%1.%2").arg(m_whole).arg(fraction, m_fractionDigits, 10, QLatin1Char('0'));
    }
    return numbers;
}

int PaperNumbering::whole() const
{
    return m_whole;
}
