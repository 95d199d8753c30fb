#pragma once

#include "ConnectionGate.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GateBudgets;
class GateLoop;
class WorkerPool;
struct GateConnection;

// The gate from a whole request to its reply's end: the request waits in
// its lane for a worker, the worker writes the reply into the connection's
// spool, and the loop sends it at the client's pace from its first bytes
// on, while the worker still writes. Once the reply has gone the loop has
// the connection back, to drain or to read its next request.
class GateReplies
{
public:
    GateReplies(const ConnectionGate::Limits& limits, ConnectionGate::Serve serve, const std::atomic<bool>& stopping,
                GateBudgets& budgets, GateLoop& loop);
    ~GateReplies();
    GateReplies(const GateReplies&) = delete;
    GateReplies& operator=(const GateReplies&) = delete;

    // On the loop.
    // A whole request, no longer watched, goes to its lane's workers. A
    // login waits for a password check in a lane bounded by count, a few
    // places to an address; past them it is served at once by a general
    // worker as one that waited past its bound (answered busy by its
    // route, which counts it as such).
    void push(GateConnection* c);
    // Takes a login that waits for a check back from the workers, to give
    // way: false once a worker has it.
    bool withdraw(GateConnection* c);
    // What the workers left for the loop: replies to send while they
    // write, and the connections they are done with.
    void takeFromWorkers();
    // Sends what the worker has written so far.
    void stream(GateConnection* c);
    // Sends a reply its worker has ended; at its end the connection drains
    // or goes on to its next request.
    void flush(GateConnection* c);
    // A reply's progress is what its client has taken, looked at when
    // sending and whenever the sweep judges it.
    void noteTaken(GateConnection* c);
    // A connection closed after its reply: what the client still sends is
    // read and dropped, up to a bound.
    void drain(GateConnection* c);
    // Ends the workers once they are done; the requests that wait are
    // forgotten, and with them what the workers left.
    void stop();

private:
    void returned(GateConnection* c);
    // Its place in the password lane is free.
    void leaveLoginLane(GateConnection* c);
    // The account of a login that goes ahead; empty for any other request.
    std::string goesAhead(const GateConnection* c) const;

    // On a worker.
    // `overdue`: the request waited past its lane's bound.
    void serve(GateConnection& c, bool overdue);

    const int m_requestsPerConnection;
    const std::function<std::string(const std::string& body)> m_loginGoesAhead;
    ConnectionGate::Serve m_serve;
    const std::atomic<bool>& m_stopping;
    const int m_passwordWaitMs;
    const int m_aheadWaitMs;
    // The password lane's places: in all, to an address, and to the
    // account of a computer that logged in before.
    const int m_loginPlaces;
    const int m_loginPlacesPerAddress;
    const int m_aheadPerAccount;
    // Loop-owned.
    int m_loginsHeld = 0;
    std::map<std::string, int> m_loginsOf;
    std::map<std::string, int> m_aheadOf;
    GateBudgets& m_budgets;
    GateLoop& m_loop;
    char m_scratch[64 * 1024];

    // Shared with the workers.
    std::mutex m_mutex;
    std::vector<GateConnection*> m_done;
    // Connections whose worker has a reply ready to send while it writes.
    std::vector<GateConnection*> m_streaming;

    std::unique_ptr<WorkerPool> m_pool;
};
