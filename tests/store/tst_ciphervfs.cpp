/*
 * Checks an enciphering SQLite VFS layer against a second implementation of its file format built
 * on OpenSSL, and against connections that bypass the layer. Files made through the layer are
 * deciphered with the ref functions and compared, and files enciphered by them are opened through
 * the layer. Conn wraps a connection with optional keying, and its content() hash is the yardstick
 * for whether rows survived a rollback, crash, rekey, attach or vacuum. Each test works in a fresh
 * temporary directory, and initTestCase() must have registered the VFS before a Conn can open
 * through it.
 */
#include "CipherVfs.h"
#include "PageCipher.h"

#include <QtEndian>
#include <QtTest>

#include <openssl/evp.h>
#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Passphrases of these tests only.
const QByteArray kKeyA = QByteArrayLiteral("vfs-test-alpha");
const QByteArray kKeyB = QByteArrayLiteral("vfs-test-beta");
// The explicit length keeps the zero byte as the sixteenth. Searches in raw files use left(15),
// the text without that zero.
const QByteArray kMagic("SQLite format 3\0", 16);

// ---- The file format, recomputed here with OpenSSL alone ---------------

QByteArray digestOf(const EVP_MD* md, const QByteArray& in)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(in.constData(), size_t(in.size()), out, &n, md, nullptr);
    return QByteArray(reinterpret_cast<const char*>(out), int(n));
}

// The passphrase is cut or padded to exactly 32 bytes, so bytes past the 32nd have no effect.
// kKeyA has 14 bytes and takes the first 18 of the pad. With the digest before the loop, SHA-256
// runs 4002 times in all.
QByteArray refKey(const QByteArray& pass)
{
    const QByteArray pad = QByteArray::fromHex("28bf4e5e4e758a4164004e56fffa01082e2e00b6d0683e802f0ca9fe6453697a");
    QByteArray d = digestOf(EVP_sha256(), (pass.left(32) + pad).left(32));
    for (int i = 0; i < 4001; ++i)
        d = digestOf(EVP_sha256(), d);
    return d;
}

// Fixes the byte order, so the derived keys and IVs come out the same on a big-endian host.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Enciphers or deciphers one page with a key and an IV that both depend on the page number. The
// same bytes under another number give another result, so pgno must be the page's real 1-based
// position in the file.
QByteArray refPage(const QByteArray& key, quint32 pgno, const QByteArray& in, bool encipher)
{
    // The salt constant is the one input taken from the layer's own code; the rest of the
    // derivation is repeated here.
    const QByteArray salt(reinterpret_cast<const char*>(PageCipher::Salt), 4);
    const QByteArray pageKey = digestOf(EVP_sha256(), key + le32(pgno) + salt);
    QByteArray seed;
    // The IV seed is four successive values of a multiplicative generator, started from pgno + 1.
    // For page 1, z starts at 2 and becomes 81384, then 1164194329. The product can exceed 32
    // bits, hence the 64-bit type.
    quint64 z = pgno + 1ull;
    for (int j = 0; j < 4; ++j) {
        z = z * 40692 % 2147483399;
        seed += le32(quint32(z));
    }
    const QByteArray iv = digestOf(EVP_md5(), seed);
    QByteArray out(in.size(), '\0');
    int n = 0;
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(c, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(pageKey.constData()),
                      reinterpret_cast<const unsigned char*>(iv.constData()), encipher ? 1 : 0);
    // Pages are whole multiples of the 16-byte AES block, so input and output have equal length.
    // With padding left on, EVP_CipherUpdate would hold back the last block when deciphering, and
    // there is no final call to collect it.
    EVP_CIPHER_CTX_set_padding(c, 0);
    EVP_CipherUpdate(c, reinterpret_cast<unsigned char*>(out.data()), &n,
                     reinterpret_cast<const unsigned char*>(in.constData()), in.size());
    EVP_CIPHER_CTX_free(c);
    return out;
}

// Treats the file as a run of independent pages, each with its own number. With 4096-byte pages,
// offset 8192 is page 3. A wrong pageSize would shift the numbers and so give wrong keys.
QByteArray refFile(const QByteArray& key, const QByteArray& file, int pageSize, bool encipher)
{
    QByteArray out;
    for (int off = 0; off < file.size(); off += pageSize)
        out += refPage(key, quint32(off / pageSize) + 1, file.mid(off, pageSize), encipher);
    return out;
}

// ---- Files and connections ----------------------------------------------

