// kestrova-server under many logged-in clients that synchronise in rounds:
// each round uploads new records and downloads what came since. Prints the
// p50/p99 of a round as ratios against the same number of requests to a
// trivial route under the same load, the records lost or doubled (must be
// 0), and the process's memory after each fifth round. A first round warms
// up and is not timed.
// Then the same synchronisation as throughput, over a new connection per
// request and over kept-open connections (as the program does), /ping on
// one connection both ways, and a full download ("from 0") of a large
// account: its time and the process's memory before, at its peak and after
// (the client counts the reply and keeps none of it).
// Then a class of 256 clients synchronising over kept-open connections for
// 8 s (after a warm-up half that is not counted), from an address each,
// all from one address (a school's gateway),
// and through haproxy with its default settings (adding X-Forwarded-For,
// which the server trusts from it), in halves in the order A B C C B A:
// synchronisations per second and errors, the latter two as a share of
// the first. haproxy comes from
// `bash tools/setup-deps haproxy`; without it that class is not measured.
// Then uploads a second from outside (UploadFigures): kestrova-server as a
// program of its own, at 16, 64 and 256 clients, beside SQLite's own floor.
//   bench_server [clients=200] [rounds=20] [records=50] [large=185000]
//   bench_server --uploads [--against EARLIER-KESTROVA-SERVER] [--seconds 4] [--repeats 2] [--sizes]
//                [--store sqlite|postgres]
// --uploads takes those figures alone; --against runs an earlier build in
// turns with this one and prints this one's as a share of it; --sizes adds
// a 50-record upload's time in an account of 0, 100,000 and 1,000,000 rows.
#include "OwnedProcess.h"
#include "PgCluster.h"
#include "UploadFigures.h"
#include "UploadLoad.h"
#include "ServerContext.h"
#include "ServerFixture.h"

#include "RecordService.h"
#include "SqliteMemory.h"
#include "Storage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <httplib.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long rssKiB()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

QByteArray uploadBody(const QString& phone, int round, int records)
{
    return UploadLoad::body(phone, (long long)round * records + 1, records, QStringLiteral("round %1").arg(round));
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

struct Load
{
    std::vector<double> roundMs;
    int failures = 0;
};

// Client threads that live for the whole run: each round hands all of them
// one step and waits until every one has done it. (Threads made afresh for
// each round cost this machine more than the requests they time.)
class Clients
{
public:
    explicit Clients(int count) : m_times(size_t(count))
    {
        for (int c = 0; c < count; ++c)
            m_threads.emplace_back([this, c] { work(c); });
    }

    ~Clients()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
            ++m_generation;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    // The time each client took for `step`, and how many failed it.
    Load round(std::function<bool(int)> step)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_step = std::move(step);
        m_failures = 0;
        m_left = int(m_threads.size());
        ++m_generation;
        m_wake.notify_all();
        m_done.wait(lock, [this] { return m_left == 0; });
        Load load;
        load.roundMs = m_times;
        load.failures = m_failures;
        return load;
    }

private:
    void work(int client)
    {
        long seen = 0;
        for (;;) {
            std::function<bool(int)> step;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_generation != seen; });
                seen = m_generation;
                if (m_quit)
                    return;
                step = m_step;
            }
            const auto start = Clock::now();
            const bool ok = step(client);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_times[size_t(client)] = ms;
            if (!ok)
                ++m_failures;
            if (--m_left == 0)
                m_done.notify_one();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    std::vector<double> m_times;
    std::function<bool(int)> m_step;
    long m_generation = 0;
    int m_left = 0;
    int m_failures = 0;
    bool m_quit = false;
};

// Each client from a loopback address of its own, as students reach a
// school's server from their own machines: the server shares its workers
// and connections out by address.
std::string addressOf(int client)
{
    return UploadLoad::addressOf(client);
}

// A client of the bench: a new connection for each request, or one kept
// open for all of them.
class BenchClient
{
public:
    BenchClient(int port, QByteArray token, bool keptOpen, std::string address)
        : m_port(port), m_token(std::move(token)), m_keptOpen(keptOpen), m_address(std::move(address))
    {
        if (keptOpen)
            m_client = make();
    }

