#include "BankFileCheck.h"

#include "CipherVfs.h"
#include "ConfigFile.h"
#include "PageCipher.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>

namespace {
const char kMagic[] = "SQLite format 3";  // and its terminating zero: 16 bytes

bool isMagic(const unsigned char* header)
{
    return std::memcmp(header, kMagic, 16) == 0;
}

bool isWal(const unsigned char* header)
{
    return header[18] == 2 || header[19] == 2;
}

int pageSize(const unsigned char* header)
{
    const int n = (header[16] << 8) | header[17];
    return n == 1 ? 65536 : n;
}

// The page count in the header, or 0 when the header does not vouch for it
// (its change counter differs from the one it was written with).
qint64 declaredPages(const unsigned char* header)
{
    auto word = [header](int at) {
        return quint32(header[at]) << 24 | quint32(header[at + 1]) << 16 | quint32(header[at + 2]) << 8 | header[at + 3];
    };
    return word(24) == word(92) ? qint64(word(28)) : 0;
}

// Text in place of a bank: printable ASCII, blanks and line ends, or UTF-8.
bool looksLikeText(const QByteArray& bytes)
{
    int high = 0;
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (u == 0 || (u < 0x20 && u != '\n' && u != '\r' && u != '\t'))
            return false;
        if (u >= 0x80)
            ++high;
    }
    return high * 4 < bytes.size();
}
}

BankFileCheck::Problem BankFileCheck::examinePath(const QString& file)
{
    const QFileInfo info(file);
    if (info.isSymLink() && !info.exists())
        return DanglingLink;
    if (!info.exists())
        return Missing;
    if (!info.isFile())
        return NotAFile;
    if (!info.isReadable())
        return Unreadable;
    return Fine;
}

BankFileCheck::Problem BankFileCheck::examine(const QString& file, const QByteArray& key)
{
    const Problem path = examinePath(file);
    if (path != Fine)
        return path;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return Unreadable;
    const qint64 size = f.size();
    if (size == 0)
        return Empty;
    const QByteArray head = f.read(PageCipher::MinPageSize);
    if (head.size() >= 100 && isMagic(reinterpret_cast<const unsigned char*>(head.constData())))
        return isWal(reinterpret_cast<const unsigned char*>(head.constData())) ? WalFile : PlainSqlite;
    if (head.size() < PageCipher::MinPageSize)
        return looksLikeText(head) ? NotADatabase : Damaged;

    // Page 1 deciphered under the key starts with the engine's header when
    // the key fits; a prefix deciphers the same as the whole page.
    unsigned char plain[96];
    std::memcpy(plain, head.constData(), sizeof plain);
    unsigned char derived[PageCipher::KeySize];
    PageCipher cipher;
    const bool deciphered = !key.isEmpty() && PageCipher::deriveKey(key.constData(), key.size(), derived)
                            && cipher.decipher(derived, 1, plain, sizeof plain);
    if (!deciphered || !isMagic(plain))
        return looksLikeText(head) ? NotADatabase : WrongKey;
    if (isWal(plain))
        return WalFile;
    const int page = pageSize(plain);
    if (!PageCipher::isPageSize(page) || size % page != 0)
        return Damaged;
    // A copy cut short at a page boundary: fewer pages than the header
    // counts. Not with a journal beside it, which the engine plays back
    // first (a commit cut off after page 1 leaves the file short that way).
    if (declaredPages(plain) * page > size && !QFileInfo::exists(file + QStringLiteral("-journal")))
        return Damaged;
    return Fine;
}

bool BankFileCheck::opensWithKey(const QString& file, QString* why)
{
    auto refuse = [&](const QString& text) {
        if (why)
            *why = QStringLiteral("题库文件“%1”%2。").arg(file, text);
        return false;
    };
    if (QFileInfo(file).isSymLink())
        return refuse(QStringLiteral("是链接，不能使用"));
    const QByteArray key = ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8();
    const Problem problem = examine(file, key);
    if (problem != Fine)
        return refuse(describe(problem));

    sqlite3* handle = nullptr;
    bool readable = CipherVfs::registerVfs() == SQLITE_OK
        && sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, CipherVfs::name())
            == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    if (readable) {
        CipherVfs::key(handle, key.constData(), key.size());
        readable = sqlite3_prepare_v2(handle, "select count(*) from sqlite_master where type='table' and name='tQue'",
                                      -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1;
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return readable || refuse(QStringLiteral("无法读取，或其中没有题目表"));
}

QString BankFileCheck::describe(Problem problem)
{
    switch (problem) {
    case Fine: return QString();
    case Missing: return QStringLiteral("不存在");
    case DanglingLink: return QStringLiteral("是指向不存在文件的链接");
    case NotAFile: return QStringLiteral("不是普通文件（是文件夹、管道或设备）");
    case Unreadable: return QStringLiteral("无法读取（没有读取权限）");
    case Empty: return QStringLiteral("是空文件");
    case NotADatabase: return QStringLiteral("不是题库文件");
    case PlainSqlite: return QStringLiteral("是未加密的 SQLite 数据库，不是题库");
    case WalFile: return QStringLiteral("是 WAL 模式的数据库，不能作为题库使用");
    case Damaged: return QStringLiteral("已损坏或不完整");
    // Page 1 that does not decipher to the engine's header: a key that does
    // not fit looks exactly like damage there.
    case WrongKey: return QStringLiteral("与配置文件中的题库密码（DBKey）不符，或文件的第一页已损坏");
    }
    return QString();
}