QByteArray readAll(const QString& path)
{
    // A file that can't be opened reads as empty, so a caller that needs it to exist must check
    // for that separately.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Keying of a test file: null = plain, else a passphrase.
struct Conn
{
    sqlite3* db = nullptr;

    // A null key skips keying altogether, while an empty but non-null one still calls
    // CipherVfs::key() with length 0. With layer false the default VFS is used, so the file's
    // bytes are seen as they lie on disk.
    explicit Conn(const QString& path, const QByteArray& key = QByteArray(), bool layer = true,
                  int extraFlags = 0)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | extraFlags,
                        layer ? CipherVfs::name() : nullptr);
        if (!key.isNull())
            CipherVfs::key(db, key.constData(), key.size());
    }
    // Statements must be finalized before this runs, because sqlite3_close() refuses to close a
    // connection that still has some.
    ~Conn() { sqlite3_close(db); }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;

    int exec(const QByteArray& sql) { return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr); }

    // First column of the first row; the error code as text on failure.
    QString value(const QByteArray& sql)
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        QString out;
        // A failed prepare skips the step and falls through to the error text, for instance "error
        // 26" for SQLITE_NOTADB. A statement that ends without a row, or yields an SQL NULL, gives
        // an empty string.
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else if (rc != SQLITE_DONE)
            out = QStringLiteral("error %1").arg(rc);
        sqlite3_finalize(st);
        return out;
    }

    // Question-like rows, some long enough to overflow small pages.
    bool fill(int rows)
    {
        // BEGIN comes last, so the inserts below share one transaction, ended by the COMMIT at the
        // end.
        if (exec("CREATE TABLE question(id INTEGER PRIMARY KEY, cate INTEGER, body TEXT);"
                 "CREATE INDEX question_cate ON question(cate); BEGIN")
            != SQLITE_OK)
            return false;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO question(cate, body) VALUES(?, ?)", -1, &st, nullptr);
        for (int i = 0; i < rows; ++i) {
            // The text is repeated 1 to 37 times to vary the row size. Row 36 has 52 bytes of
            // UTF-8 repeated 37 times, 1924 bytes, which can't fit in a 512- or 1024-byte page and
            // needs overflow pages.
            const QByteArray body =
                QStringLiteral("第%1题：患者，男，45岁，反复上腹痛。").arg(i).repeated(1 + i % 37).toUtf8();
            sqlite3_bind_int(st, 1, i % 23);
            sqlite3_bind_text(st, 2, body.constData(), body.size(), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                break;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        return exec("COMMIT") == SQLITE_OK;
    }

    // Hash of every row, or the error code; with the integrity check's verdict.
    QByteArray content()
    {
        // The integrity check also covers the index, which the row hash below would not notice.
        // Its failure text can never equal a hash, so comparisons with good content fail and show
        // the reason.
        const QString check = value("PRAGMA integrity_check");
        if (check != QLatin1String("ok"))
            return "integrity: " + check.toUtf8();
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT id, cate, body FROM question ORDER BY id", -1, &st, nullptr);
        QCryptographicHash h(QCryptographicHash::Sha256);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Only row values enter the hash. Two files with different page sizes, keys or free
            // pages therefore give the same result when they hold the same rows.
            h.addData(QByteArray::number(sqlite3_column_int(st, 0)) + ':' + QByteArray::number(sqlite3_column_int(st, 1)));
            h.addData(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2));
        }
        sqlite3_finalize(st);
        // The hash counts only if the scan reached its end; a read error part-way returns the code
        // instead of a hash over some of the rows.
        return rc == SQLITE_DONE ? h.result().toHex() : "error " + QByteArray::number(rc);
    }
};

// Builds a bank file with the given keying; returns its content hash.
QByteArray makeBank(const QString& path, const QByteArray& key, int rows = 300, int pageSize = 4096)
{
    // The connection closes on return, so callers can read the finished file from disk straight
    // away.
    Conn c(path, key);
    // This must come before fill(), since the page size is settled once the first table is
    // written.
    c.exec("PRAGMA page_size=" + QByteArray::number(pageSize));
    return c.fill(rows) ? c.content() : QByteArray("fill failed");
}

// Every record of the synced segments of a rollback journal.
struct JournalRecord
{
    quint32 pgno;
    // Page bytes as they stand in the journal, thus still enciphered for a keyed file.
    QByteArray image;
    quint32 checksum;
    // Copied from the header of the segment that holds the record; the checksum starts from this
    // value.
    quint32 nonce;
};

