/*
 * Runs the engine's quick_check on a bank and hands a finding to BankDamage. run() calls examine()
 * on the thread, and cancel() reaches it through the shared atomic m_cancel, which the engine
 * polls while it works.
 */
#include "BankQuickCheck.h"

#include "BankDamage.h"
#include "CipherVfs.h"

#include <QFile>

#include <sqlite3.h>

namespace {
// A non-zero return makes the engine break off the running statement with SQLITE_INTERRUPT.
int stopWhenCancelled(void* flag)
{
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}
}

BankQuickCheck::BankQuickCheck(const QString& file, const QByteArray& key, QObject* parent)
    : QThread(parent)
    , m_file(file)
    , m_key(key)
{
}

BankQuickCheck::~BankQuickCheck()
{
    // Cancel comes before the wait to keep it short; the wait is needed because run() uses the
    // members.
    cancel();
    wait();
}

void BankQuickCheck::cancel()
{
    m_cancel = true;
}

QString BankQuickCheck::examine(const QString& file, const QByteArray& key, const std::atomic<bool>* cancel,
                                int* engineCode, bool* whole)
{
    *engineCode = SQLITE_OK;
    // Stays false unless the engine answers "ok", so an empty finding alone does not prove a whole
    // bank: the open may have failed.
    if (whole)
        *whole = false;
    if (cancel && cancel->load())
        return QString();
    sqlite3* handle = nullptr;
    int rc = CipherVfs::registerVfs();
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, CipherVfs::name());
    QString finding;
    if (rc == SQLITE_OK) {
        if (!key.isEmpty())
            CipherVfs::key(handle, key.constData(), key.size());
        // Polls the flag about every 1000 steps of the engine's virtual machine.
        if (cancel)
            sqlite3_progress_handler(handle, 1000, stopWhenCancelled, const_cast<std::atomic<bool>*>(cancel));
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const QString first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
                if (first != QLatin1String("ok")) {
                    // A finding arrives as an ordinary result row, with no error code of its own,
                    // so one is supplied.
                    finding = first;
                    *engineCode = SQLITE_CORRUPT;
                } else if (whole) {
                    *whole = true;
                }
                rc = SQLITE_OK;
            }
        }
        // Other errors leave the finding empty and `whole` false. Code and message are read before
        // the connection closes.
        if (rc != SQLITE_OK && rc != SQLITE_DONE && BankDamage::isDamage(sqlite3_extended_errcode(handle))) {
            finding = QString::fromUtf8(sqlite3_errmsg(handle));
            *engineCode = sqlite3_extended_errcode(handle);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return finding;
}

void BankQuickCheck::run()
{
    int code = 0;
    bool whole = false;
    const QString finding = examine(m_file, m_key, &m_cancel, &code, &whole);
    // A cancel that comes after the engine's answer still withdraws it.
    m_whole = whole && !m_cancel;
    if (!finding.isEmpty())
        BankDamage::instance()->report(m_file, code, finding);
}
