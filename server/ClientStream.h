#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class ByteQueue;
class ReplySpool;
class SharedFile;

// One whole request as the HTTP library reads it, and its reply as the
// library writes it. The connection gate has read the head and the whole
// body before a worker sees the request, and sends the reply from the
// spool as the worker writes it: a worker never waits on a client.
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

    // `head`: the request's head; `body`: its first `bodyBytes` bytes are
    // the request's body as framed on the wire. `stopping` set: writes fail.
    ClientStream(const std::string& head, ByteQueue& body, long long bodyBytes, const Peer& peer, ReplySpool& reply,
                 int requestsLeft, const std::atomic<bool>& stopping);
    ~ClientStream() override;
    ClientStream(const ClientStream&) = delete;
    ClientStream& operator=(const ClientStream&) = delete;

    // Closes the connection after this reply, on the stream that the
    // calling worker serves (a route that left a body unread).
    static void closeAfterReply();
    // Whether a route may hand its reply's bytes over as a file region.
    static bool canSendFile();
    // The regular file at `path` as the calling worker's reply may send
    // it, shared with every reply that sends the same file now; null when
    // it cannot be opened, with `noRoom` set when the reason is the
    // spool's bound of files.
    static std::shared_ptr<SharedFile> openFile(const std::string& path, bool& noRoom);
    // `length` bytes of `file` from `offset` as the rest of this reply; the
    // gate sends them from the file's shared descriptor. False when it
    // cannot take them.
    static bool sendFile(std::shared_ptr<SharedFile> file, long long offset, long long length);
    // The reply of the stream that the calling worker serves cannot be
    // completed (its source failed halfway): the connection is cut, never
    // ended as if the reply were whole.
    static void cutReply();
    // The status the log gives the calling worker's reply: `status` as the
    // route set it, 503 when its reply could not be kept and that was
    // told instead, -1 when it was cut off (it failed).
    static int loggedStatus(int status);
    // `told` is called once the reply of the stream that the calling worker
    // serves has gone whole (true) or was cut (false), as ReplySpool::whenSent
    // says; false when the worker serves no stream.
    static bool whenReplySent(std::function<void(bool whole)> told);
    // Keeps `held` with the reply of the stream that the calling worker
    // serves until the reply has gone or its connection closes; false
    // when the worker serves no stream.
    static bool holdWithReply(std::shared_ptr<void> held);
    // Whether this worker's request waited past its lane's bound: it is
    // to be answered at once, without its work.
    static bool overdue();
    void markOverdue() { m_overdue = true; }
    // Requests the connection serving this worker's request takes after
    // it; -1 when the worker serves none.
    static int requestsLeft();
    // Whether the connection cannot serve another request.
    bool closing() const { return m_closing; }
    // Body bytes the request left unread.
    long long bodyLeft() const { return m_bodyLeft; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return -1; }

private:
    // The spool could not take the reply.
    void cannotKeep();

    const std::string& m_head;
    size_t m_headAt = 0;
    ByteQueue& m_body;
    long long m_bodyLeft;
    Peer m_peer;
    ReplySpool& m_reply;
    int m_requestsLeft;
    const std::atomic<bool>& m_stopping;
    bool m_closing = false;
    bool m_failed = false;
    bool m_overdue = false;
    int m_replaced = 0;
};