// Walks the journal segment by segment. A header holds its magic, then big-endian fields: record
// count at 8, nonce at 12, sector size at 20 and page size at 24. Records start one sector after
// the header, each a 4-byte page number, the page image and a 4-byte checksum.
QList<JournalRecord> journalRecords(const QByteArray& j)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QList<JournalRecord> out;
    qint64 hdr = 0;
    while (hdr + 28 <= j.size() && j.mid(int(hdr), 8) == magic) {
        const uchar* h = reinterpret_cast<const uchar*>(j.constData()) + hdr;
        const quint32 nRec = qFromBigEndian<quint32>(h + 8);
        const quint32 nonce = qFromBigEndian<quint32>(h + 12);
        const quint32 sector = qFromBigEndian<quint32>(h + 20);
        const quint32 pageSize = qFromBigEndian<quint32>(h + 24);
        qint64 off = hdr + sector;
        // A count of 0 marks a segment whose header was not yet updated by a sync, and all ones
        // means the count must be worked out from the file size. Both end the walk, as does a zero
        // sector size, which would otherwise divide by zero below.
        if (nRec == 0 || nRec == 0xffffffffu || sector == 0)
            break;
        // The size check stops at a record cut off by the end of the file, so no read goes past
        // the buffer.
        for (quint32 i = 0; i < nRec && off + pageSize + 8 <= j.size(); ++i) {
            const uchar* r = reinterpret_cast<const uchar*>(j.constData()) + off;
            out.append({qFromBigEndian<quint32>(r), j.mid(int(off + 4), int(pageSize)),
                        qFromBigEndian<quint32>(r + 4 + pageSize), nonce});
            off += pageSize + 8;
        }
        // The next header begins on a sector boundary. With 512-byte sectors and 4096-byte pages,
        // three records of 4104 bytes from offset 512 end at 12824, which rounds up to 13312.
        hdr = (off + sector - 1) / sector * sector;
    }
    return out;
}

