#pragma once

#include <string>
#include <vector>

// What the connection gate needs of a request head before a worker sees
// it: where the head ends, how its body is framed and how long it says it
// is, which route it is for, and who a proxy says sent it.
class RequestHead
{
public:
    enum Framing { NoBody, Length, Chunked, Invalid };

    // The length of the head in `bytes` including its empty line, or 0
    // when the head is not complete yet.
    static size_t end(const std::string& bytes);

    // Reads a complete head (`bytes` up to end()); false when it is no
    // HTTP/1 request head at all, or one whose request line the library
    // refuses.
    bool parse(const std::string& bytes);

    const std::string& method() const { return m_method; }
    // The path the router routes by (RequestLine): every decision by route
    // is made on it.
    const std::string& path() const { return m_path; }
    Framing framing() const { return m_framing; }
    // The declared Content-Length (Framing Length).
    long long length() const { return m_length; }
    bool expectsContinue() const { return m_expectsContinue; }
    // Every X-Forwarded-For header's value, in order.
    const std::vector<std::string>& forwardedFor() const { return m_forwardedFor; }

    // The head without its Expect header: the gate answers "100 Continue"
    // itself, as it reads the body before anything else sees the request.
    static std::string withoutExpect(const std::string& bytes);

private:
    std::string m_method;
    std::string m_path;
    Framing m_framing = NoBody;
    long long m_length = 0;
    bool m_expectsContinue = false;
    std::vector<std::string> m_forwardedFor;
};
