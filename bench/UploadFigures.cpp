/*
 * Sets up one or two servers per store, each with its own accounts and logged-in clients, and
 * prints how they take uploads. The servers are prepared, then put through the rates at three
 * client counts, then, if asked, through the growing-account test. The clients' serials tie these
 * steps together: each says which row its account takes next, so a load has to hand the advanced
 * serials back to the contender.
 */
#include "UploadFigures.h"

#include "PgCluster.h"
#include "ServerProgram.h"
#include "StorageFloor.h"
#include "UploadLoad.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <memory>
#include <vector>

namespace UploadFigures {

namespace {

const int kRecords = 50;
// One more client than this is prepared: indexes 0 to 255 carry the rates, and index 256 is kept
// for the account that grows.
const int kMostClients = 256;

// One server program under measurement, with its clients logged in.
struct Contender
{
    QString name;
    // Declared before the server and so destroyed after it: the server has been stopped by the
    // time its database cluster goes.
    std::unique_ptr<PgCluster> cluster;
    std::unique_ptr<ServerProgram> server;
    std::vector<UploadLoad::Client> clients;
};

// Accounts come first, then the server, then the logins, since a login needs the port that `start`
// finds. The first step that fails is printed and ends the preparation.
bool prepare(Contender& c, const QString& program, bool postgres, int clients)
{
    QString url;
    if (postgres) {
        QString error;
        c.cluster = std::make_unique<PgCluster>();
        if (!c.cluster->start(&error) || (url = c.cluster->newDatabase(&error)).isEmpty()) {
            std::printf("%s: no PostgreSQL: %s\n", qPrintable(c.name), qPrintable(error));
            return false;
        }
    }
    c.server = std::make_unique<ServerProgram>(program, url);
    QStringList passwords;
    for (int i = 0; i < clients; ++i) {
        // Pads the index to seven digits, so client 42 ends in 0000042 and the phones all have
        // eleven digits.
        const QString phone = QStringLiteral("1381%1").arg(i, 7, 10, QLatin1Char('0'));
        const QString password = c.server->addAccount(phone);
        if (password.isEmpty()) {
            std::printf("%s: user add failed\n", qPrintable(c.name));
            return false;
        }
        c.clients.push_back({phone, QByteArray(), UploadLoad::addressOf(i), 1});
        passwords << password;
    }
    if (!c.server->start()) {
        std::printf("%s: did not start\n", qPrintable(c.name));
        return false;
    }
    for (int i = 0; i < clients; ++i) {
        UploadLoad::Client& client = c.clients[size_t(i)];
        client.token = c.server->login(client.phone, passwords.at(i), client.address);
        if (client.token.isEmpty()) {
            std::printf("%s: login refused\n", qPrintable(c.name));
            return false;
        }
    }
    return true;
}

// The first `count` clients of `c` for `seconds`.
UploadLoad::Figures load(Contender& c, int count, bool keptOpen, double seconds)
{
    // The load runs on copies, and the loop below brings their serials back. Without that the next
    // load would start again from serials the accounts already hold.
    std::vector<UploadLoad::Client> some(c.clients.begin(), c.clients.begin() + count);
    const UploadLoad::Figures f = UploadLoad::run(c.server->port(), some, keptOpen, kRecords, seconds);
    for (int i = 0; i < count; ++i)
        c.clients[size_t(i)].serial = some[size_t(i)].serial;
    return f;
}

long rssMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS: 204800 kB" gives 204800 / 1024 = 200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return 0;
}

// SQLite's floor is taken in turns with the servers too: a shared
// machine's load moves between one minute and the next.
void rates(const char* store, std::vector<Contender>& all, const Options& o, bool withFloor)
{
    for (int clients : {16, 64, 256}) {
        for (bool keptOpen : {true, false}) {
            std::vector<std::vector<UploadLoad::Figures>> runs(all.size());
            double floor = 0;
            for (int r = 0; r < o.repeats; ++r) {
                if (withFloor)
                    floor += StorageFloor::uploadsPerSecond(kRecords, o.seconds / 2) / o.repeats;
                for (size_t k = 0; k < all.size(); ++k) {
                    // Even repeats go up the list and odd ones down it, so with two servers each
                    // gets to run first in turn.
                    const size_t which = r % 2 == 0 ? k : all.size() - 1 - k;
                    runs[which].push_back(load(all[which], clients, keptOpen, o.seconds));
                }
            }
            std::printf("%s: %3d clients, %-16s", store, clients, keptOpen ? "kept-open:" : "new connections:");
            double first = 0;
            for (size_t k = 0; k < all.size(); ++k) {
                double sum = 0;
                int failed = 0;
                QStringList each;
                for (const UploadLoad::Figures& f : runs[k]) {
                    sum += f.perSecond;
                    failed += f.failed;
                    each << QString::number(f.perSecond, 'f', 0);
                }
                const double mean = sum / double(runs[k].size());
                if (k == 0)
                    first = mean;
                // The rate is the mean of the repeats and the failures are their sum, but the
                // percentiles are those of the last repeat alone.
                std::printf(" %s %.0f uploads/s (%s; p50 %.1f ms, p99 %.1f ms, %d failed)", qPrintable(all[k].name), mean,
                            qPrintable(each.join(QLatin1Char('/'))), runs[k].back().p50Ms, runs[k].back().p99Ms, failed);
                // The first server's mean over this one's: 1000 against 800 prints 1.25x. The
                // lower bound keeps a server that took nothing from causing a division by zero.
                if (k > 0)
                    std::printf(", this build %.2fx", first / std::max(mean, 0.001));
            }
            if (floor > 0)
                std::printf("; %.2f of the storage floor (%.0f/s)", first / floor, floor);
            std::printf("\n");
        }
    }
}

// Adds rows to the account of `c`'s client `who` until it holds `rows`.
bool fill(Contender& c, int who, long long rows)
{
    UploadLoad::Client& client = c.clients[size_t(who)];
    const int piece = 5000;
    // Serials start at 1 and rise only with accepted rows, so `serial - 1` is the number of rows
    // held. Going from 12,350 rows to 100,000 takes seventeen pieces of 5000 and one of 2650; an
    // account already past `rows` gets nothing.
    while (client.serial - 1 < rows) {
        if (!UploadLoad::once(c.server->port(), client, int(std::min<long long>(piece, rows - (client.serial - 1)))))
            return false;
    }
    return true;
}

void sizes(const char* store, std::vector<Contender>& all, const Options& o)
{
    // The last client's account, which no load above used, grows; 16
    // others upload beside it into accounts of their own.
    const int grown = kMostClients;
    // The sizes have to ascend, because `fill` can only add rows. Every server is filled to a size
    // before the first is measured at it.
    for (long long rows : {0LL, 100000LL, 1000000LL}) {
        for (Contender& c : all) {
            if (!fill(c, grown, rows)) {
                std::printf("%s: %s: could not fill an account to %lld rows\n", store, qPrintable(c.name), rows);
                return;
            }
        }
        for (size_t k = 0; k < all.size(); ++k) {
            Contender& c = all[k];
            // `one` keeps its advanced serial between the two runs it takes part in, so the second
            // goes on where the first stopped.
            std::vector<UploadLoad::Client> one{c.clients[size_t(grown)]};
            const UploadLoad::Figures alone = UploadLoad::run(c.server->port(), one, true, kRecords, o.seconds);
            // Beside it, 16 others; the grown account keeps uploading.
            std::vector<UploadLoad::Client> others(c.clients.begin(), c.clients.begin() + 16);
            UploadLoad::Figures besideFigures;
            // This thread works on `one` while the caller's works on `others`, so the two loads
            // share no client. The join has to come before the serials are read back.
            std::thread growing([&] { UploadLoad::run(c.server->port(), one, true, kRecords, o.seconds); });
            besideFigures = UploadLoad::run(c.server->port(), others, true, kRecords, o.seconds);
            growing.join();
            c.clients[size_t(grown)].serial = one.front().serial;
            for (size_t i = 0; i < others.size(); ++i)
                c.clients[i].serial = others[i].serial;
            std::printf("%s: %s: account of %lld rows: its 50-record upload p50 %.1f ms (p99 %.1f ms); "
                        "16 others beside it %.0f uploads/s (p50 %.1f ms); memory %ld MB\n",
                        store, qPrintable(c.name), rows, alone.p50Ms, alone.p99Ms, besideFigures.perSecond,
                        besideFigures.p50Ms, rssMb(c.server->pid()));
        }
    }
}

} // namespace