// SQLite's journal checksum without the nonce: it adds every 200th byte, counting back from the
// end. A 4096-byte page contributes the 20 bytes at 3896, 3696 and so on down to 96.
quint32 sampleSum(const QByteArray& page)
{
    quint32 s = 0;
    for (int i = page.size() - 200; i > 0; i -= 200)
        s += uchar(page[i]);
    return s;
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row.
// init() runs before every row, so rows can't see each other's files.
class TestCipherVfs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void formatMatchesReference_data();
    void formatMatchesReference();
    void unusableKeyingFailsFirstStatement_data();
    void unusableKeyingFailsFirstStatement();
    void emptyKeyChangesNothing();
    void rollbackRestoresPages_data();
    void rollbackRestoresPages();
    void hotJournalRollsBackAfterCrash_data();
    void hotJournalRollsBackAfterCrash();
    void rekey_data();
    void rekey();
    void failedRekeyKeepsOldKeying_data();
    void failedRekeyKeepsOldKeying();
    void pragmaKeying_data();
    void pragmaKeying();
    void attach_data();
    void attach();
    void vacuum_data();
    void vacuum();
    void walRefused();
    void inMemoryIgnoresKeys();
    void cipherFailureFailsIo();
    void cipherFailureChild();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced by init(), which also deletes the previous directory with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCipherVfs::initTestCase()
{
    QCOMPARE(CipherVfs::registerVfs(), SQLITE_OK);
    // Registering twice must succeed.
    QCOMPARE(CipherVfs::registerVfs(), SQLITE_OK);
    QVERIFY(sqlite3_vfs_find(CipherVfs::name()));
    // The layer must not become the default VFS, or connections opened with layer false would pass
    // through it and prove nothing.
    QVERIFY(sqlite3_vfs_find(nullptr) != sqlite3_vfs_find(CipherVfs::name()));
}

void TestCipherVfs::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestCipherVfs::formatMatchesReference_data()
{
    QTest::addColumn<int>("pageSize");
    // 512 and 65536 are the smallest and largest page sizes SQLite allows.
    for (int size : {512, 1024, 4096, 65536})
        QTest::newRow(QByteArray::number(size).constData()) << size;
}

void TestCipherVfs::formatMatchesReference()
{
    QFETCH(int, pageSize);
    const QByteArray K = refKey(kKeyA);

    // Written through the layer, read back with the reference and stock SQLite.
    const QString keyed = path("keyed.db");
    const QByteArray content = makeBank(keyed, kKeyA, 300, pageSize);
    const QByteArray disk = readAll(keyed);
    QCOMPARE(disk.size() % pageSize, 0);
    // Several pages are needed to show that the key and IV follow the page number; a one-page file
    // would match even if the number were ignored.
    QVERIFY(disk.size() / pageSize > 3);
    QVERIFY(!disk.contains(kMagic.left(15)));
    const QByteArray plain = refFile(K, disk, pageSize, false);
    QVERIFY(plain.startsWith(kMagic));
    QVERIFY(writeAll(path("plain.db"), plain));
    {
        Conn stock(path("plain.db"), QByteArray(), false);
        QCOMPARE(stock.value("PRAGMA page_size").toInt(), pageSize);
        QCOMPARE(stock.content(), content);
    }

    // Enciphered by the reference, read through the layer.
    QVERIFY(writeAll(path("ref.db"), refFile(K, plain, pageSize, true)));
    // Enciphering the deciphered file gives back the same bytes, so a page on disk depends only on
    // key, page number and content, with nothing random in it.
    QCOMPARE(readAll(path("ref.db")), disk);
    const QString made = path("made-plain.db");
    const QByteArray content2 = makeBank(made, QByteArray(), 200, pageSize);
    QVERIFY(writeAll(path("ref2.db"), refFile(K, readAll(made), pageSize, true)));
    Conn layer(path("ref2.db"), kKeyA);
    QCOMPARE(layer.content(), content2);
}

void TestCipherVfs::unusableKeyingFailsFirstStatement_data()
{
    QTest::addColumn<QByteArray>("fileKey");
    QTest::addColumn<QByteArray>("openKey");
    QTest::newRow("wrong key") << kKeyA << kKeyB;
    QTest::newRow("key on a plain file") << QByteArray() << kKeyA;
    QTest::newRow("no key on an enciphered file") << kKeyA << QByteArray();
}

void TestCipherVfs::unusableKeyingFailsFirstStatement()
{
    QFETCH(QByteArray, fileKey);
    QFETCH(QByteArray, openKey);
    const QString file = path("bank.db");
    makeBank(file, fileKey, 50);
    const QByteArray before = readAll(file);

    Conn c(file, openKey);
    sqlite3_stmt* st = nullptr;
    // Opening and keying read nothing that could expose a bad key. The prepare is the first to
    // need the schema, so it reads page 1 and fails there, leaving st null with nothing to
    // finalize.
    QCOMPARE(sqlite3_prepare_v2(c.db, "SELECT count(*) FROM question", -1, &st, nullptr), SQLITE_NOTADB);
    QCOMPARE(c.exec("INSERT INTO question(cate, body) VALUES(1, 'x')"), SQLITE_NOTADB);
    // Neither the file nor a journal may show any trace of the refused write.
    QCOMPARE(readAll(file), before);
    QVERIFY(!QFile::exists(file + "-journal"));
}

void TestCipherVfs::emptyKeyChangesNothing()
{
    const QString keyed = path("keyed.db"), plain = path("plain.db");
    const QByteArray a = makeBank(keyed, kKeyA, 30);
    const QByteArray b = makeBank(plain, QByteArray(), 30);
    Conn k(keyed, kKeyA);
    // An empty key, in either form, reports success and leaves the keying already in place, so the
    // bank must still read with kKeyA.
    QCOMPARE(CipherVfs::key(k.db, "", 0), 0);
    QCOMPARE(CipherVfs::keyV2(k.db, "main", nullptr, -1), 0);
    QCOMPARE(k.content(), a);
    // This array is empty but not null, so the constructor does call key() with length 0, and the
    // file must stay plain.
    Conn p(plain, QByteArray(""));
    QCOMPARE(p.content(), b);
    QVERIFY(readAll(plain).startsWith(kMagic));
}

void TestCipherVfs::rollbackRestoresPages_data()
{
    QTest::addColumn<int>("cachePages");
    // The bank takes up a couple of hundred 4096-byte pages. 2000 cache pages hold every change in
    // memory, while 5 force changed pages into the file before the rollback.
    QTest::newRow("changes held in the cache") << 2000;
    QTest::newRow("changes spilled into the file") << 5;
}

void TestCipherVfs::rollbackRestoresPages()
{
    QFETCH(int, cachePages);
    const QString file = path("bank.db");
    const QByteArray content = makeBank(file, kKeyA, 800);
    Conn c(file, kKeyA);
    c.exec("PRAGMA cache_size=" + QByteArray::number(cachePages));
    // ROLLBACK TO undoes only the delete, so 800 rows are back while the update is still pending.
    // The full ROLLBACK further down then undoes the update as well.
    QCOMPARE(c.exec("BEGIN; UPDATE question SET body = 'x' || body; SAVEPOINT s;"
                    "DELETE FROM question WHERE id < 400; ROLLBACK TO s"), SQLITE_OK);
    QCOMPARE(c.value("SELECT count(*) FROM question"), QStringLiteral("800"));
    QCOMPARE(c.exec("ROLLBACK"), SQLITE_OK);
    QCOMPARE(c.content(), content);
    // Writing again shows that the connection's cache and file still agree after the rollback.
    QCOMPARE(c.exec("INSERT INTO question(cate, body) VALUES(1, 'after')"), SQLITE_OK);
    QCOMPARE(c.value("PRAGMA integrity_check"), QStringLiteral("ok"));
    QCOMPARE(c.exec("DELETE FROM question WHERE body = 'after'"), SQLITE_OK);
    QCOMPARE(c.content(), content);
}

void TestCipherVfs::hotJournalRollsBackAfterCrash_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::newRow("delete") << QByteArray("delete");
    // A kept journal is reused: a committed transaction goes first.
    QTest::newRow("persist") << QByteArray("persist");
    QTest::newRow("truncate") << QByteArray("truncate");
}

