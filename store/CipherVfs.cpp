#include "CipherVfs.h"

#include "CodecState.h"
#include "PageCipher.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

const char kVfsName[] = "kestrova-cipher";

enum class Kind { Database, Journal, Other };

// Our file object; the underlying VFS's object follows it in memory.
struct CipherFile
{
    sqlite3_file base;
    sqlite3_file* real;
    Kind kind;

    // Database files.
    const char* zName;        // as given to xOpen (the pager's own string)
    CodecState* state;        // null while the file is plain
    sqlite3* owner;           // connection whose main database this is
    bool inheritPending;      // attached without a key: take the main one's

    // Journal files: the database they belong to, the page size that the
    // journal header gives, and the record being written or read ("page
    // number, page image, checksum").
    CipherFile* db;
    uint32_t pageSize; // 0 until a header was written or read
    sqlite3_int64 wPgnoOff, wCksumOff;
    uint32_t wPgno, wDelta;
    sqlite3_int64 rPgnoOff, rCksumOff;
    uint32_t rPgno, rDelta;
};

sqlite3_vfs g_vfs;
sqlite3_vfs* g_base = nullptr;
sqlite3_io_methods g_dbMethods;
sqlite3_io_methods g_journalMethods;
sqlite3_io_methods g_plainMethods;

// Main database files of open connections, for attaches that inherit keys.
std::mutex g_registryMutex;
std::vector<CipherFile*> g_registry;

CipherFile* cf(sqlite3_file* p) { return reinterpret_cast<CipherFile*>(p); }
sqlite3_file* real(sqlite3_file* p) { return cf(p)->real; }

