/*
 * Walks the chunked framing as a state machine whose place is kept in members, so a body may be
 * split between calls to feed at any byte. The steps run from size line to data to its line end
 * and back, until a size of zero leads on to the trailers. Done and Malformed are final: the loop
 * stops, and later calls take nothing.
 */
#include "ChunkedBody.h"

#include "HexDigit.h"

#include <algorithm>

namespace {

// A chunk size line with its extensions, and all trailers together, are
// a few bytes from any client.
constexpr size_t kMaxLine = 1024;
constexpr size_t kMaxTrailers = 8192;

} // namespace

size_t ChunkedBody::feed(const char* data, size_t size)
{
    size_t at = 0;
    while (at < size && m_state == More) {
        const char c = data[at];
        switch (m_step) {
        case SizeDigits: {
            const int digit = hexDigitValue(c);
            if (digit >= 0) {
                // 15 hex digits are far past any limit; more would overflow.
                if (++m_digits > 15) {
                    m_state = Malformed;
                    break;
                }
                // The digits "1a" give 1 * 16 + 10 = 26 bytes.
                m_chunk = m_chunk * 16 + digit;
                ++at;
                break;
            }
            if (m_digits == 0) {
                m_state = Malformed;
                break;
            }
            // The byte is not taken here: SizeRest must see it again, as it may be the CR that
            // ends the line.
            m_step = SizeRest;
            m_line = 0;
            break;
        }
        case SizeRest:
            // Extensions (";name=value") up to the line's end are skipped.
            if (c == '\r')
                m_step = SizeEnd;
            else if (c == '\n' || ++m_line > kMaxLine)
                m_state = Malformed;
            ++at;
            break;
        case SizeEnd:
            if (c != '\n') {
                m_state = Malformed;
                break;
            }
            ++at;
            if (m_chunk == 0) {
                m_step = Trailer;
                m_line = 0;
            } else {
                m_step = Data;
            }
            break;
        case Data: {
            // At least 1, since this step is entered only with a chunk above zero, so the loop
            // moves on.
            const size_t take = size_t(std::min<long long>(m_chunk, (long long)(size - at)));
            at += take;
            m_chunk -= (long long)take;
            m_carried += (long long)take;
            if (m_chunk == 0)
                m_step = DataCr;
            break;
        }
        case DataCr:
            if (c != '\r') {
                m_state = Malformed;
                break;
            }
            ++at;
            m_step = DataLf;
            break;
        case DataLf:
            if (c != '\n') {
                m_state = Malformed;
                break;
            }
            ++at;
            m_step = SizeDigits;
            // m_chunk needs no reset, as Data has counted it down to 0.
            m_digits = 0;
            break;
        case Trailer:
            // An empty line ends the body; other lines are trailers.
            ++at;
            // Unlike m_line, this count runs on across trailer lines, so many short ones reach the
            // bound too.
            if (++m_trailer > kMaxTrailers) {
                m_state = Malformed;
                break;
            }
            if (c == '\r')
                m_step = TrailerEnd;
            else if (c == '\n')
                m_state = Malformed;
            else
                ++m_line;
            break;
        case TrailerEnd:
            if (c != '\n') {
                m_state = Malformed;
                break;
            }
            ++at;
            // m_line is still 0 when the CR came first on its line. For "0", CR, LF, CR, LF the
            // state becomes Done here and feed returns 5.
            if (m_line == 0)
                m_state = Done;
            m_step = Trailer;
            m_line = 0;
            break;
        }
    }
    return at;
}
