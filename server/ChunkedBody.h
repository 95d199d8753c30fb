#pragma once

#include <cstddef>

// Follows a chunked body as its bytes arrive, so that the gate knows where
// it ends and how much it carries before any worker reads it.
class ChunkedBody
{
public:
    enum State { More, Done, Malformed };

    // Reads up to `size` bytes; returns how many belong to the body (the
    // rest, after Done, is the next request's).
    size_t feed(const char* data, size_t size);
    State state() const { return m_state; }
    // The bytes the chunks carry so far, framing left out.
    long long carried() const { return m_carried; }

private:
    enum Step { SizeDigits, SizeRest, SizeEnd, Data, DataCr, DataLf, Trailer, TrailerEnd };

    State m_state = More;
    Step m_step = SizeDigits;
    long long m_chunk = 0;
    long long m_carried = 0;
    int m_digits = 0;
    size_t m_line = 0;
    size_t m_trailer = 0;
};
