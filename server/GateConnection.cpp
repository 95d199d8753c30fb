#include "GateConnection.h"

bool GateConnection::canBecome(State from, State to)
{
    switch (to) {
    case Head:
        // After the handshake, or after a reply on a kept-open connection.
        return from == Handshake || from == Sending;
    case Body:
        return from == Head || from == Paused;
    case Paused:
        return from == Body;
    case Queued:
        return from == Head || from == Body;
    case Sending:
        // A reply, or a refusal before the request went to a worker.
        return from == Queued || from == Head || from == Body || from == Paused;
    case Draining:
        return from == Sending;
    case Handshake:
        return false;
    }
    return false;
}
