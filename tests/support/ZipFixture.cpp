/*
 * Collects entries in memory and builds the zip only when bytes() or write() asks for it, in the
 * order the entries were added.
 */
#include "ZipFixture.h"

#include <QBuffer>
#include <QFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

void ZipFixture::addFile(const QString& name, const QByteArray& data, quint32 mode)
{
    m_entries.append({name, data, mode});
}

void ZipFixture::addFolder(const QString& name)
{
    // Octal 040755 is the Unix directory type 040000 with permissions 0755.
    m_entries.append({name, QByteArray(), 040755});
}

void ZipFixture::addSymlink(const QString& name, const QByteArray& linkTarget)
{
    // Type 0120000 marks a symbolic link, whose target a zip stores as the entry's content.
    m_entries.append({name, linkTarget, 0120777});
}

QByteArray ZipFixture::bytes() const
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    for (const Entry& entry : m_entries) {
        QuaZipNewInfo info(entry.name);
        // The upper 16 bits carry the Unix mode: 0100644 is 0x81A4 and becomes 0x81A40000.
        info.externalAttr = entry.mode << 16;
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, info))
            return QByteArray();
        out.write(entry.data);
        out.close();
    }
    // Closing writes the central directory, so the buffer is a complete archive only after this.
    zip.close();
    return buffer.data();
}

bool ZipFixture::write(const QString& fileName) const
{
    const QByteArray data = bytes();
    QFile f(fileName);
    return !data.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
