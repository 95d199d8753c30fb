#include "StreamedFile.h"

#include "AtomicFile.h"
#include "FileFaults.h"

#include <QFileDevice>

#include <cerrno>

StreamedFile::StreamedFile(QFileDevice* file)
    : m_file(file)
{
}

bool StreamedFile::faulted(FileFaults::Step step)
{
    // Not named without a rule: a temporary file made unnamed would be
    // given a name in its folder, where a stopped program leaves it.
    return FileFaults::active() && FileFaults::fails(step, m_file->fileName(), &m_error);
}

bool StreamedFile::write(const QByteArray& bytes)
{
    if (failed() || faulted(FileFaults::Step::Write))
        return false;
    return AtomicFile::writeAll(*m_file, bytes.constData(), bytes.size(), &m_error);
}

bool StreamedFile::flush()
{
    if (failed() || faulted(FileFaults::Step::Sync))
        return false;
    if (m_file->flush())
        return true;
    const int number = errno;
    m_error = SystemError::ofFile(*m_file, number);
    return false;
}
