#pragma once

#include "FileFaults.h"
#include "SystemError.h"

#include <QByteArray>

class QFileDevice;

// A file written as its bytes arrive (a download, a reply kept on disk).
// The first failure is kept as it happens, with its error number, for the
// file forgets it at its next write: a full disk is then told as one, not
// as the network failure that follows when the transfer is given up.
// Once a step has failed the later ones do nothing.
class StreamedFile
{
public:
    // `file` is open for writing and outlives this object.
    explicit StreamedFile(QFileDevice* file);

    // False once a write has failed, this one or an earlier one.
    bool write(const QByteArray& bytes);
    // Brings what Qt still buffers to the file; false as write().
    bool flush();

    bool failed() const { return !m_error.isEmpty(); }
    // The failure; empty while none.
    SystemError error() const { return m_error; }

private:
    // The test seam's failure of `step`, kept as a real one would be.
    bool faulted(FileFaults::Step step);

    QFileDevice* m_file;
    SystemError m_error;
};
