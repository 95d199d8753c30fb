/*
 * Keeps one stamp in a small file beside the bank: keep writes header, stamp and newline, and
 * holds accepts only exactly those bytes, so both must change together.
 */
#include "BankCheckRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
const QByteArray kHeader("kestrova-bank-checked 1\n");
}

BankCheckRecord::BankCheckRecord(const QString& bankFile)
{
    const QFileInfo info(bankFile);
    // Only the last suffix is dropped: "a.b.db" gives "a.b.checked".
    m_recordFile = info.dir().filePath(info.completeBaseName() + QStringLiteral(".checked"));
}

bool BankCheckRecord::holds(const QByteArray& stamp) const
{
    if (stamp.isEmpty())
        return false;
    QFile file(m_recordFile);
    // The size is tested before readAll, so an oversized file is never loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096)
        return false;
    return file.readAll() == kHeader + stamp + '\n';
}

bool BankCheckRecord::keep(const QByteArray& stamp) const
{
    if (stamp.isEmpty())
        return false;
    const QByteArray content = kHeader + stamp + '\n';
    // Written aside and renamed: a torn record reads as nothing kept.
    const QString aside = m_recordFile + QStringLiteral(".new");
    QFile file(aside);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        file.remove();
        return false;
    }
    // Closing flushes QFile's buffer, so it has to come before the rename.
    file.close();
    if (std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(m_recordFile).constData()) != 0) {
        QFile::remove(aside);
        return false;
    }
    return true;
}
