#pragma once

#include "ByteQueue.h"
#include "ChunkedBody.h"
#include "ClientStream.h"
#include "ReplySpool.h"
#include "RequestHead.h"

#include <openssl/ssl.h>

#include <chrono>
#include <cstddef>
#include <list>
#include <set>
#include <string>
#include <tuple>
#include <utility>

// One client connection as the gate holds it: its socket, the request it
// is reading, the reply it is sending, and where it stands in the gate's
// lists. Only the gate's loop touches it, except while a worker serves it.
struct GateConnection
{
    using Clock = std::chrono::steady_clock;
    enum State { Handshake, Head, Body, Paused, Queued, Sending, Draining };

    explicit GateConnection(ReplySpool::Disk& disk) : out(disk) {}

    int fd = -1;
    SSL* ssl = nullptr;
    State state = Head;
    bool closed = false;
    // The socket's peer, the share its connection counts in, and whether
    // it is a proxy the school named.
    std::string remote;
    std::string share;
    bool proxy = false;
    // The request's client as the routes see it, and its worker share.
    ClientStream::Peer peer;
    std::string requestShare;
    // The workers' lane its request waits in (a RequestLane).
    int lane = 0;
    // A login waiting in the password lane, not yet with a worker as far
    // as the loop knows: once `deadline` (its wait's end) has passed it
    // gives way like a request behind its pace. The loop's alone.
    bool loginWaiting = false;
    // Refused by the password lane's bound: served at once as one that
    // waited past it, without its check.
    bool laneRefused = false;
    // It holds a place of the password lane's, counted for `requestShare`
    // (`aheadOf`: for that known computer's account).
    bool inLoginLane = false;
    std::string aheadOf;
    // A whole request of its has reached the workers: a client that makes
    // requests, not only a socket held open. Only ConnectionTable sets it.
    bool proven = false;

    ByteQueue in;
    long long charged = 0;
    std::string head;
    RequestHead parsed;
    long long bodyLimit = 0;
    long long bodyBytes = 0;
    ChunkedBody chunked;
    long long scanned = 0;
    // Bytes of a head that has not yet ended.
    long long headBytes = 0;

    ReplySpool out;
    bool closeAfter = false;
    // Its worker still writes the reply, and the loop sends it meanwhile.
    bool streaming = false;

    // The current phase: when it began, its last progress, its bytes (a
    // TLS handshake's as read from its socket).
    Clock::time_point since;
    Clock::time_point progressAt;
    Clock::time_point deadline;
    long long progress = 0;
    Clock::time_point pausedAt;
    long long drained = 0;

    int requests = 0;
    unsigned events = 0;

    // Which of the table's lists hold it, and where; only ConnectionTable
    // changes these.
    bool listed = false;
    bool idle = false;
    bool paused = false;
    bool again = false;
    // Which of the table's lists of those that give way to a full table's
    // newcomer holds it (a ConnectionTable::GivesWay), or its list of those
    // that will when behind their pace; -1 for none.
    int givesWay = -1;
    // Its place among all the table has held, the first first.
    unsigned long long order = 0;
    std::list<GateConnection*>::iterator place;
    std::list<GateConnection*>::iterator sharePlace;
    std::list<GateConnection*>::iterator idlePlace;
    std::list<GateConnection*>::iterator pausedPlace;
    std::list<GateConnection*>::iterator againPlace;
    std::list<GateConnection*>::iterator givesWayPlace;
    std::set<std::pair<Clock::time_point, GateConnection*>>::iterator duePlace;
    // Among those behind: the bytes a second it went at when judged last.
    std::set<std::tuple<double, unsigned long long, GateConnection*>>::iterator behindPlace;

    // What one read from its socket (or TLS session) brought: bytes,
    // nothing yet (the socket stays watched as it is), nothing until the
    // socket is readable or writable, or the client is gone.
    enum class Read { Got, Later, WantRead, WantWrite, Gone };
    Read read(char* buffer, size_t want, size_t& got);

    // Whether a connection in state `from` may go on to `to`.
    static bool canBecome(State from, State to);
};