    std::pair<int, QByteArray> request(bool post, const std::string& path, const QByteArray& body)
    {
        std::unique_ptr<httplib::Client> once;
        httplib::Client& client = m_keptOpen ? *m_client : *(once = make());
        const httplib::Headers headers{{"Authorization", "Bearer " + m_token.toStdString()}};
        auto r = post ? client.Post(path.c_str(), headers, body.constData(), size_t(body.size()),
                                    "application/x-www-form-urlencoded")
                      : client.Get(path.c_str(), headers);
        return r ? std::make_pair(r->status, QByteArray::fromStdString(r->body)) : std::make_pair(0, QByteArray());
    }

private:
    std::unique_ptr<httplib::Client> make() const { return UploadLoad::connect(m_port, m_address, m_keptOpen, 60); }

    int m_port;
    QByteArray m_token;
    bool m_keptOpen;
    std::string m_address;
    std::unique_ptr<httplib::Client> m_client;
};

std::string downloadPath(const QString& phone, const QString& since, const char* machine = "bench")
{
    return "/getRec.php?type=client&macId=" + std::string(machine) + "&keMu=301&sysTime=" +
           QUrl::toPercentEncoding(since).toStdString() + "&mobi=" + phone.toStdString() + "&IDCard=";
}

// Synchronisations per second (a download and an upload each) of every
// client doing `each` in a row, and /ping on one connection.
void throughput(const char* store, ServerFixture& server, const std::vector<QByteArray>& tokens,
                const std::vector<QString>& phones, int records)
{
    const int clients = int(tokens.size());
    const int each = 5;
    for (bool keptOpen : {false, true}) {
        std::vector<std::unique_ptr<BenchClient>> own;
        for (int c = 0; c < clients; ++c)
            own.push_back(std::make_unique<BenchClient>(server.port(), tokens[size_t(c)], keptOpen, addressOf(c)));
        std::vector<QString> since(size_t(clients), QStringLiteral("0"));
        std::atomic<int> failures{0};
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                BenchClient& client = *own[size_t(c)];
                for (int i = 0; i < each; ++i) {
                    if (client.request(false, downloadPath(phones[size_t(c)], since[size_t(c)]), QByteArray()).first != 200) {
                        ++failures;
                        continue;
                    }
                    const auto up = client.request(true, "/recInput.php", uploadBody(phones[size_t(c)], 1000 + i, records));
                    since[size_t(c)] = QJsonDocument::fromJson(up.second).object().value(QStringLiteral("sysTime")).toString();
                    if (up.first != 200)
                        ++failures;
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("%s: %s: %d clients x %d synchronisations: %.0f uploads/s (%d failed)\n", store,
                    keptOpen ? "kept-open connections" : "a new connection per request", clients, each,
                    clients * each / s, failures.load());
    }
    for (bool keptOpen : {false, true}) {
        BenchClient client(server.port(), tokens.front(), keptOpen, addressOf(0));
        const int count = 500;
        int failed = 0;
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            failed += client.request(false, "/ping", QByteArray()).first == 200 ? 0 : 1;
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("%s: /ping on %s: %.0f requests/s (%d failed)\n", store,
                    keptOpen ? "one kept-open connection" : "a new connection each", count / s, failed);
    }
}

// haproxy in front of the server, with its default settings but for the
// timeouts it insists on and the X-Forwarded-For it adds.
class Haproxy
{
public:
    explicit Haproxy(int serverPort)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("haproxy"), {QStringLiteral("/usr/sbin"),
                                                                                            QStringLiteral("/usr/bin")});
        QTcpServer probe;
        if (program.isEmpty() || !m_dir.isValid() || !probe.listen(QHostAddress::LocalHost))
            return;
        m_port = probe.serverPort();
        probe.close();
        QFile config(m_dir.filePath(QStringLiteral("haproxy.cfg")));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("defaults\n  mode http\n  option forwardfor\n  timeout connect 5s\n"
                                    "  timeout client 60s\n  timeout server 60s\n"
                                    "frontend school\n  bind 127.0.0.1:%1\n  default_backend kestrova\n"
                                    "backend kestrova\n  server one 127.0.0.1:%2\n")
                         .arg(m_port)
                         .arg(serverPort)
                         .toUtf8());
        config.close();
        m_process.start(program, {QStringLiteral("-db"), QStringLiteral("-f"), config.fileName()});
        m_process.waitForStarted(5000);
        for (int i = 0; i < 100 && m_process.state() == QProcess::Running; ++i) {
            httplib::Client client("127.0.0.1", m_port);
            if (client.Get("/ping"))
                return;
            QThread::msleep(50);
        }
        m_port = 0;
    }
    ~Haproxy()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }

private:
    QTemporaryDir m_dir;
    OwnedProcess m_process;
    int m_port = 0;
};