uint32_t get32be(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

void put32be(void* p, uint32_t v)
{
    unsigned char* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

// The engine's journal checksum samples every 200th byte from the end.
uint32_t sampleSum(const unsigned char* page, int size)
{
    uint32_t s = 0;
    for (int i = size - 200; i > 0; i -= 200)
        s += page[i];
    return s;
}

// A record's image: a page of the journal's page size right after its page
// number. The engine marks a super-journal name with the pending-byte page.
bool isJournalImage(uint32_t pgno, int amt, uint32_t pageSize)
{
    if (!PageCipher::isPageSize(amt) || (pageSize != 0 && uint32_t(amt) != pageSize))
        return false;
    const uint32_t pendingPage = uint32_t(0x40000000 / amt) + 1;
    return pgno != 0 && pgno != pendingPage;
}

CodecState* keyedState(CipherFile* f)
{
    return f && f->state && f->state->enciphered() ? f->state : nullptr;
}

// ---- database file ------------------------------------------------------

int fileSize(sqlite3_file* r, sqlite3_int64* size)
{
    return r->pMethods->xFileSize(r, size);
}

// Bytes of [off, off+amt) present in the file after a short read.
int presentBytes(sqlite3_file* r, int amt, sqlite3_int64 off)
{
    sqlite3_int64 size = 0;
    if (fileSize(r, &size) != SQLITE_OK || size <= off)
        return 0;
    return int(std::min<sqlite3_int64>(amt, size - off));
}

int dbRead(sqlite3_file* pf, void* buf, int amt, sqlite3_int64 off)
{
    CipherFile* f = cf(pf);
    CodecState* s = keyedState(f);
    if (!s)
        return f->real->pMethods->xRead(f->real, buf, amt, off);
    if (s->broken())
        return SQLITE_IOERR_READ;
    if (!s->hasReadKey())
        return f->real->pMethods->xRead(f->real, buf, amt, off);

    unsigned char* out = static_cast<unsigned char*>(buf);
    if (off != 0 && PageCipher::isPageSize(amt) && off % amt == 0) {
        int rc = f->real->pMethods->xRead(f->real, buf, amt, off);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
            return rc;
        // A short read deciphers only the whole blocks present.
        const int present = rc == SQLITE_OK ? amt : presentBytes(f->real, amt, off);
        const int blocks = present & ~(PageCipher::BlockSize - 1);
        std::memset(out + blocks, 0, amt - blocks);
        if (!s->decipherRead(uint32_t(off / amt) + 1, out, blocks))
            return SQLITE_IOERR_READ;
        return rc;
    }

    // The start of page 1: the header at open, the change counter at every
    // transaction, page 1 at a size assumed before the real one is known.
    // Page 1's key and IV do not depend on the page size, and CBC deciphers
    // a prefix the same as the whole, so this needs no page size.
    if (off == 0 || off + amt <= PageCipher::MinPageSize) {
        const sqlite3_int64 end = off + amt;
        const int len = int((end + PageCipher::BlockSize - 1) & ~sqlite3_int64(PageCipher::BlockSize - 1));
        if (len > PageCipher::MaxPageSize)
            return SQLITE_IOERR_READ;
        unsigned char* tmp = s->pageBuffer();
        int rc = f->real->pMethods->xRead(f->real, tmp, len, 0);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
            return rc;
        const int present = rc == SQLITE_OK ? len : presentBytes(f->real, len, 0);
        const int blocks = present & ~(PageCipher::BlockSize - 1);
        std::memset(tmp + blocks, 0, len - blocks);
        if (blocks != len || !s->cachedPrefix(tmp, size_t(len), tmp)) {
            unsigned char raw[CodecState::PrefixSize];
            const size_t keep = std::min<size_t>(size_t(blocks), sizeof raw);
            std::memcpy(raw, tmp, keep);
            if (!s->decipherRead(1, tmp, blocks))
                return SQLITE_IOERR_READ;
            s->rememberPrefix(raw, tmp, keep);
        }
        std::memcpy(out, tmp + off, amt);
        return present >= end ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
    }
    // Nothing else reads a keyed database file; never hand out ciphertext.
    return SQLITE_IOERR_READ;
}

int dbWrite(sqlite3_file* pf, const void* buf, int amt, sqlite3_int64 off)
{
    CipherFile* f = cf(pf);
    CodecState* s = keyedState(f);
    if (!s)
        return f->real->pMethods->xWrite(f->real, buf, amt, off);
    // Plain bytes never reach a keyed file: only whole pages are written.
    if (s->broken() || !PageCipher::isPageSize(amt) || off % amt != 0)
        return SQLITE_IOERR_WRITE;

    const uint32_t pgno = uint32_t(off / amt) + 1;
    const unsigned char* data = static_cast<const unsigned char*>(buf);
    // A header that asks for a write-ahead log would make the bank
    // unopenable here: the layer offers no WAL.
    if (pgno == 1 && (data[18] == 2 || data[19] == 2))
        return SQLITE_IOERR_WRITE;
    // A page played back from the journal goes back as the journal holds it,
    // under the key the file had before the transaction.
    const unsigned char* cipher = s->playbackCipherFor(pgno, data, size_t(amt));
    if (!cipher && !s->hasWriteKey())
        return f->real->pMethods->xWrite(f->real, buf, amt, off);
    if (!cipher) {
        if (!s->encipherForFile(pgno, data, size_t(amt)))
            return SQLITE_IOERR_WRITE;
        cipher = s->pageBuffer();
    }
    const int rc = f->real->pMethods->xWrite(f->real, cipher, amt, off);
    if (pgno == 1 && rc == SQLITE_OK && s->writesUnderReadKey())
        s->rememberPrefix(cipher, data, size_t(amt));
    s->dropPlayback();
    return rc;
}

// Attached without a key of its own: takes the keys of the main database
// of the connection it was attached to. Runs at the first lock, when the
// engine has entered the new database in its connection.
void inheritKeys(CipherFile* f)
{
    f->inheritPending = false;
    if (f->state)
        return;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (CipherFile* m : g_registry) {
        if (m == f || !keyedState(m))
            continue;
        sqlite3* db = m->owner;
        sqlite3_mutex* mx = sqlite3_db_mutex(db);
        // A connection busy on another thread is not the one attaching.
        if (mx && sqlite3_mutex_try(mx) != SQLITE_OK)
            continue;
        bool found = false;
        for (int i = 2; const char* name = sqlite3_db_name(db, i); ++i) {
            if (sqlite3_db_filename(db, name) == f->zName) {
                found = true;
                break;
            }
        }
        if (mx)
            sqlite3_mutex_leave(mx);
        if (found) {
            f->state = new (std::nothrow) CodecState;
            if (f->state)
                f->state->copyKeysFrom(*m->state);
            return;
        }
    }
}

int dbLock(sqlite3_file* pf, int level)
{
    CipherFile* f = cf(pf);
    if (f->inheritPending)
        inheritKeys(f);
    return f->real->pMethods->xLock(f->real, level);
}

// Leading hexadecimal digit pairs of text as bytes.
std::string hexBytes(const char* text)
{
    std::string out;
    auto nibble = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    for (const char* p = text; p[0] && p[1]; p += 2) {
        const int hi = nibble(p[0]), lo = nibble(p[1]);
        if (hi < 0 || lo < 0)
            break;
        out.push_back(char(hi << 4 | lo));
    }
    return out;
}

void keyFile(CipherFile* f, const void* key, int nKey)
{
    f->inheritPending = false;
    if (!key || nKey <= 0)
        return;
    if (!f->state)
        f->state = new (std::nothrow) CodecState;
    if (f->state)
        f->state->setKey(key, nKey);
}

int pragma(CipherFile* f, char** args)
{
    const char* name = args[1];
    const char* value = args[2];
    const bool hex = sqlite3_stricmp(name, "hexkey") == 0 || sqlite3_stricmp(name, "hexrekey") == 0;
    if (sqlite3_stricmp(name, "rekey") == 0 || sqlite3_stricmp(name, "hexrekey") == 0) {
        // Re-enciphering runs through the backup API on the connection;
        // this hook has no connection to run it on. Never succeed silently.
        args[0] = sqlite3_mprintf("%s is not available on this connection", name);
        return SQLITE_ERROR;
    }
    if (hex || sqlite3_stricmp(name, "key") == 0) {
        if (!value)
            return SQLITE_OK; // keys are never handed out
        const std::string k = hex ? hexBytes(value) : std::string(value);
        keyFile(f, k.data(), int(k.size()));
        if (!k.empty())
            args[0] = sqlite3_mprintf("ok");
        return SQLITE_OK;
    }
    if (sqlite3_stricmp(name, "page_size") == 0 && value && keyedState(f)) {
        // A keyed database keeps its page size: a VACUUM that changed it
        // would rewrite pages under the old page numbering.
        sqlite3_int64 size = 0;
        if (fileSize(f->real, &size) == SQLITE_OK && size > 0)
            return SQLITE_OK;
    }
    return SQLITE_NOTFOUND;
}

int dbFileControl(sqlite3_file* pf, int op, void* arg)
{
    CipherFile* f = cf(pf);
    if (op == SQLITE_FCNTL_PRAGMA) {
        const int rc = pragma(f, static_cast<char**>(arg));
        if (rc != SQLITE_NOTFOUND)
            return rc;
    }
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

int dbDeviceCharacteristics(sqlite3_file* pf)
{
    // Batch-atomic or atomic writes would let the engine keep its journal
    // in memory or skip it, bypassing the enciphered journal.
    const int mask = SQLITE_IOCAP_ATOMIC | SQLITE_IOCAP_ATOMIC512 | SQLITE_IOCAP_ATOMIC1K | SQLITE_IOCAP_ATOMIC2K
                     | SQLITE_IOCAP_ATOMIC4K | SQLITE_IOCAP_ATOMIC8K | SQLITE_IOCAP_ATOMIC16K | SQLITE_IOCAP_ATOMIC32K
                     | SQLITE_IOCAP_ATOMIC64K | SQLITE_IOCAP_BATCH_ATOMIC;
    return real(pf)->pMethods->xDeviceCharacteristics(real(pf)) & ~mask;
}

int anyClose(sqlite3_file* pf)
{
    CipherFile* f = cf(pf);
    if (f->owner) {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_registry.erase(std::remove(g_registry.begin(), g_registry.end(), f), g_registry.end());
    }
    delete f->state;
    f->state = nullptr;
    return f->real->pMethods->xClose(f->real);
}

// ---- journal file -------------------------------------------------------

int journalWrite(sqlite3_file* pf, const void* buf, int amt, sqlite3_int64 off)
{
    CipherFile* f = cf(pf);
    sqlite3_file* r = f->real;
    if (amt == 4) {
        if (off == f->wCksumOff) {
            // The engine summed the plain image; the file holds the sum of
            // the enciphered one, as the format has always had it.
            unsigned char v[4];
            put32be(v, get32be(buf) + f->wDelta);
            f->wCksumOff = f->wPgnoOff = -1;
            return r->pMethods->xWrite(r, v, 4, off);
        }
        f->wPgnoOff = off;
        f->wPgno = get32be(buf);
        f->wCksumOff = -1;
        return r->pMethods->xWrite(r, buf, amt, off);
    }
    // The first header (its magic may come later, once the journal is
    // synced) gives the page size of every record.
    if (off == 0 && amt >= 28)
        f->pageSize = get32be(static_cast<const unsigned char*>(buf) + 24);
    const bool image = off == f->wPgnoOff + 4 && isJournalImage(f->wPgno, amt, f->pageSize);
    f->wPgnoOff = f->wCksumOff = -1;
    CodecState* s = image ? keyedState(f->db) : nullptr;
    if (!s)
        return r->pMethods->xWrite(r, buf, amt, off);
    if (s->broken())
        return SQLITE_IOERR_WRITE;
    if (!s->hasReadKey()) // the file is still plain: so are its images
        return r->pMethods->xWrite(r, buf, amt, off);
    const unsigned char* plain = static_cast<const unsigned char*>(buf);
    // The old image is normally what the file holds under the read key; its
    // ciphertext, once checked, spares a serial CBC encryption.
    unsigned char* c = s->pageBuffer();
    sqlite3_file* d = f->db->real;
    const bool fromFile = d->pMethods->xRead(d, c, amt, sqlite3_int64(f->wPgno - 1) * amt) == SQLITE_OK
                          && s->deciphersTo(f->wPgno, c, plain, size_t(amt));
    if (!fromFile && !s->encipherForJournal(f->wPgno, plain, size_t(amt)))
        return SQLITE_IOERR_WRITE;
    f->wDelta = sampleSum(s->pageBuffer(), amt) - sampleSum(plain, amt);
    f->wCksumOff = off + amt;
    return r->pMethods->xWrite(r, s->pageBuffer(), amt, off);
}

int journalRead(sqlite3_file* pf, void* buf, int amt, sqlite3_int64 off)
{
    CipherFile* f = cf(pf);
    sqlite3_file* r = f->real;
    if (amt == 4) {
        const int rc = r->pMethods->xRead(r, buf, amt, off);
        // The first header's page size (records start a sector further on).
        if (rc == SQLITE_OK && off == 24)
            f->pageSize = get32be(buf);
        if (rc == SQLITE_OK && off == f->rCksumOff) {
            put32be(buf, get32be(buf) + f->rDelta);
            f->rCksumOff = f->rPgnoOff = -1;
        } else {
            f->rPgnoOff = rc == SQLITE_OK ? off : -1;
            f->rPgno = rc == SQLITE_OK ? get32be(buf) : 0;
            f->rCksumOff = -1;
        }
        return rc;
    }
    const bool image = off == f->rPgnoOff + 4 && isJournalImage(f->rPgno, amt, f->pageSize);
    f->rPgnoOff = f->rCksumOff = -1;
    CodecState* s = image ? keyedState(f->db) : nullptr;
    if (!s)
        return r->pMethods->xRead(r, buf, amt, off);
    if (s->broken())
        return SQLITE_IOERR_READ;
    const int rc = r->pMethods->xRead(r, buf, amt, off);
    if (rc != SQLITE_OK)
        return rc;
    unsigned char* data = static_cast<unsigned char*>(buf);
    if (!s->hasReadKey()) {
        s->notePlayback(f->rPgno, data, data, size_t(amt));
        return SQLITE_OK;
    }
    // Keep the ciphertext for the write back into the database file.
    unsigned char* cipher = s->pageBuffer();
    std::memcpy(cipher, data, size_t(amt));
    if (!s->decipherRead(f->rPgno, data, size_t(amt)))
        return SQLITE_IOERR_READ;
    f->rDelta = sampleSum(data, amt) - sampleSum(cipher, amt);
    f->rCksumOff = off + amt;
    s->notePlayback(f->rPgno, cipher, data, size_t(amt));
    return SQLITE_OK;
}

// ---- forwarding ---------------------------------------------------------

int fwdRead(sqlite3_file* p, void* b, int n, sqlite3_int64 o) { return real(p)->pMethods->xRead(real(p), b, n, o); }
int fwdWrite(sqlite3_file* p, const void* b, int n, sqlite3_int64 o) { return real(p)->pMethods->xWrite(real(p), b, n, o); }
int fwdTruncate(sqlite3_file* p, sqlite3_int64 n) { return real(p)->pMethods->xTruncate(real(p), n); }
int fwdSync(sqlite3_file* p, int flags) { return real(p)->pMethods->xSync(real(p), flags); }
int fwdFileSize(sqlite3_file* p, sqlite3_int64* n) { return real(p)->pMethods->xFileSize(real(p), n); }
int fwdLock(sqlite3_file* p, int l) { return real(p)->pMethods->xLock(real(p), l); }
int fwdUnlock(sqlite3_file* p, int l) { return real(p)->pMethods->xUnlock(real(p), l); }
int fwdCheckReserved(sqlite3_file* p, int* r) { return real(p)->pMethods->xCheckReservedLock(real(p), r); }
int fwdFileControl(sqlite3_file* p, int op, void* a) { return real(p)->pMethods->xFileControl(real(p), op, a); }
int fwdSectorSize(sqlite3_file* p) { return real(p)->pMethods->xSectorSize(real(p)); }
int fwdDeviceCharacteristics(sqlite3_file* p) { return real(p)->pMethods->xDeviceCharacteristics(real(p)); }

// Version 1 methods: no shared memory (so no WAL) and no memory mapping,
// both of which would bypass xRead/xWrite.
sqlite3_io_methods makeMethods()
{
    sqlite3_io_methods m{};
    m.iVersion = 1;
    m.xClose = anyClose;
    m.xRead = fwdRead;
    m.xWrite = fwdWrite;
    m.xTruncate = fwdTruncate;
    m.xSync = fwdSync;
    m.xFileSize = fwdFileSize;
    m.xLock = fwdLock;
    m.xUnlock = fwdUnlock;
    m.xCheckReservedLock = fwdCheckReserved;
    m.xFileControl = fwdFileControl;
    m.xSectorSize = fwdSectorSize;
    m.xDeviceCharacteristics = fwdDeviceCharacteristics;
    return m;
}

CipherFile* ourDatabaseFile(sqlite3_file* p)
{
    return p && p->pMethods == &g_dbMethods ? cf(p) : nullptr;
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* pf, int flags, int* pOutFlags)
{
    CipherFile* f = cf(pf);
    std::memset(f, 0, sizeof *f);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->wPgnoOff = f->wCksumOff = f->rPgnoOff = f->rCksumOff = -1;
    f->kind = (flags & SQLITE_OPEN_MAIN_DB) ? Kind::Database
              : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? Kind::Journal
                                                   : Kind::Other;
    if (zName && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)))
        f->db = ourDatabaseFile(sqlite3_database_file_object(zName));
    // A keyed database never gets a write-ahead log: its frames would be plain.
    if ((flags & SQLITE_OPEN_WAL) && keyedState(f->db))
        return SQLITE_CANTOPEN;

    const int rc = g_base->xOpen(g_base, zName, f->real, flags, pOutFlags);
    if (rc != SQLITE_OK) {
        pf->pMethods = nullptr;
        return rc;
    }
    if (f->kind == Kind::Database) {
        f->zName = zName;
        const char* text = zName ? sqlite3_uri_parameter(zName, "key") : nullptr;
        const char* hex = zName ? sqlite3_uri_parameter(zName, "hexkey") : nullptr;
        if (text || hex) {
            const std::string k = hex ? hexBytes(hex) : std::string(text);
            keyFile(f, k.data(), int(k.size()));
        } else {
            f->inheritPending = true;
        }
        pf->pMethods = &g_dbMethods;
    } else {
        pf->pMethods = f->kind == Kind::Journal ? &g_journalMethods : &g_plainMethods;
    }
    return SQLITE_OK;
}

// Every new connection: remember the ones whose main database is ours.
int onConnectionOpened(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_file* p = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &p) == SQLITE_OK) {
        if (CipherFile* f = ourDatabaseFile(p)) {
            std::lock_guard<std::mutex> lock(g_registryMutex);
            f->owner = db;
            f->inheritPending = false;
            g_registry.push_back(f);
        }
    }
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* z, int sync) { return g_base->xDelete(g_base, z, sync); }
int vfsAccess(sqlite3_vfs*, const char* z, int flags, int* out) { return g_base->xAccess(g_base, z, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* z, int n, char* out) { return g_base->xFullPathname(g_base, z, n, out); }
void* vfsDlOpen(sqlite3_vfs*, const char* z) { return g_base->xDlOpen(g_base, z); }
void vfsDlError(sqlite3_vfs*, int n, char* z) { g_base->xDlError(g_base, n, z); }
void (*vfsDlSym(sqlite3_vfs*, void* h, const char* z))(void) { return g_base->xDlSym(g_base, h, z); }
void vfsDlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int vfsRandomness(sqlite3_vfs*, int n, char* z) { return g_base->xRandomness(g_base, n, z); }
int vfsSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int vfsCurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int vfsGetLastError(sqlite3_vfs*, int n, char* z) { return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, z) : 0; }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

