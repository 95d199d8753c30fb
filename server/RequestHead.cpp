/*
 * Turns the text of a request head into the facts needed to frame and route it. end() finds where
 * the head stops; parse() splits it into lines, hands the first to RequestLine and reads four
 * headers from the rest. A false from parse() means the head's shape is bad, while a bad body
 * framing still parses and shows as Invalid. withoutExpect() works on the raw text and needs no
 * parse before it.
 */
#include "RequestHead.h"

#include "RequestLine.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string text)
{
    // The cast matters: std::tolower is undefined for the negative values a plain char can have.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    size_t from = 0;
    size_t to = text.size();
    while (from < to && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t'))
        --to;
    return text.substr(from, to - from);
}

// The header lines of a head: each "name: value" line after the request
// line, without its line end.
std::vector<std::string> lines(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t eol = bytes.find("\r\n", at);
        // Stops at the empty line; text after the last "\r\n" is dropped.
        if (eol == std::string::npos || eol == at)
            break;
        out.push_back(bytes.substr(at, eol - at));
        at = eol + 2;
    }
    return out;
}

} // namespace

size_t RequestHead::end(const std::string& bytes)
{
    const size_t at = bytes.find("\r\n\r\n");
    // 0 can mean "not yet" because a found end is at least 4.
    return at == std::string::npos ? 0 : at + 4;
}

bool RequestHead::parse(const std::string& bytes)
{
    *this = RequestHead();
    const std::vector<std::string> all = lines(bytes);
    if (all.empty())
        return false;
    if (!RequestLine::read(all.front(), &m_method, &m_path))
        return false;

    // These are gathered over all headers and judged after the loop, since the length and the
    // coding may come in either order.
    bool lengthSeen = false;
    bool chunked = false;
    bool otherCoding = false;
    bool conflicting = false;
    for (size_t i = 1; i < all.size(); ++i) {
        const std::string& line = all[i];
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        const std::string name = lower(line.substr(0, colon));
        const std::string value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
            // Fifteen digits fit a long long, so std::stoll below can neither overflow nor throw.
            // The digit test also refuses signs and lists such as "5, 5".
            if (value.empty() || value.size() > 15
                || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                conflicting = true;
                continue;
            }
            const long long length = std::stoll(value);
            // Repeats are accepted when they agree as numbers: 5 and 05 pass, 5 and 6 make the
            // framing Invalid.
            if (lengthSeen && length != m_length)
                conflicting = true;
            lengthSeen = true;
            m_length = length;
        } else if (name == "transfer-encoding") {
            // Only a single, lone "chunked" counts; "gzip, chunked" or a second such header falls
            // to `otherCoding`.
            if (lower(value) == "chunked" && !chunked)
                chunked = true;
            else
                otherCoding = true;
        } else if (name == "expect") {
            m_expectsContinue = lower(value) == "100-continue";
        } else if (name == "x-forwarded-for") {
            m_forwardedFor.push_back(value);
        }
    }
    // Both framings, or one the library does not read, could make the
    // gate and the library see different bodies: neither is served.
    if (conflicting || otherCoding || (chunked && lengthSeen))
        m_framing = Invalid;
    else if (chunked)
        m_framing = Chunked;
    else if (lengthSeen && m_length > 0)
        m_framing = Length;
    else
        m_framing = NoBody;
    return true;
}

std::string RequestHead::withoutExpect(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        size_t eol = bytes.find("\r\n", at);
        // The line end stays with its line, so the closing empty line is copied too and the result
        // is still a complete head.
        eol = eol == std::string::npos ? bytes.size() : eol + 2;
        const std::string line = bytes.substr(at, eol - at);
        // The colon is part of the comparison, so a longer name that merely starts with "expect"
        // is kept.
        if (lower(line.substr(0, 7)) != "expect:")
            out += line;
        at = eol;
    }
    return out;
}
