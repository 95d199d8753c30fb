/*
 * Builds upload forms and sends them to a server on the loopback interface, either once or from
 * many threads together. Both ways take their connection from `connect` and their form from
 * `body`, and a client's `serial` moves on only when the server has accepted the rows. `run` gives
 * each client a thread and turns the times they collect into a rate and percentiles.
 */
#include "UploadLoad.h"

#include <QUrl>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    // Of ten times, p 0.5 takes index 5, the sixth smallest. The cap is for p near 1, where p 1
    // would point one past the end.
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

std::unique_ptr<httplib::Client> UploadLoad::connect(int port, const std::string& address, bool keptOpen,
                                                     int readTimeoutSeconds)
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(readTimeoutSeconds, 0);
    client->set_interface(address);
    client->set_keep_alive(keptOpen);
    // The program's Qt network access hands a request's head and body to
    // its socket together; this client writes them apart, and without this
    // the body would wait for the server's delayed acknowledgement: the
    // client's own 40 ms, not the server's.
    client->set_tcp_nodelay(true);
    return client;
}

QByteArray UploadLoad::body(const QString& phone, long long serial, int records, const QString& note)
{
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">");
    // With a serial of 51 and 50 records the ids run from 51 to 100, and the default notes read
    // "round 1" up to 99 and "round 2" at 100. A note that is empty but not null is kept as given.
    for (long long s = serial; s < serial + records; ++s) {
        doc += QStringLiteral("<TableDataList id=\"%1\"><queId>%2</queId><type>001</type><userStatus>3</userStatus>"
                              "<userAnswer>A</userAnswer><userTimer>2024-03-05 07:08:09:045</userTimer>"
                              "<userNote>%3</userNote><userFav>0</userFav></TableDataList>")
                   .arg(s)
                   .arg(s % 5000)
                   .arg(note.isNull() ? QStringLiteral("round %1").arg(s / records) : note);
    }
    doc += QStringLiteral("</Table></root>");
    QByteArray form;
    const QList<QPair<QString, QString>> fields{{QStringLiteral("type"), QStringLiteral("client")},
                                                {QStringLiteral("macId"), QStringLiteral("bench")},
                                                {QStringLiteral("keMu"), QStringLiteral("301")},
                                                {QStringLiteral("data"), doc},
                                                {QStringLiteral("mobi"), phone},
                                                {QStringLiteral("IDCard"), QString()}};
    for (const auto& field : fields) {
        if (!form.isEmpty())
            form += '&';
        form += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return form;
}

std::string UploadLoad::addressOf(int client)
{
    // The last two parts are 1 and 2 for client 0, 1 and 251 for client 249, and 2 and 2 for
    // client 250, so the final part stays within 2 to 251.
    return "127.0." + std::to_string(client / 250 + 1) + "." + std::to_string(client % 250 + 2);
}

bool UploadLoad::once(int port, Client& c, int records)
{
    const QByteArray form = body(c.phone, c.serial, records);
    const auto reply = connect(port, c.address, false)->Post(
        "/recInput.php", httplib::Headers{{"Authorization", "Bearer " + c.token.toStdString()}}, form.constData(),
        size_t(form.size()), "application/x-www-form-urlencoded");
    // A status of 200 is not enough: the body must also hold a quoted Y. On failure `serial` stays
    // put, so the caller still points at the rows that were not accepted.
    if (!reply || reply->status != 200 || reply->body.find("\"Y\"") == std::string::npos)
        return false;
    c.serial += records;
    return true;
}

UploadLoad::Figures UploadLoad::run(int port, std::vector<Client>& clients, bool keptOpen, int records, double seconds)
{
    std::atomic<bool> over{false};
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    std::mutex mutex;
    std::vector<double> times;
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (Client& c : clients) {
        // `c` names an element of the caller's vector, so that vector must not change size while
        // the threads run. Each thread writes only its own client's serial.
        threads.emplace_back([&, port] {
            std::unique_ptr<httplib::Client> kept = keptOpen ? connect(port, c.address, true) : nullptr;
            const httplib::Headers headers{{"Authorization", "Bearer " + c.token.toStdString()}};
            std::vector<double> mine;
            while (!over) {
                // Made before the clock starts: the client's own work is
                // not the server's.
                const QByteArray form = body(c.phone, c.serial, records);
                // The client object is made outside the timed part, but it connects inside `Post`,
                // so the time of a new connection is part of `ms`.
                std::unique_ptr<httplib::Client> once = keptOpen ? nullptr : connect(port, c.address, false);
                httplib::Client& client = keptOpen ? *kept : *once;
                const auto sent = Clock::now();
                const auto reply = client.Post("/recInput.php", headers, form.constData(), size_t(form.size()),
                                               "application/x-www-form-urlencoded");
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                if (!reply || reply->status != 200 || reply->body.find("\"Y\"") == std::string::npos) {
                    // A failed upload is counted but not timed, and the same serials are sent
                    // again on the next pass.
                    ++failed;
                    continue;
                }
                c.serial += records;
                mine.push_back(ms);
                ++done;
            }
            std::lock_guard<std::mutex> lock(mutex);
            times.insert(times.end(), mine.begin(), mine.end());
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    over = true;
    // The threads look at `over` only between uploads, so each finishes the one it has under way.
    // The rate therefore divides by the time up to the last join, not by `seconds`.
    for (std::thread& t : threads)
        t.join();
    Figures f;
    f.perSecond = done / std::chrono::duration<double>(Clock::now() - start).count();
    f.p50Ms = percentile(times, 0.5);
    f.p99Ms = percentile(times, 0.99);
    f.failed = failed;
    return f;
}
