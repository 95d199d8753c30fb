#pragma once

#include <cstddef>
#include <string>

struct GateConnection;

// Where a request read by the gate begins and ends: its head, then its
// body by its length or its chunks, bounded by the route's limit. It reads
// only what the connection's input already holds.
class RequestFraming
{
public:
    enum Step { More, Whole, TooLarge, Malformed };

    // A head longer than this is no client's: the library takes a request
    // line of 8 KiB and the program's heads are a few hundred bytes.
    static constexpr size_t kMaxHead = 16 * 1024;

    // Whole: the head is parsed into the connection and its bytes are
    // taken from the input, which now starts with the body.
    static Step head(GateConnection& c);
    // The method and routed path of the request line the input starts
    // with; false when there is none the library would read.
    static bool line(const GateConnection& c, std::string* method, std::string* path);
    // Prepares for the body the parsed head announces: Whole when it has
    // none, TooLarge when its length is over the route's limit.
    static Step startBody(GateConnection& c, long long maxBodyBytes);
    // Whole: the input holds the whole body (`c.bodyBytes` of it).
    static Step body(GateConnection& c, char* scratch, size_t scratchSize);
    // Of a body of known length only the rest of it: the next request stays
    // with the client until this one is served.
    static size_t bodyWant(const GateConnection& c, size_t want);
};
