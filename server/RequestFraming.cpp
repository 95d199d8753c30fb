/*
 * Finds where one request ends in a connection's input, in steps that report More until enough
 * bytes are there. head() comes first, since it fills `c.parsed`, which the body steps read;
 * startBody() then sets the limit and resets the counters, and body() is called again as the input
 * grows. Only head() takes bytes out of the input: a whole body is left there, measured by
 * `c.bodyBytes`.
 */
#include "RequestFraming.h"

#include "BodyLimits.h"
#include "GateConnection.h"
#include "RequestLine.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace {

// The copy of a head may hold the start of its body: a login's password.
struct Wiped
{
    std::string& bytes;
    ~Wiped() { OPENSSL_cleanse(&bytes[0], bytes.size()); }
};

} // namespace

RequestFraming::Step RequestFraming::head(GateConnection& c)
{
    std::string bytes(std::min(c.in.size(), kMaxHead), '\0');
    // Declared after `bytes`, so it is destroyed first and wipes the string while its memory still
    // exists.
    const Wiped wiped{bytes};
    c.in.peek(0, &bytes[0], bytes.size());
    const size_t end = RequestHead::end(bytes);
    // Once 16384 bytes hold no empty line, waiting cannot help, because the copy never grows past
    // that size.
    if (end == 0)
        return c.in.size() >= kMaxHead ? TooLarge : More;
    // The tail goes before the resize: `Wiped` covers only the size the string has at the end.
    OPENSSL_cleanse(&bytes[end], bytes.size() - end);
    bytes.resize(end);
    if (!c.parsed.parse(bytes))
        return Malformed;
    c.head = c.parsed.expectsContinue() ? RequestHead::withoutExpect(bytes) : bytes;
    c.in.discard(end);
    return Whole;
}

bool RequestFraming::line(const GateConnection& c, std::string* method, std::string* path)
{
    std::string bytes(std::min(c.in.size(), kMaxHead), '\0');
    const Wiped wiped{bytes};
    c.in.peek(0, &bytes[0], bytes.size());
    const size_t end = bytes.find('\n');
    if (end == std::string::npos)
        return false;
    // For "GET / HTTP/1.1\r\n" the '\n' is at 15 and the '\r' at 14, so 14 characters are read; a
    // bare '\n' also ends the line.
    return RequestLine::read(bytes.substr(0, end > 0 && bytes[end - 1] == '\r' ? end - 1 : end), method, path);
}

RequestFraming::Step RequestFraming::startBody(GateConnection& c, long long maxBodyBytes)
{
    const BodyLimits limits(maxBodyBytes);
    c.bodyLimit = limits.limitFor(c.parsed.method(), c.parsed.path());
    c.bodyBytes = 0;
    c.scanned = 0;
    c.chunked = ChunkedBody();
    switch (c.parsed.framing()) {
    case RequestHead::Invalid:
        return Malformed;
    case RequestHead::NoBody:
        return Whole;
    case RequestHead::Length:
        // Refused before any of it is read.
        return c.parsed.length() > c.bodyLimit ? TooLarge : More;
    case RequestHead::Chunked:
        break;
    }
    return More;
}

RequestFraming::Step RequestFraming::body(GateConnection& c, char* scratch, size_t scratchSize)
{
    if (c.parsed.framing() == RequestHead::Length) {
        if ((long long)c.in.size() < c.parsed.length())
            return More;
        c.bodyBytes = c.parsed.length();
        return Whole;
    }
    // Chunked: followed as it comes, up to its last chunk.
    while (c.scanned < (long long)c.in.size() && c.chunked.state() == ChunkedBody::More) {
        const size_t got = c.in.peek(size_t(c.scanned), scratch, scratchSize);
        // `scanned` is the offset of the first byte not yet followed, so a later call resumes
        // there instead of feeding the same bytes twice.
        c.scanned += (long long)c.chunked.feed(scratch, got);
        OPENSSL_cleanse(scratch, got);
        if (c.chunked.carried() > c.bodyLimit)
            return TooLarge;
    }
    if (c.chunked.state() == ChunkedBody::Malformed)
        return Malformed;
    if (c.chunked.state() == ChunkedBody::Done) {
        c.bodyBytes = c.scanned;
        return Whole;
    }
    return More;
}

size_t RequestFraming::bodyWant(const GateConnection& c, size_t want)
{
    if (c.parsed.framing() != RequestHead::Length)
        return want;
    // Meant for while body() still answers More, when the difference is positive: with a length of
    // 1000, 600 held and 4096 wanted, it gives 400.
    return size_t(std::min<long long>((long long)want, c.parsed.length() - (long long)c.in.size()));
}
