/*
 * Keeps the first damage reported for the watched bank until it is collected. watch() arms it,
 * report() records and signals, and take() hands the finding over. m_reported blocks further
 * reports until the next watch(), while take() clears only m_pending.
 */
#include "BankDamage.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

BankDamage* BankDamage::instance()
{
    static BankDamage* damage = new BankDamage;
    return damage;
}

bool BankDamage::isDamage(int engineCode)
{
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives
    // 11, SQLITE_CORRUPT.
    const int primary = engineCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString BankDamage::describe(int engineCode)
{
    if ((engineCode & 0xff) == SQLITE_NOTADB)
        return QStringLiteral("已无法作为题库读取（文件头已损坏，或已不是题库文件）");
    return QStringLiteral("已损坏（文件中有数据页内容错误，部分题目和做题记录无法读取）");
}

QString BankDamage::key(const QString& file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, so the cleaned absolute path is
    // used.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void BankDamage::watch(const QString& file)
{
    const QString watched = key(file);
    QMutexLocker locker(&m_mutex);
    m_watched = watched;
    m_reported = false;
    m_pending = false;
}

void BankDamage::report(const QString& file, int engineCode, const QString& engineText)
{
    if (!isDamage(engineCode) || file.isEmpty())
        return;
    const QString reported = key(file);
    {
        QMutexLocker locker(&m_mutex);
        if (m_reported || m_watched.isEmpty() || reported != m_watched)
            return;
        m_reported = true;
        m_pending = true;
        m_file = file;
        // The engine's own words go to the log only.
        m_description = describe(engineCode);
    }
    qDebug() << "[Error:] bank damaged:" << file << engineText;
    // Emitted after the lock is released, because a directly connected slot may call take(), which
    // locks the same non-recursive mutex.
    emit damageFound();
}

bool BankDamage::take(QString* file, QString* description)
{
    QMutexLocker locker(&m_mutex);
    if (!m_pending)
        return false;
    m_pending = false;
    *file = m_file;
    *description = m_description;
    return true;
}
