/*
 * Holds the rules for a connection's state changes and reads its socket, plain or through TLS,
 * with one set of outcomes for both. Neither function changes the state; that is left to the
 * caller.
 */
#include "GateConnection.h"

#include <openssl/err.h>

#include <sys/socket.h>

#include <cerrno>

bool GateConnection::canBecome(State from, State to)
{
    switch (to) {
    case Head:
        // After the handshake, or after a reply on a kept-open connection.
        return from == Handshake || from == Sending;
    case Body:
        return from == Head || from == Paused;
    // A paused body goes back to Body before it can be queued; Paused to Queued is not allowed.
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

GateConnection::Read GateConnection::read(char* buffer, size_t want, size_t& got)
{
    if (ssl) {
        const int r = SSL_read(ssl, buffer, int(want));
        if (r > 0) {
            got = size_t(r);
            return Read::Got;
        }
        const int e = SSL_get_error(ssl, r);
        // OpenSSL's error queue belongs to the thread, so an error left there could spoil the
        // verdict on another connection. SSL_get_error reads it and must come first.
        ERR_clear_error();
        return e == SSL_ERROR_WANT_READ ? Read::WantRead : e == SSL_ERROR_WANT_WRITE ? Read::WantWrite : Read::Gone;
    }
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, want, 0);
        if (n > 0) {
            got = size_t(n);
            return Read::Got;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means the peer ended its side, so it counts as Gone.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Read::Later : Read::Gone;
    }
}