// Synchronisations per second of `clients` kept-open clients for `seconds`,
// each from the address `from` gives it, to `port`; and the errors.
std::pair<double, int> classLoad(int port, const std::vector<QByteArray>& tokens, const std::vector<QString>& phones,
                                 int records, double seconds, const std::function<std::string(int)>& from)
{
    const int clients = int(tokens.size());
    std::atomic<int> done{0};
    std::atomic<int> errors{0};
    std::atomic<bool> over{false};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            BenchClient client(port, tokens[size_t(c)], true, from(c));
            QString since = QStringLiteral("0");
            for (int i = 0; !over; ++i) {
                const auto down = client.request(false, downloadPath(phones[size_t(c)], since), QByteArray());
                const auto up = client.request(true, "/recInput.php", uploadBody(phones[size_t(c)], 2000 + i, records));
                if (down.first != 200 || up.first != 200) {
                    ++errors;
                    continue;
                }
                since = QJsonDocument::fromJson(up.second).object().value(QStringLiteral("sysTime")).toString();
                ++done;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    over = true;
    for (std::thread& t : threads)
        t.join();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    return {done / s, errors.load()};
}

// A school's class: from an address each, behind one address, and through
// a proxy.
void schoolClass(const char* store, ServerFixture& server, int records)
{
    const int clients = 256;
    const double seconds = 8;
    std::vector<QByteArray> tokens;
    std::vector<QString> phones;
    for (int c = 0; c < clients; ++c) {
        phones.push_back(QStringLiteral("1370%1").arg(c, 7, 10, QLatin1Char('0')));
        tokens.push_back(server.login(phones.back()));
    }
    // Each load grows the store, and a later load runs slower for it: the
    // loads run in the order own, one, proxy, then backwards, half the time
    // each, so that the growth weighs on each of them alike.
    Haproxy proxy(server.port());
    const auto load = [&](int kind) {
        if (kind == 0)
            return classLoad(server.port(), tokens, phones, records, seconds / 2, addressOf);
        if (kind == 1)
            return classLoad(server.port(), tokens, phones, records, seconds / 2,
                             [](int) { return std::string("127.0.9.1"); });
        return classLoad(proxy.port(), tokens, phones, records, seconds / 2, addressOf);
    };
    const int kinds = proxy.port() == 0 ? 2 : 3;
    // The first half on the fresh store runs far faster than every later
    // one, whatever the way in (a step, not the growth the order evens
    // out): it warms the store up and is not counted.
    load(0);
    std::pair<double, int> sum[3] = {};
    for (int step = 0; step < 2 * kinds; ++step) {
        const int kind = step < kinds ? step : 2 * kinds - 1 - step;
        const auto one = load(kind);
        sum[kind].first += one.first / 2;
        sum[kind].second += one.second;
    }
    const auto own = sum[0];
    std::printf("%s: %d clients, %.0f s, kept-open connections, an address each: %.0f synchronisations/s, %d errors\n",
                store, clients, seconds, own.first, own.second);
    std::printf("%s: the same behind one address: %.0f synchronisations/s (%.0f%% of an address each; target >= 80%%), "
                "%d errors\n",
                store, sum[1].first, 100.0 * sum[1].first / std::max(own.first, 0.001), sum[1].second);
    if (kinds == 2) {
        std::printf("%s: through haproxy: not measured (haproxy not installed or not started)\n", store);
        return;
    }
    std::printf("%s: the same through haproxy (default settings, X-Forwarded-For trusted): %.0f synchronisations/s "
                "(%.0f%% of an address each; target >= 80%%), %d errors\n",
                store, sum[2].first, 100.0 * sum[2].first / std::max(own.first, 0.001), sum[2].second);
}

// A full download of an account of `count` records, stored straight into
// the store beforehand.
int largeDownload(const char* store, ServerFixture& server, int count)
{
    const QString phone = QStringLiteral("13999999999");
    const QByteArray token = server.login(phone);
    qint64 account = 0;
    QString known;
    server.context().accounts->authenticate(QString::fromLatin1(token), account, known);
    Storage& storage = *server.context().storage;
    for (int from = 0; from < count; from += 5000) {
        QList<StoredRecord> batch;
        for (int i = from; i < std::min(count, from + 5000); ++i) {
            StoredRecord r;
            r.machine = QStringLiteral("machine-%1").arg(i % 3);
            r.serial = i + 1;
            r.queId = QString::number(100000 + i % 50000);
            r.type = QStringLiteral("001");
            r.userStatus = QStringLiteral("3");
            r.userAnswer = QStringLiteral("ABD");
            r.userTimer = QStringLiteral("2024-03-05 07:08:09:045");
            r.userNote = i % 4 == 0 ? QStringLiteral("第%1题的笔记：记住这个知识点").arg(i) : QString(QLatin1String(""));
            r.userFav = QString::number(i % 2);
            batch << r;
        }
        QString at;
        qint64 ticket = 0;
        if (storage.beginUpload(account, QStringLiteral("301"), at, ticket) != Storage::Done)
            return 1;
        const Storage::Outcome stored = storage.storeRecords(account, QStringLiteral("301"), batch, at);
        storage.endUpload(ticket);
        if (stored != Storage::Done)
            return 1;
    }
    // What filling the store freed is given back first, so that the
    // download's own growth shows.
    malloc_trim(0);
    QThread::msleep(200);
    const long before = rssKiB();
    std::atomic<long> peak{before};
    std::atomic<bool> running{true};
    std::thread sampler([&] {
        while (running) {
            peak = std::max(peak.load(), rssKiB());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(300, 0);
    long long bytes = 0;
    long long rows = 0;
    std::string carry;
    const auto start = Clock::now();
    const auto reply = client.Get(downloadPath(phone, QStringLiteral("0")).c_str(),
                                  httplib::Headers{{"Authorization", "Bearer " + token.toStdString()}},
                                  [&](const char* data, size_t length) {
                                      bytes += static_cast<long long>(length);
                                      // Rows counted across the pieces' seams.
                                      carry.append(data, length);
                                      size_t at = 0;
                                      while ((at = carry.find("<TableDataList ", at)) != std::string::npos) {
                                          ++rows;
                                          at += 15;
                                      }
                                      carry.erase(0, carry.size() > 14 ? carry.size() - 14 : 0);
                                      return true;
                                  });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    running = false;
    sampler.join();
    QThread::msleep(500);
    const long after = rssKiB();
    const int status = reply ? reply->status : 0;
    std::printf("%s: full download of %d records: HTTP %d, %lld records, %.1f MB in %.2f s\n", store, count, status, rows,
                double(bytes) / 1e6, seconds);
    std::printf("%s: memory (MB) before %.1f, peak %.1f (+%.1f; target <= +64), after %.1f (+%.1f; target <= +16)\n",
                store, before / 1024.0, peak / 1024.0, (peak - before) / 1024.0, after / 1024.0, (after - before) / 1024.0);
    return status == 200 && rows == count && peak - before <= 64 * 1024 && after - before <= 16 * 1024 ? 0 : 1;
}

// `warmedUp`, given, runs once the warm-up round has stored its records.
int bench(const char* store, const ServerSettings& settings, int clients, int rounds, int records, int large,
          const std::function<void()>& warmedUp = {})
{
    ServerFixture server(settings);
    QString error;
    if (!server.start(&error)) {
        std::printf("%s: cannot start: %s\n", store, qPrintable(error));
        return 1;
    }
    std::vector<QByteArray> tokens;
    std::vector<QString> phones;
    for (int c = 0; c < clients; ++c) {
        phones.push_back(QStringLiteral("1380%1").arg(c, 7, 10, QLatin1Char('0')));
        tokens.push_back(server.login(phones.back()));
    }
    const int port = server.port();
    auto request = [port, &tokens](int c, bool post, const std::string& path, const QByteArray& body) {
        return BenchClient(port, tokens[size_t(c)], false, addressOf(c)).request(post, path, body);
    };
    std::vector<QString> since(size_t(clients), QStringLiteral("0"));
    std::vector<long> memory;
    // Each round of synchronisation is followed by a round of the trivial
    // route with the same clients, so that both meet the same background
    // load (a shared machine's load moves between one minute and the next).
    // One batch per round, so that memory is read between rounds.
    Load sync;
    Load trivial;
    Clients pool(clients);
    // Round -1 warms up: the workers open their database connections and
    // prepare their statements. Its records are checked with the others;
    // its times and memory are not counted.
    for (int r = -1; r < rounds; ++r) {
        const int block = r < 0 ? rounds : r;
        Load one = pool.round([&](int c) {
            // As the program does: download since the time of the last upload,
            // then upload and keep the new time.
            const std::string path = "/getRec.php?type=client&macId=bench&keMu=301&sysTime=" +
                                     QUrl::toPercentEncoding(since[size_t(c)]).toStdString() + "&mobi=" +
                                     phones[size_t(c)].toStdString() + "&IDCard=";
            if (request(c, false, path, QByteArray()).first != 200)
                return false;
            const auto up = request(c, true, "/recInput.php", uploadBody(phones[size_t(c)], block, records));
            since[size_t(c)] = QJsonDocument::fromJson(up.second).object().value(QStringLiteral("sysTime")).toString();
            return up.first == 200 && !since[size_t(c)].isEmpty();
        });
        sync.failures += one.failures;
        const Load ping = pool.round([&](int c) {
            return request(c, false, "/ping", QByteArray()).first == 200 &&
                   request(c, false, "/ping", QByteArray()).first == 200;
        });
        if (r < 0) {
            memory.push_back(rssKiB());
            if (warmedUp)
                warmedUp();
            continue;
        }
        sync.roundMs.insert(sync.roundMs.end(), one.roundMs.begin(), one.roundMs.end());
        trivial.roundMs.insert(trivial.roundMs.end(), ping.roundMs.begin(), ping.roundMs.end());
        if ((r + 1) % 5 == 0)
            memory.push_back(rssKiB());
    }

    long lost = 0;
    long doubled = 0;
    for (int c = 0; c < clients; ++c) {
        qint64 account = 0;
        QString phone;
        server.context().accounts->authenticate(QString::fromLatin1(tokens[size_t(c)]), account, phone);
        QList<StoredRecord> kept;
        server.context().storage->records(account, QStringLiteral("301"), QString(), QString(), kept);
        QSet<qint64> serials;
        for (const StoredRecord& k : qAsConst(kept))
            serials.insert(k.serial);
        doubled += kept.size() - serials.size();
        lost += long(rounds + 1) * records - serials.size();
    }
    const double p50 = percentile(sync.roundMs, 0.5), p99 = percentile(sync.roundMs, 0.99);
    const double t50 = percentile(trivial.roundMs, 0.5), t99 = percentile(trivial.roundMs, 0.99);
    std::printf("%s: %d clients x %d rounds x %d records: lost %ld, doubled %ld, failed rounds %d\n", store, clients,
                rounds, records, lost, doubled, sync.failures);
    std::printf("%s: sync round p50 %.1f ms (%.1fx trivial), p99 %.1f ms (%.1fx trivial; target <= 6x)\n", store, p50,
                p50 / std::max(t50, 0.001), p99, p99 / std::max(t99, 0.001));
    std::printf("%s: memory (KiB) after the warm-up round and after every fifth round:", store);
    for (long m : memory)
        std::printf(" %ld", m);
    std::printf("\n");
    throughput(store, server, tokens, phones, records);
    schoolClass(store, server, records);
    const int downloaded = large > 0 ? largeDownload(store, server, large) : 0;
    return lost == 0 && doubled == 0 && downloaded == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // The rounds' server runs in this process: set up as the program's.
    SqliteMemory::configure();
    QCoreApplication app(argc, argv);
    // Each figure as it comes, into a file as well.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    UploadFigures::Options uploads;
    const auto option = [&args](const char* name) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    uploads.against = option("--against");
    if (!option("--seconds").isEmpty())
        uploads.seconds = option("--seconds").toDouble();
    if (!option("--repeats").isEmpty())
        uploads.repeats = std::max(1, option("--repeats").toInt());
    uploads.sizes = args.contains(QStringLiteral("--sizes"));
    uploads.store = option("--store");
    if (args.contains(QStringLiteral("--uploads")))
        return UploadFigures::run(uploads);
    const int clients = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    const int records = argc > 3 ? std::atoi(argv[3]) : 50;
    const int large = argc > 4 ? std::atoi(argv[4]) : 185000;
    ServerSettings s = ServerFixture::settings();
    s.loginPerMinute = 100000;
    // haproxy in front, on this machine.
    s.trustedProxies = QStringList{QStringLiteral("127.0.0.1")};
    int result = bench("sqlite", s, clients, rounds, records, large);
    // As a running database: analysed once the tables have rows, and then
    // at autovacuum's own pace.
    PgCluster cluster(PgCluster::Autovacuum::EveryMinute);
    QString error;
    if (PgCluster::binFolder().isEmpty() || !cluster.start(&error)) {
        std::printf("postgres: not measured (%s)\n", PgCluster::binFolder().isEmpty() ? "not installed" : qPrintable(error));
        return result;
    }
    s.databaseUrl = cluster.newDatabase(&error);
    result |= bench("postgres", s, clients, rounds, records, large, [&cluster] {
        QString why;
        if (!cluster.analyse(&why))
            std::printf("postgres: not analysed: %s\n", qPrintable(why));
    });
    return result | UploadFigures::run(uploads);
}
