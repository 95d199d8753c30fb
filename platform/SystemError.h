#pragma once

#include <QString>

class QFileDevice;

// The reason of a failed system call. Its error number says what failed (a
// full disk is ENOSPC in every language); its words are for the log only,
// for they come in the user's language. Taken right after the call that
// failed, before another call can change errno.
class SystemError
{
public:
    SystemError() = default;
    // `words` empty: the system's own for `number`.
    explicit SystemError(int number, const QString& words = QString());

    // errno as it stands.
    static SystemError last();
    // A file's open, write or flush that failed, with errno read at once
    // (`number`). Qt keeps no error number and may have lost it on the way:
    // a write that failed where the disk has no room left is ENOSPC.
    static SystemError ofFile(const QFileDevice& file, int number);
    // Not a system call's failure: words only.
    static SystemError text(const QString& words);

    // No failure.
    bool isEmpty() const { return m_number == 0 && m_words.isEmpty(); }
    int number() const { return m_number; }
    QString words() const;
    // The same number, its words prefixed by `what` (a step, a file).
    SystemError about(const QString& what) const;

private:
    int m_number = 0;
    QString m_words;
};