void TestCipherVfs::hotJournalRollsBackAfterCrash()
{
    QFETCH(QByteArray, mode);
    const QString file = path("bank.db");
    makeBank(file, kKeyA, 1500);
    {
        Conn c(file, kKeyA);
        QCOMPARE(c.value("PRAGMA journal_mode=" + mode), QString::fromLatin1(mode));
        QCOMPARE(c.exec("UPDATE question SET cate = 1 WHERE id < 100"), SQLITE_OK);
    }
    // The temporary connection closes at the end of this statement, so none is open at the fork;
    // SQLite connections must not be carried across one.
    const QByteArray content = Conn(file, kKeyA).content();
    const QByteArray before = readAll(file);

    const pid_t child = fork();
    if (child == 0) {
        // A large transaction with a tiny cache spills pages into the file
        // before it commits; the process dies in the middle of it.
        Conn c(file, kKeyA);
        // These journal modes belong to the connection and are not stored in the file, so the
        // child has to set its own.
        c.exec("PRAGMA journal_mode=" + mode);
        c.exec("PRAGMA cache_size=5; BEGIN; UPDATE question SET body = body || '追加', cate = cate + 100");
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Proves that the child died from the signal; reaching _exit(1) would leave a normal exit
    // status.
    QVERIFY(WIFSIGNALED(status));

    // The journal must be read before any connection touches the bank, since the first read
    // through one rolls it back and clears it.
    const QByteArray journal = readAll(file + "-journal");
    QVERIFY(!journal.isEmpty());
    QVERIFY(readAll(file) != before);
    const QList<JournalRecord> records = journalRecords(journal);
    QVERIFY2(records.size() > 10, QByteArray::number(records.size()).constData());
    const QByteArray K = refKey(kKeyA);
    for (const JournalRecord& r : records) {
        // The checksum covers the enciphered image, which deciphers to the
        // page as it was before the transaction.
        QCOMPARE(r.checksum, r.nonce + sampleSum(r.image));
        // Page numbers start at 1, so page 3 is compared with the 4096 bytes at offset 8192.
        QCOMPARE(r.image, before.mid(int((r.pgno - 1) * 4096), 4096));
        const QByteArray page = refPage(K, r.pgno, r.image, false);
        // Page 1 opens with the file header. Other pages start with a b-tree type (2, 5, 10 or
        // 13), or with 0 on overflow and free pages, whose first four bytes are a small big-endian
        // page number.
        if (r.pgno == 1)
            QVERIFY(page.startsWith(kMagic));
        else
            QVERIFY2(QByteArray("\x00\x02\x05\x0a\x0d", 5).contains(page[0]), QByteArray::number(r.pgno).constData());
    }

    // The first read through this connection finds the hot journal and plays it back, which brings
    // back both the rows and the exact file bytes.
    Conn c(file, kKeyA);
    QCOMPARE(c.content(), content);
    // The persist and truncate modes keep the journal file after a rollback, so its absence can be
    // checked only here.
    if (mode == "delete")
        QVERIFY(!QFile::exists(file + "-journal"));
    QCOMPARE(readAll(file), before);
}

void TestCipherVfs::rekey_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("key to another key") << kKeyA << kKeyB;
    QTest::newRow("key to the same key") << kKeyA << kKeyA;
    QTest::newRow("key to plain") << kKeyA << QByteArray("");
    QTest::newRow("plain to key") << QByteArray() << kKeyB;
}

