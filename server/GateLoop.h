#pragma once

#include "GateConnection.h"

// What the gate's replies ask of the loop that holds the connections: only
// the loop watches a socket, moves a connection on and ends it.
class GateLoop
{
public:
    // Any thread: the loop looks at what the workers left for it.
    virtual void wake() = 0;

    // On the loop.
    virtual void watch(GateConnection* c, unsigned events) = 0;
    virtual void become(GateConnection* c, GateConnection::State state) = 0;
    // The connection's input holds another amount.
    virtual void charge(GateConnection* c) = 0;
    // Its reply has gone and it stays open: the next request's head.
    virtual void nextRequest(GateConnection* c) = 0;
    virtual void close(GateConnection* c) = 0;

protected:
    ~GateLoop() = default;
};