int doRegister()
{
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base)
        return SQLITE_ERROR;
    g_dbMethods = makeMethods();
    g_dbMethods.xRead = dbRead;
    g_dbMethods.xWrite = dbWrite;
    g_dbMethods.xLock = dbLock;
    g_dbMethods.xFileControl = dbFileControl;
    g_dbMethods.xDeviceCharacteristics = dbDeviceCharacteristics;
    g_journalMethods = makeMethods();
    g_journalMethods.xRead = journalRead;
    g_journalMethods.xWrite = journalWrite;
    g_plainMethods = makeMethods();

    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = int(sizeof(CipherFile)) + g_base->szOsFile;
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = kVfsName;
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xDlOpen = vfsDlOpen;
    g_vfs.xDlError = vfsDlError;
    g_vfs.xDlSym = vfsDlSym;
    g_vfs.xDlClose = vfsDlClose;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = vfsGetLastError;
    g_vfs.xCurrentTimeInt64 = g_base->iVersion >= 2 && g_base->xCurrentTimeInt64 ? vfsCurrentTimeInt64 : nullptr;
    if (!g_vfs.xCurrentTimeInt64)
        g_vfs.iVersion = 1;

    int rc = sqlite3_vfs_register(&g_vfs, 0);
    if (rc == SQLITE_OK)
        rc = sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(onConnectionOpened));
    return rc;
}

