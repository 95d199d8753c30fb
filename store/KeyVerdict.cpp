/*
 * Judges option-letter answers by comparing sets of upper-cased, non-blank characters, so "b a" is
 * right for the key "AB".
 */
#include "KeyVerdict.h"

#include "BankSchema.h"

#include <QSet>

namespace {

QSet<QChar> letters(const QString& text)
{
    QSet<QChar> set;
    for (const QChar c : text) {
        if (!c.isSpace())
            set.insert(c.toUpper());
    }
    return set;
}

} // namespace

bool KeyVerdict::judgedByLetters(int typeId)
{
    using namespace BankSchema;
    switch (typeId) {
    case TypeA1:
    case TypeA2:
    case TypeA3:
    case TypeA4:
    case TypeX:
    case TypeB1:
    case TypeTrueFalse:
        return true;
    default:
        return false;
    }
}

bool KeyVerdict::right(const QString& userAnswer, const QString& key)
{
    const QSet<QChar> given = letters(userAnswer);
    // An empty answer is wrong even when the key is empty too, although the two sets would be
    // equal.
    return !given.isEmpty() && given == letters(key);
}
