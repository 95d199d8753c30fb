// kestrova-server under many logged-in clients that synchronise in rounds:
// each round uploads new records and downloads what came since. Prints the
// p50/p99 of a round as ratios against the same number of requests to a
// trivial route under the same load, the records lost or doubled (must be
// 0), and the process's memory after each fifth round. A first round warms
// up and is not timed.
//   bench_server [clients=200] [rounds=20] [records=50]
#include "PgCluster.h"
#include "ServerContext.h"
#include "ServerFixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <httplib.h>

#include <algorithm>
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
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">");
    for (int i = 0; i < records; ++i) {
        const int serial = round * records + i + 1;
        doc += QStringLiteral("<TableDataList id=\"%1\"><queId>%2</queId><type>001</type><userStatus>3</userStatus>"
                              "<userAnswer>A</userAnswer><userTimer>2024-03-05 07:08:09:045</userTimer>"
                              "<userNote>round %3</userNote><userFav>0</userFav></TableDataList>")
                   .arg(serial)
                   .arg(serial % 5000)
                   .arg(round);
    }
    doc += QStringLiteral("</Table></root>");
    return ServerFixture::form({{"type", "client"}, {"macId", "bench"}, {"keMu", "301"}, {"data", doc},
                                {"mobi", phone}, {"IDCard", ""}});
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

int bench(const char* store, const ServerSettings& settings, int clients, int rounds, int records)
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
    auto request = [port](const QByteArray& token, bool post, const std::string& path, const QByteArray& body) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60, 0);
        const httplib::Headers headers{{"Authorization", "Bearer " + token.toStdString()}};
        auto r = post ? client.Post(path.c_str(), headers, body.constData(), size_t(body.size()),
                                    "application/x-www-form-urlencoded")
                      : client.Get(path.c_str(), headers);
        return r ? std::make_pair(r->status, QByteArray::fromStdString(r->body)) : std::make_pair(0, QByteArray());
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
            if (request(tokens[size_t(c)], false, path, QByteArray()).first != 200)
                return false;
            const auto up = request(tokens[size_t(c)], true, "/recInput.php", uploadBody(phones[size_t(c)], block, records));
            since[size_t(c)] = QJsonDocument::fromJson(up.second).object().value(QStringLiteral("sysTime")).toString();
            return up.first == 200 && !since[size_t(c)].isEmpty();
        });
        sync.failures += one.failures;
        const Load ping = pool.round([&](int c) {
            return request(tokens[size_t(c)], false, "/ping", QByteArray()).first == 200 &&
                   request(tokens[size_t(c)], false, "/ping", QByteArray()).first == 200;
        });
        if (r < 0) {
            memory.push_back(rssKiB());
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
    std::printf("%s: sync round p50 %.1f ms (%.1fx trivial), p99 %.1f ms (%.1fx trivial; target <= 10x)\n", store, p50,
                p50 / std::max(t50, 0.001), p99, p99 / std::max(t99, 0.001));
    std::printf("%s: memory (KiB) after the warm-up round and after every fifth round:", store);
    for (long m : memory)
        std::printf(" %ld", m);
    std::printf("\n");
    return lost == 0 && doubled == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int clients = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    const int records = argc > 3 ? std::atoi(argv[3]) : 50;
    ServerSettings s = ServerFixture::settings();
    s.loginPerMinute = 100000;
    int result = bench("sqlite", s, clients, rounds, records);
    PgCluster cluster;
    QString error;
    if (PgCluster::binFolder().isEmpty() || !cluster.start(&error)) {
        std::printf("postgres: not measured (%s)\n", PgCluster::binFolder().isEmpty() ? "not installed" : qPrintable(error));
        return result;
    }
    s.databaseUrl = cluster.newDatabase(&error);
    result |= bench("postgres", s, clients, rounds, records);
    return result;
}