// ---- keying entry points ----------------------------------------------

// Index of the database named zDbName, compared exactly; no name or no
// match means the main database.
int databaseIndex(sqlite3* db, const char* zDbName)
{
    if (zDbName) {
        for (int i = 0; const char* n = sqlite3_db_name(db, i); ++i) {
            if (std::strcmp(n, zDbName) == 0)
                return i;
        }
    }
    return 0;
}

CipherFile* databaseFile(sqlite3* db, int index)
{
    const char* name = sqlite3_db_name(db, index);
    sqlite3_file* p = nullptr;
    if (!name || sqlite3_file_control(db, name, SQLITE_FCNTL_FILE_POINTER, &p) != SQLITE_OK)
        return nullptr;
    return ourDatabaseFile(p);
}

std::string quoteIdentifier(const char* name)
{
    std::string q = "\"";
    for (const char* p = name; *p; ++p) {
        q += *p;
        if (*p == '"')
            q += '"';
    }
    return q + "\"";
}

std::string journalMode(sqlite3* db, const std::string& schema, const char* newMode = nullptr)
{
    std::string sql = "PRAGMA " + schema + ".journal_mode";
    if (newMode)
        sql += std::string("=") + newMode;
    sqlite3_stmt* st = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(st, 0))
            mode = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return mode;
}