int run(const Options& o)
{
    std::printf("storage floor: uploads of %d records straight into SQLite (WAL, the server's schema, one "
                "transaction each, one thread), taken beside each SQLite figure\n",
                kRecords);
    int result = 0;
    for (bool postgres : {false, true}) {
        const char* store = postgres ? "postgres" : "sqlite";
        if (!o.store.isEmpty() && o.store != QLatin1String(store))
            continue;
        if (postgres && PgCluster::binFolder().isEmpty()) {
            std::printf("postgres: not measured (not installed)\n");
            continue;
        }
        // Made anew for each store, so the servers of one store are stopped before those of the
        // next are prepared.
        std::vector<Contender> all(o.against.isEmpty() ? 1 : 2);
        all[0].name = QStringLiteral("this build");
        if (all.size() > 1)
            all[1].name = QStringLiteral("earlier");
        bool ready = prepare(all[0], QStringLiteral(KESTROVA_SERVER_PROGRAM), postgres, kMostClients + 1);
        if (ready && all.size() > 1)
            ready = prepare(all[1], o.against, postgres, kMostClients + 1);
        // A store that could not be prepared makes the result 1, but the next store is still
        // measured.
        if (!ready) {
            result = 1;
            continue;
        }
        rates(store, all, o, !postgres);
        if (o.sizes)
            sizes(store, all, o);
    }
    return result;
}

} // namespace UploadFigures
