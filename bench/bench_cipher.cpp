// Cost of the page cipher layer: the same generated bank read and written
// plain (the engine's default VFS) and enciphered (the cipher layer, keyed),
// on the engine's C API so that nothing but the layer differs. Ratios from
// one run, best of interleaved repetitions.
//
//   bench_cipher [questions]      (default 50000)
#include "BankTool.h"
#include "SqliteClass.h"
#include "CipherVfs.h"
#include "PageCipher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace {

// A passphrase of this benchmark only.
const char kPass[] = "bench-cipher-passphrase";

// Thread CPU time, so that other processes on the machine disturb the
// figures less than with wall time (waits for fsync are not counted).
double cpuMicroseconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// Mean CPU time of one call over `repetitions` calls in a row, which makes calls too short for a
// single reading measurable.
double microseconds(const std::function<void()>& body, int repetitions = 1)
{
    const double start = cpuMicroseconds();
    for (int i = 0; i < repetitions; ++i)
        body();
    return (cpuMicroseconds() - start) / repetitions;
}

// Best of several interleaved runs of the plain and the enciphered body.
std::pair<double, double> bestPair(int runs, const std::function<void()>& plain, const std::function<void()>& keyed)
{
    // Starts above any real time, so the first run replaces it. The smallest time is kept because
    // outside disturbance mostly adds to a run.
    double a = 1e300, b = 1e300;
    for (int r = 0; r < runs; ++r) {
        // Odd runs take the enciphered body first, so neither body always follows the other.
        if (r % 2) {
            b = std::min(b, microseconds(keyed));
            a = std::min(a, microseconds(plain));
        } else {
            a = std::min(a, microseconds(plain));
            b = std::min(b, microseconds(keyed));
        }
    }
    return {a, b};
}

sqlite3* openBank(const QString& file, bool keyed, int cacheKiB)
{
    sqlite3* db = nullptr;
    // A null VFS name means the engine's default, so the two kinds of connection differ only here
    // and in the key.
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, keyed ? CipherVfs::name() : nullptr);
    // The key goes in before the first statement, which may already read the file. Its length
    // leaves out the literal's closing zero and must match what `encipherCopy` used.
    if (keyed)
        CipherVfs::key(db, kPass, int(sizeof kPass - 1));
    // A negative cache size is in KiB rather than pages: 2000 KiB is roughly 500 pages of 4096
    // bytes.
    sqlite3_exec(db, QByteArray("PRAGMA cache_size=-" + QByteArray::number(cacheKiB)).constData(), nullptr, nullptr,
                 nullptr);
    return db;
}

