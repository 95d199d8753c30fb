#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

// One client connection as the HTTP library reads and writes it: the bytes
// the gate already took off the socket first, then the socket itself (or
// its TLS session). Every wait is bounded by the I/O timeout and ends at
// once when the server stops; a request reads no more than its budget, so
// no body, however it is framed, grows past the limit, and a body that
// trickles in slower than any client sends is given up.
class ClientStream : public httplib::Stream
{
public:
    struct Peer
    {
        std::string address;
        int port = 0;
        std::string localAddress;
        int localPort = 0;
    };

    // `buffered` holds what was read ahead; it is drained first and keeps
    // what the request left unread. `ssl` null: plain TCP.
    ClientStream(int fd, SSL* ssl, std::string& buffered, const Peer& peer, int ioTimeoutMs, int stopFd);
    ~ClientStream() override;
    ClientStream(const ClientStream&) = delete;
    ClientStream& operator=(const ClientStream&) = delete;

    // Closes the connection after this reply, on the stream that the
    // calling worker serves (a route that left a body unread).
    static void closeAfterReply();
    // Whether the connection this worker serves is plain TCP, which the
    // kernel can send a file to directly.
    static bool canSendFile();
    // `length` bytes of `file` from `offset` onto that connection by
    // sendfile, within the I/O timeout for each wait; false when the
    // client goes away or stops taking them, the server stops, or the
    // file ends early.
    static bool sendFile(int file, long long offset, long long length);
    // Whether the connection cannot serve another request.
    bool closing() const { return m_closing; }

    // Bytes the request may still read from here on; past them a read
    // fails as a broken connection.
    void setBudget(long long bytes) { m_budget = bytes; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_fd; }

    // How long a read may wait: the I/O timeout, and past it no longer
    // than the request's bytes allow at the slowest rate a client sends.
    int readWaitMs() const;
    // Waits until the socket can be read (`forWrite` false) or written,
    // within `timeoutMs`; false on timeout, error or stop.
    static bool wait(int fd, int stopFd, bool forWrite, int timeoutMs);

private:
    int m_fd;
    SSL* m_ssl;
    std::string& m_buffered;
    Peer m_peer;
    int m_ioTimeoutMs;
    int m_stopFd;
    long long m_budget = -1;
    bool m_closing = false;
    // Reading the request: when it began and what came since.
    std::chrono::steady_clock::time_point m_started;
    long long m_read = 0;
};