void TestCipherVfs::rekey()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    const QString file = path("bank.db");
    const QByteArray content = makeBank(file, from, 400);
    {
        Conn c(file, from);
        // The tiny cache makes the rekey write pages out while it is still running, not just at
        // commit.
        c.exec("PRAGMA cache_size=5");
        // A length of 0 asks for a plain file. The same connection must read and write under the
        // new keying straight afterwards.
        QCOMPARE(CipherVfs::rekey(c.db, to.constData(), to.size()), 0);
        QCOMPARE(c.content(), content);
        QCOMPARE(c.exec("INSERT INTO question(cate, body) VALUES(7, 'after')"), SQLITE_OK);
        QCOMPARE(c.exec("DELETE FROM question WHERE body = 'after'"), SQLITE_OK);
    }
    const QByteArray disk = readAll(file);
    if (to.isEmpty()) {
        QVERIFY(disk.startsWith(kMagic));
        Conn stock(file, QByteArray(), false);
        QCOMPARE(stock.content(), content);
    } else {
        QVERIFY(!disk.contains(kMagic.left(15)));
        QVERIFY(refPage(refKey(to), 1, disk.left(4096), false).startsWith(kMagic));
        Conn c(file, to);
        QCOMPARE(c.content(), content);
    }
    // The former keying, including none at all, must now be refused with 26, SQLITE_NOTADB. The
    // row that keeps its key is left out because there the old key is still right.
    if (from != to) {
        Conn old(file, from);
        QCOMPARE(old.value("SELECT count(*) FROM question"), QStringLiteral("error 26"));
    }
}

void TestCipherVfs::failedRekeyKeepsOldKeying_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("partWay");
    QTest::newRow("locked, key to key") << kKeyA << kKeyB << false;
    QTest::newRow("locked, key to plain") << kKeyA << QByteArray("") << false;
    QTest::newRow("part-way, key to key") << kKeyA << kKeyB << true;
    QTest::newRow("part-way, key to plain") << kKeyA << QByteArray("") << true;
    QTest::newRow("part-way, plain to key") << QByteArray() << kKeyB << true;
}

void TestCipherVfs::failedRekeyKeepsOldKeying()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, partWay);
    const QString file = path("bank.db");
    const QByteArray content = makeBank(file, from, 800);
    const QByteArray before = readAll(file);
    {
        Conn c(file, from);
        c.exec("PRAGMA cache_size=5");
        QCOMPARE(c.content(), content);
        int rc = 0;
        if (partWay) {
            // The journal runs into a file-size limit half-way through the
            // rewrite, after spilled pages under the new keying reached the
            // file; rolling back must restore the old images byte for byte.
            struct rlimit old;
            ::getrlimit(RLIMIT_FSIZE, &old);
            struct rlimit lim = old;
            // Only the soft limit is lowered, so the process may raise it again without
            // privileges. It applies to every file the process writes, the bank as well as the
            // journal.
            lim.rlim_cur = rlim_t(before.size() / 2);
            // By default this signal would kill the test process; when it is ignored, the write
            // past the limit fails with an error that SQLite can handle.
            auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &lim);
            rc = CipherVfs::rekey(c.db, to.constData(), to.size());
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
            // A journal left behind would mean that the rollback had not finished.
            QVERIFY(!QFile::exists(file + "-journal"));
        } else {
            // The second connection holds the write lock, so the rekey can't start its
            // transaction. It closes at the end of this block, before the content is read again.
            Conn other(file, from);
            QCOMPARE(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
            rc = CipherVfs::rekey(c.db, to.constData(), to.size());
            QCOMPARE(rc, SQLITE_BUSY);
        }
        QVERIFY(rc != SQLITE_OK);
        // The same connection must have gone back to its old keying too; otherwise it could no
        // longer read the restored pages.
        QCOMPARE(c.content(), content);
    }
    QCOMPARE(readAll(file), before);
    Conn again(file, from);
    QCOMPARE(again.content(), content);
}

void TestCipherVfs::pragmaKeying_data()
{
    QTest::addColumn<QByteArray>("pragma");
    QTest::newRow("key") << QByteArray("PRAGMA key='" + kKeyA + "'");
    QTest::newRow("hexkey") << QByteArray("PRAGMA hexkey='" + kKeyA.toHex() + "'");
    QTest::newRow("schema key") << QByteArray("PRAGMA main.key='" + kKeyA + "'");
}

