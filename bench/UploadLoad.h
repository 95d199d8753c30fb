#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace httplib {
class Client;
}

// Clients that upload new records to a server in a loop, each from a
// loopback address of its own, over a kept-open connection or a new one
// per request: how many uploads a second the server takes, and how long
// each waits.
class UploadLoad
{
public:
    struct Client
    {
        QString phone;
        QByteArray token;
        std::string address;
        // The next upload's first serial: each upload adds new rows.
        long long serial = 1;
    };
    struct Figures
    {
        double perSecond = 0;
        double p50Ms = 0;
        double p99Ms = 0;
        int failed = 0;
    };

    // An upload form of `records` journal rows from `serial` on.
    static QByteArray body(const QString& phone, long long serial, int records, const QString& note = QString());
    // Each loopback address of its own, as a student's computer.
    static std::string addressOf(int client);

    // A client of the server at `port` from `address`.
    static std::unique_ptr<httplib::Client> connect(int port, const std::string& address, bool keptOpen,
                                                    int readTimeoutSeconds = 120);
    // One upload of `records` rows over a new connection; false when
    // refused.
    static bool once(int port, Client& client, int records);
    // `clients` upload `records` rows at a time for `seconds` to `port`.
    static Figures run(int port, std::vector<Client>& clients, bool keptOpen, int records, double seconds);
};
