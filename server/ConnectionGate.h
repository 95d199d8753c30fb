#pragma once

#include "ConnectionTable.h"
#include "GateBudgets.h"
#include "GateConnection.h"
#include "GateLoop.h"
#include "GateSweep.h"
#include "ReplySpool.h"
#include "TrustedProxies.h"
#include "WorkerPool.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ClientStream;
class GateReplies;

// Stands between accepted connections and the workers, so that slow, idle
// or greedy clients cost a socket and never a worker. One event loop
// makes the TLS handshakes, reads each request's head and its whole body,
// bounded by the route's limit and by one memory budget that all bodies
// in flight share, and sends each reply at the client's pace from the
// spool the worker writes it into, from its first bytes on. Only whole
// requests reach the workers, and one address gets a fair share of them:
// over it a request waits its turn, it is never dropped. A kept-open
// connection goes back to the loop between requests. The HTTP library
// sees the gate as its task queue: the connections it accepts come in
// through admit().
class ConnectionGate : public httplib::TaskQueue, private GateLoop
{
public:
    struct Limits
    {
        int workers = 16;
        int headTimeoutMs = 5000;
        int ioTimeoutMs = 30000;
        // The upload route's body; the others take far less.
        long long maxBodyBytes = 32LL << 20;
        // All bodies in flight together.
        long long bodyMemoryBytes = 128LL << 20;
        // All unfinished heads together: past it the oldest give way.
        long long headMemoryBytes = 32LL << 20;
        // Connections one address holds; past it, its oldest one without a
        // request under way makes room.
        int connectionsPerAddress = 1024;
        // Workers one address is sure of; it takes more while one stays
        // free for others.
        int workersPerAddress = 4;
        // Logins, in a lane of their own: checks at once, and how long one
        // waits before it is told to come back. The lane holds 16 logins
        // for each check; an address is sure of 4 and takes more while half
        // the lane is free (GateReplies); past them a login is told at once.
        int passwordChecks = 2;
        int passwordWaitMs = 5000;
        // Of the logins, those whose body shows a computer that has logged
        // in before go ahead of the others for the checks, and wait for
        // one this long; it names their account (empty: not ahead), which
        // takes turns there as their address does.
        std::function<std::string(const std::string& body)> loginGoesAhead;
        int aheadWaitMs = 5000;
        // Connections held in all, and those accepted that wait for the
        // loop to take them: past it one is refused at once.
        int connections = 4096;
        int waitingConnections = 1024;
        int requestsPerConnection = 100;
        // Where large replies wait for their client, and how much of the
        // disk they take together.
        std::string spoolFolder;
        long long spoolBytes = 2LL << 30;
        int spoolFiles = 1024;
        TrustedProxies proxies;
    };
    // Serves one whole request; false when the connection is to be closed.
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
    using Connection = GateConnection;
    using Clock = std::chrono::steady_clock;

    // The event loop's own steps; only it touches a connection that is not
    // with a worker. The replies are GateReplies' to send.
    void loop();
    void take(int fd);
    void handshake(Connection* c);
    void receive(Connection* c);
    bool advance(Connection* c);
    bool startBody(Connection* c);
    void toWorkers(Connection* c);
    void nextRequest(Connection* c) override;
    // `headRead` false: the request's head was refused before it was read.
    void refuse(Connection* c, const char* status, bool headRead = true);
    void close(Connection* c) override;
    void watch(Connection* c, unsigned events) override;
    void sweep();
    void charge(Connection* c) override;
    void countHead(Connection* c, long long bytes);
    void become(Connection* c, GateConnection::State state) override;
    void resumePaused();
    bool makeRoom(const std::string& share, bool proxy);
    // A newcomer refused for a full table, counted for the log.
    void tableRefused();
    void logRefused(Clock::time_point now);
    bool roomForHeads(Connection* c);

    // Any thread.
    void wake() override;

    const Limits m_limits;
    ReplySpool::Disk m_spoolDisk;
    SSL_CTX* m_tls;
    int m_epoll = -1;
    int m_wakeFd = -1;
    std::atomic<bool> m_stopping{false};

    // Loop-owned.
    ConnectionTable m_table;
    std::vector<Connection*> m_graveyard;
    bool m_resume = false;
    char m_scratch[64 * 1024];
    GateBudgets m_budgets;
    GateSweep m_sweep;
    Clock::time_point m_nextSweep;
    long long m_refused = 0;
    Clock::time_point m_firstRefused;
    Clock::time_point m_lastRefused;
    bool m_loggedRefused = false;
    Clock::time_point m_refusedLoggedAt;

    // Shared with the accept loop.
    std::mutex m_mutex;
    std::condition_variable m_taken;
    std::vector<int> m_accepted;
    bool m_quit = false;

    std::thread m_loop;
    std::unique_ptr<GateReplies> m_replies;
};