void TestCipherVfs::pragmaKeying()
{
    QFETCH(QByteArray, pragma);
    const QString file = path("bank.db");
    const QByteArray content = makeBank(file, kKeyA, 40);
    Conn c(file);
    QCOMPARE(c.value(pragma), QStringLiteral("ok"));
    QCOMPARE(c.content(), content);
    // Keys are never handed out; a rekey through SQL fails loudly.
    QCOMPARE(c.value("PRAGMA key"), QString());
    QVERIFY(c.exec("PRAGMA rekey='" + kKeyB + "'") != SQLITE_OK);
    QVERIFY(c.exec("PRAGMA hexrekey='00ff'") != SQLITE_OK);
    QCOMPARE(c.content(), content);
}

void TestCipherVfs::attach_data()
{
    QTest::addColumn<int>("mode"); // 0 own key, 1 no key, 2 empty key
    QTest::addColumn<QByteArray>("expectKey");
    QTest::newRow("own key") << 0 << kKeyB;
    QTest::newRow("no key inherits the main key") << 1 << kKeyA;
    QTest::newRow("empty key stays plain") << 2 << QByteArray();
}

void TestCipherVfs::attach()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, expectKey);
    const QString main = path("main.db"), other = path("other.db");
    makeBank(main, kKeyA, 20);
    // attachUri() carries the key inside the database name, so each attached file can have its
    // own. A bare path carries none.
    const std::string name = mode == 0   ? CipherVfs::attachUri(other.toStdString(), kKeyB.constData(), kKeyB.size())
                             : mode == 2 ? CipherVfs::attachUri(other.toStdString(), "", 0)
                                         : other.toStdString();
    {
        // SQLITE_OPEN_URI lets ATTACH read its argument as a URI; without it the whole text could
        // be taken for a plain file name.
        Conn c(main, kKeyA, true, SQLITE_OPEN_URI);
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(c.db, "ATTACH ? AS aux", -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        QCOMPARE(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        QCOMPARE(c.exec("CREATE TABLE aux.copy AS SELECT * FROM question"), SQLITE_OK);
        QCOMPARE(c.value("SELECT count(*) FROM aux.copy"), QStringLiteral("20"));
        QCOMPARE(c.exec("DETACH aux"), SQLITE_OK);
    }
    const QByteArray disk = readAll(other);
    QVERIFY(!disk.isEmpty());
    // Null stands for a file expected to be plain, as in Conn.
    if (expectKey.isNull()) {
        QVERIFY(disk.startsWith(kMagic));
    } else {
        QVERIFY(!disk.contains(kMagic.left(15)));
        QVERIFY(refPage(refKey(expectKey), 1, disk.left(4096), false).startsWith(kMagic));
    }
}

void TestCipherVfs::vacuum_data()
{
    QTest::addColumn<QByteArray>("before"); // statement run ahead of VACUUM
    QTest::addColumn<bool>("into");
    QTest::newRow("in place") << QByteArray() << false;
    // A keyed bank keeps its page size: pages are numbered by it.
    QTest::newRow("page size change dropped") << QByteArray("PRAGMA page_size=1024") << false;
    QTest::newRow("into a new file takes the key") << QByteArray() << true;
}

void TestCipherVfs::vacuum()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, into);
    const QString file = path("bank.db"), copy = path("copy.db");
    makeBank(file, kKeyA, 600);
    QByteArray content;
    {
        Conn c(file, kKeyA);
        // Deleting every second row leaves 300 of 600 and frees pages, giving VACUUM something to
        // remove.
        QCOMPARE(c.exec("DELETE FROM question WHERE id % 2 = 0"), SQLITE_OK);
        content = c.content();
        if (!before.isEmpty())
            QCOMPARE(c.exec(before), SQLITE_OK);
        QCOMPARE(c.exec(into ? QByteArray("VACUUM INTO '" + copy.toUtf8() + "'") : QByteArray("VACUUM")), SQLITE_OK);
    }
    const QString result = into ? copy : file;
    const QByteArray disk = readAll(result);
    QVERIFY(!disk.contains(kMagic.left(15)));
    // Deciphering with 4096 also checks the page size row: had 1024 taken effect, pages would be
    // numbered differently and the result would be garbage.
    const QByteArray plain = refFile(refKey(kKeyA), disk, 4096, false);
    QVERIFY(plain.startsWith(kMagic));
    QVERIFY(writeAll(path("plain.db"), plain));
    Conn stock(path("plain.db"), QByteArray(), false);
    // No free pages remain after a real VACUUM, so this shows the rebuild took place.
    QCOMPARE(stock.value("PRAGMA freelist_count"), QStringLiteral("0"));
    QCOMPARE(stock.content(), content);
}

