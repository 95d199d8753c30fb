#pragma once

#include <QByteArray>
#include <QString>

// The bank file a whole-bank check last found whole, kept beside it
// ("<bank>.checked") by the file's identity (HomeFiguresCache::stamp): a
// start finds the same file unchanged and does not read all of it again.
// Any write to the bank (an answer, a repair, a restore) changes the
// identity, and the next start checks it again.
class BankCheckRecord
{
public:
    explicit BankCheckRecord(const QString& bankFile);

    // True when the bank is the very file last found whole; false for an
    // empty stamp (the file missing or written a moment ago).
    bool holds(const QByteArray& stamp) const;
    // Keeps `stamp` as found whole; nothing for an empty stamp.
    bool keep(const QByteArray& stamp) const;

    QString recordFile() const { return m_recordFile; }

private:
    QString m_recordFile;
};
