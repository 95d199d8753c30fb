#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ClientStream;

// Stands between accepted connections and the workers, so that slow or
// idle clients cost a socket and never a worker. One thread waits for each
// connection's request head, within a few seconds, and drops the ones that
// do not send it; a head that announces a body over the limit is answered
// 413 at once. Only complete heads reach the workers, and one address gets
// a fair share of them and of the connections held; a kept-open
// connection goes back to waiting between requests. The HTTP library sees
// it as its task queue: the connections it accepts come in through admit().
class ConnectionGate : public httplib::TaskQueue
{
public:
    struct Limits
    {
        int workers = 16;
        int headTimeoutMs = 5000;
        int ioTimeoutMs = 30000;
        long long maxBodyBytes = 32LL << 20;
        // Connections one address holds; past it, its oldest one that has
        // not sent a head makes room.
        int connectionsPerAddress = 64;
        // Workers one address is sure of; it takes more only while as many
        // stay free for others.
        int workersPerAddress = 4;
        // Connections held in all.
        int connections = 4096;
        int requestsPerConnection = 100;
    };
    // Serves one request; false when the connection is to be closed.
    using Serve = std::function<bool(ClientStream& stream, bool lastRequest, bool& closed)>;

    // `tls` null: plain TCP.
    ConnectionGate(const Limits& limits, SSL_CTX* tls, Serve serve);
    ~ConnectionGate() override;

    // The library's queue: its accept loop hands each connection over here.
    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    // Takes over `fd`, a connection just accepted.
    void admit(int fd);

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    void waitForHeads();
    void work();
    // The lock is held for these.
    void hold(Connection* c);
    void drop(Connection* c);
    bool makeRoom(const std::string& address);
    void toWorkers(Connection* c);
    Connection* nextReady();
    // Reads what the client sent; true when the head is complete, false with
    // `done` when the connection is to be closed.
    bool readHead(Connection& c, bool& done);
    void serve(Connection& c);
    void wake();

    const Limits m_limits;
    SSL_CTX* m_tls;
    Serve m_serve;
    int m_wakeFd = -1;
    int m_stopFd = -1;

    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_stopping = false;
    std::list<Connection*> m_waiting;
    std::deque<Connection*> m_queue;
    struct Use
    {
        int held = 0;
        int busy = 0;
    };
    std::map<std::string, Use> m_use;
    int m_held = 0;
    int m_busy = 0;

    std::thread m_waiter;
    std::vector<std::thread> m_workers;
};