void TestCipherVfs::walRefused()
{
    const QString file = path("bank.db");
    const QByteArray content = makeBank(file, kKeyA, 40);
    {
        Conn c(file, kKeyA);
        QCOMPARE(c.value("PRAGMA journal_mode=WAL"), QStringLiteral("delete"));
        // Exclusive locking needs no shared memory for a log; still none.
        c.exec("PRAGMA locking_mode=EXCLUSIVE");
        QVERIFY(c.exec("PRAGMA journal_mode=WAL") != SQLITE_OK);
        QCOMPARE(c.exec("INSERT INTO question(cate, body) VALUES(1, 'wal')"), SQLITE_OK);
        QVERIFY(!QFile::exists(file + "-wal"));
    }
    QVERIFY(!readAll(file).contains(kMagic.left(15)));
    Conn c(file, kKeyA);
    QCOMPARE(c.value("PRAGMA journal_mode"), QStringLiteral("delete"));
    // The 40 original rows plus the one inserted after the refusals.
    QCOMPARE(c.value("SELECT count(*) FROM question"), QStringLiteral("41"));
    QCOMPARE(c.value("PRAGMA integrity_check"), QStringLiteral("ok"));
}

void TestCipherVfs::inMemoryIgnoresKeys()
{
    // A database in memory has no file to encipher, yet keying and rekeying it must both report
    // success and leave it usable.
    Conn c(":memory:");
    QCOMPARE(CipherVfs::key(c.db, kKeyA.constData(), kKeyA.size()), 0);
    QVERIFY(c.fill(50));
    QCOMPARE(CipherVfs::rekey(c.db, kKeyB.constData(), kKeyB.size()), 0);
    QCOMPARE(c.value("SELECT count(*) FROM question"), QStringLiteral("50"));
}

void TestCipherVfs::cipherFailureFailsIo()
{
    // A child whose OpenSSL has no usable provider: nothing may be written.
    const QString bank = path("bank.db");
    makeBank(bank, kKeyA, 40);
    const QByteArray before = readAll(bank);
    // This configuration activates only OpenSSL's null provider, which offers no algorithms, so
    // digests and ciphers can't be fetched. OpenSSL reads it while initialising, which is why a
    // new process is needed.
    QVERIFY(writeAll(path("null.cnf"), "openssl_conf = openssl_init\n[openssl_init]\nproviders = provider_sect\n"
                                       "[provider_sect]\nnull = null_sect\n[null_sect]\nactivate = 1\n"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OPENSSL_CONF", path("null.cnf"));
    // The variable tells the child that it is one and also where the bank is, since the child's
    // own init() makes a different directory.
    env.insert("KESTROVA_CIPHER_CHILD", m_dir->path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"cipherFailureChild"});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    // The exit code is not enough, because a skipped test also ends with 0; the PASS line proves
    // that the child's checks ran.
    QVERIFY2(child.exitCode() == 0 && out.contains("PASS   : TestCipherVfs::cipherFailureChild"), out.constData());
    QCOMPARE(readAll(bank), before);
    // Holds as well when new.db was never created, because readAll() then returns nothing.
    QVERIFY(!readAll(path("new.db")).contains(kMagic.left(15)));
}

void TestCipherVfs::cipherFailureChild()
{
    const QString dir = qEnvironmentVariable("KESTROVA_CIPHER_CHILD");
    // In an ordinary run of the whole suite the variable is unset and this slot does nothing.
    if (dir.isEmpty())
        QSKIP("runs as the child of cipherFailureFailsIo");
    Conn bank(dir + "/bank.db", kKeyA);
    const int rc = bank.exec("INSERT INTO question(cate, body) VALUES(1, 'x')");
    // The low byte is the primary code. Extended codes add detail above it, so SQLITE_IOERR_READ,
    // 266, masks to 10, SQLITE_IOERR.
    QVERIFY2((rc & 0xff) == SQLITE_IOERR, QByteArray::number(rc).constData());
    // A new database covers the path where nothing is read first and the failure has to come from
    // enciphering the pages to be written.
    Conn fresh(dir + "/new.db", kKeyA);
    QCOMPARE(fresh.exec("CREATE TABLE t(x); INSERT INTO t VALUES('plain text')") & 0xff, SQLITE_IOERR);
}

// Creates a QCoreApplication, which applicationFilePath() needs to find the program for the child
// run.
QTEST_GUILESS_MAIN(TestCipherVfs)
#include "tst_ciphervfs.moc"
