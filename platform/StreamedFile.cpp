#include "StreamedFile.h"

#include "AtomicFile.h"
#include "FileFaults.h"

#include <QFileDevice>

#include <cerrno>

StreamedFile::StreamedFile(QFileDevice* file)
    : m_file(file)
{
}

bool StreamedFile::write(const QByteArray& bytes)
{
    if (failed() || FileFaults::fails(FileFaults::Step::Write, m_file->fileName(), &m_error))
        return false;
    return AtomicFile::writeAll(*m_file, bytes.constData(), bytes.size(), &m_error);
}

bool StreamedFile::flush()
{
    if (failed() || FileFaults::fails(FileFaults::Step::Sync, m_file->fileName(), &m_error))
        return false;
    if (m_file->flush())
        return true;
    const int number = errno;
    m_error = SystemError::ofFile(*m_file, number);
    return false;
}