bool execOk(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a statement to its end; returns the number of rows.
int run(sqlite3_stmt* st)
{
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++rows;
    // Makes the statement ready to run again. Bound values survive a reset, so a caller that wants
    // another value has to bind it anew.
    sqlite3_reset(st);
    return rows;
}

// Copies the database page by page with the engine's backup, and the VFS on the target side
// enciphers what is written. Both files therefore have the same page layout, and a difference in
// time does not come from where the rows lie.
bool encipherCopy(const QString& plain, const QString& keyed)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    sqlite3_open_v2(plain.toUtf8().constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(keyed.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, CipherVfs::name());
    CipherVfs::key(to, kPass, int(sizeof kPass - 1));
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    // A step of -1 copies all pages at once and ends with SQLITE_DONE; finishing must succeed too
    // before the copy counts.
    const bool ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE && sqlite3_backup_finish(b) == SQLITE_OK;
    sqlite3_close(to);
    sqlite3_close(from);
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int questions = argc > 1 ? std::max(100, atoi(argv[1])) : 50000;
    // Has to come before anything is opened under the cipher VFS's name, as `encipherCopy` does
    // below.
    if (CipherVfs::registerVfs() != SQLITE_OK)
        return 1;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    const QString keyed = dir.filePath(QStringLiteral("keyed.db"));
    BankTool tool(*SqliteClass::getInstance(), err, err);
    if (!tool.generate(BankTool::defaultSourceFolder(), plain, questions, false) || !encipherCopy(plain, keyed)) {
        err << "could not build the banks\n";
        return 1;
    }

    // The questions and lists that exist, to pick from at random.
    std::vector<int> queIds, listIds;
    {
        sqlite3* db = openBank(plain, false, 2000);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT queId, cateListId FROM tQue", -1, &st, nullptr);
        // Both vectors get one entry per question, so they are equally long, and a list with many
        // questions is picked more often below.
        while (sqlite3_step(st) == SQLITE_ROW) {
            queIds.push_back(sqlite3_column_int(st, 0));
            listIds.push_back(sqlite3_column_int(st, 1));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    if (queIds.empty())
        return 1;
    const qint64 bytes = QFileInfo(plain).size();
    out << "bank: " << questions << " questions, " << bytes / 4096 << " pages of 4096 bytes ("
        << bytes / (1024 * 1024) << " MiB), file in the OS cache\n";
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("measure"), -44)
               .arg(QStringLiteral("plain CPU us"), 13)
               .arg(QStringLiteral("keyed CPU us"), 13)
               .arg(QStringLiteral("ratio"), 7);
    // The ratio is enciphered over plain: 13 us against 10 us gives 1.30.
    auto row = [&](const QString& name, std::pair<double, double> t) {
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(name, -44)
                   .arg(t.first, 13, 'f', 1)
                   .arg(t.second, 13, 'f', 1)
                   .arg(t.second / t.first, 7, 'f', 2);
        out.flush();
    };

    // The seed is fixed, so the same bank gives the same picks on each run of the program, and
    // both of its forms are asked for the same lists and questions.
    std::mt19937 random(7);
    std::vector<int> lists(400), ids(200);
    for (int& l : lists)
        l = listIds[random() % listIds.size()];
    for (int& i : ids)
        i = queIds[random() % queIds.size()];

    bool failures = false;
    // One clock per bank, both starting at the same moment and moving on 1 ms per update, so the
    // two banks are given the same sequence of times.
    qint64 stamp[2] = {1700000000000, 1700000000000};
    struct Setting
    {
        const char* name;
        int cacheKiB;
    };
    for (const Setting& s : {Setting{"default cache", 2000}, Setting{"64 MiB cache", 65536}}) {
        sqlite3* dbs[2] = {openBank(plain, false, s.cacheKiB), openBank(keyed, true, s.cacheKiB)};
        sqlite3_stmt* scan[2];
        sqlite3_stmt* page[2];
        sqlite3_stmt* update[2];
        for (int k = 0; k < 2; ++k) {
            sqlite3_prepare_v2(dbs[k], "SELECT count(*), sum(length(queText)), sum(length(answer)), "
                               "sum(userStatus = '3') FROM tQue", -1, &scan[k], nullptr);
            sqlite3_prepare_v2(dbs[k], "SELECT queId, queText, answer, prompt, userAnswer FROM tQue "
                               "WHERE cateListId = ? AND IsDel = '0' ORDER BY ord LIMIT 20", -1, &page[k], nullptr);
            sqlite3_prepare_v2(dbs[k], "UPDATE tQue SET userStatus = ?, userAnswer = ?, userTime = ? "
                               "WHERE queId = ?", -1, &update[k], nullptr);
            run(scan[k]); // warms whatever the cache can hold
        }
        // This and the two below return the body to be timed. `k` is copied into it, since the
        // parameter is gone by the time `bestPair` makes the call; the statements are held by
        // reference and must not be finalized before then.
        auto aggregate = [&](int k) { return [&, k] { run(scan[k]); }; };
        auto pages = [&](int k) {
            return [&, k] {
                for (int l : lists) {
                    sqlite3_bind_int(page[k], 1, l);
                    run(page[k]);
                }
            };
        };
        // Every update stores a new time: the engine skips rewriting a row
        // whose bytes do not change.
        auto updates = [&](int k) {
            return [&, k] {
                int n = 0;
                for (int id : ids) {
                    const QByteArray time =
                        QDateTime::fromMSecsSinceEpoch(++stamp[k]).toString("yyyy-MM-dd hh:mm:ss:zzz").toLatin1();
                    sqlite3_bind_text(update[k], 1, n % 2 ? "3" : "2", -1, SQLITE_STATIC);
                    sqlite3_bind_text(update[k], 2, "A", -1, SQLITE_STATIC);
                    // The literals above last as long as the program, but `time` is gone at the
                    // end of the pass while still bound, so the engine is told to copy it.
                    sqlite3_bind_text(update[k], 3, time.constData(), time.size(), SQLITE_TRANSIENT);
                    sqlite3_bind_int(update[k], 4, id);
                    // No transaction is open around the loop, so each update commits by itself.
                    // The ids were read from this table, so exactly one row has to change.
                    if (sqlite3_step(update[k]) != SQLITE_DONE || sqlite3_changes(dbs[k]) != 1)
                        failures = true;
                    sqlite3_reset(update[k]);
                    ++n;
                }
            };
        };
        const QString tag = QString::fromLatin1(s.name);
        row(QStringLiteral("full-table aggregate, ") + tag, bestPair(11, aggregate(0), aggregate(1)));
        auto t = bestPair(11, pages(0), pages(1));
        // One timed run reads all 400 pages, so a run of 8000 us is printed as 20 us a page.
        row(QStringLiteral("indexed page read (20 rows), ") + tag, {t.first / lists.size(), t.second / lists.size()});
        t = bestPair(5, updates(0), updates(1));
        row(QStringLiteral("one-row update committed, ") + tag, {t.first / ids.size(), t.second / ids.size()});
        // This touches only the connections of this pass, which close at its end, so the next
        // cache setting starts from the default again.
        for (int k = 0; k < 2; ++k)
            execOk(dbs[k], "PRAGMA synchronous=OFF");
        t = bestPair(5, updates(0), updates(1));
        row(QStringLiteral("  the same without fsync, ") + tag, {t.first / ids.size(), t.second / ids.size()});
        // A connection with statements left refuses to close, so they are finalized first.
        for (int k = 0; k < 2; ++k) {
            sqlite3_finalize(scan[k]);
            sqlite3_finalize(page[k]);
            sqlite3_finalize(update[k]);
            sqlite3_close(dbs[k]);
        }
    }

    if (failures)
        out << "an update failed or changed no row: figures are void\n";

    // Where an enciphered page's time goes.
    unsigned char key[PageCipher::KeySize], out32[PageCipher::KeySize], iv[PageCipher::IvSize];
    std::vector<unsigned char> buf(4096, 0x5a);
    PageCipher cipher;
    const int n = 20000;
    // The derivation comes first because the calls below use `key`. It is averaged over 20 calls,
    // the others over 20,000.
    const double derive = microseconds([&] { PageCipher::deriveKey(kPass, int(sizeof kPass - 1), key); }, 20);
    const double pk = microseconds([&] { PageCipher::pageKey(key, 7, out32); }, n);
    const double piv = microseconds([&] { PageCipher::pageIv(7, iv); }, n);
    // The same buffer is worked on again and again; nobody reads its content, only the time
    // counts.
    const double dec = microseconds([&] { cipher.decipher(key, 7, buf.data(), buf.size()); }, n);
    const double enc = microseconds([&] { cipher.encipher(key, 7, buf.data(), buf.size()); }, n);
    // The change counter sits at bytes 24 to 27 of the database header, so the first 48 bytes of
    // page 1 cover it.
    const double prefix = microseconds([&] { cipher.decipher(key, 1, buf.data(), 48); }, n);
    out << "\nper call, us: key derivation " << QString::number(derive, 'f', 0) << ", page key (SHA-256) "
        << QString::number(pk, 'f', 2) << ", IV (MD5) " << QString::number(piv, 'f', 2)
        << ", decipher 4096-byte page (all included) " << QString::number(dec, 'f', 2)
        << ", encipher " << QString::number(enc, 'f', 2) << ", change-counter check (48 bytes) "
        << QString::number(prefix, 'f', 2) << "\n";
    return 0;
}