// Copies the whole of one database into another through the backup API.
int copyDatabase(sqlite3* to, const char* toName, sqlite3* from, const char* fromName)
{
    sqlite3_backup* b = sqlite3_backup_init(to, toName, from, fromName);
    if (!b)
        return sqlite3_errcode(to);
    int rc = sqlite3_backup_step(b, -1);
    const int finish = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        rc = finish;
    return rc;
}

} // namespace

namespace CipherVfs {

const char* name() { return kVfsName; }

int registerVfs()
{
    static const int rc = doRegister();
    return rc;
}

int key(sqlite3* db, const void* k, int nKey)
{
    return keyV2(db, "main", k, nKey);
}

int keyV2(sqlite3* db, const char* zDbName, const void* k, int nKey)
{
    if (!db)
        return SQLITE_OK;
    const int index = databaseIndex(db, zDbName);
    CipherFile* f = databaseFile(db, index);
    if (!f) // in-memory or not opened through the layer: keys are ignored
        return SQLITE_OK;
    if (!k && nKey > 0 && index != 0) {
        // The engine's way to attach with the main database's keys.
        CipherFile* m = databaseFile(db, 0);
        if (CodecState* ms = keyedState(m)) {
            if (!f->state)
                f->state = new (std::nothrow) CodecState;
            if (f->state)
                f->state->copyKeysFrom(*ms);
        }
        f->inheritPending = false;
        return SQLITE_OK;
    }
    keyFile(f, k, nKey);
    // Temporary tables, sorts and statement journals of a keyed connection
    // stay in memory so that no plain page lands in a temporary file.
    if (keyedState(f))
        sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

int rekey(sqlite3* db, const void* k, int nKey)
{
    return rekeyV2(db, "main", k, nKey);
}

int rekeyV2(sqlite3* db, const char* zDbName, const void* k, int nKey)
{
    if (!db)
        return SQLITE_MISUSE;
    const int index = databaseIndex(db, zDbName);
    CipherFile* f = databaseFile(db, index);
    if (!f)
        return SQLITE_OK;
    const bool newKey = k && nKey > 0;
    if (!newKey && !keyedState(f))
        return SQLITE_OK;

    const char* dbName = sqlite3_db_name(db, index);
    const std::string schema = quoteIdentifier(dbName);
    const std::string mode = journalMode(db, schema);
    if (mode == "wal")
        return SQLITE_ERROR;
    // Rolling back a failed rewrite needs the journal's enciphered images.
    const bool swapMode = mode == "memory" || mode == "off";
    if (swapMode && journalMode(db, schema, "delete") != "delete")
        return SQLITE_ERROR;

    // The rewrite copies the database aside and back again: the way back
    // writes every page in one transaction, journaling each old image under
    // the read key and committing the new one under the write key.
    sqlite3* mem = nullptr;
    int rc = sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = copyDatabase(mem, "main", db, dbName);
    if (rc == SQLITE_OK) {
        if (!f->state)
            f->state = new (std::nothrow) CodecState;
        if (!f->state || !f->state->setWriteKey(k, nKey)) {
            rc = SQLITE_NOMEM;
        } else {
            rc = copyDatabase(db, dbName, mem, "main");
            f->state->finishRekey(rc == SQLITE_OK);
        }
        if (f->state && !f->state->enciphered()) {
            delete f->state;
            f->state = nullptr;
        }
    }
    sqlite3_close(mem);
    if (swapMode)
        journalMode(db, schema, mode.c_str());
    return rc;
}

std::string attachUri(const std::string& path, const void* k, int nKey)
{
    static const char digits[] = "0123456789abcdef";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        } else {
            uri += char(c);
        }
    }
    uri += "?hexkey=";
    const unsigned char* b = static_cast<const unsigned char*>(k);
    for (int i = 0; b && i < nKey; ++i) {
        uri += digits[b[i] >> 4];
        uri += digits[b[i] & 15];
    }
    return uri;
}

} // namespace CipherVfs
