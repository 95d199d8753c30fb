/*
 * Queues bytes in a deque of blocks: append fills the last block, read copies through peek and
 * then discards from the front. A block's untaken bytes lie between its begin and end, and m_size
 * is the sum of those spans, so both must change together.
 */
#include "ByteQueue.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace {

// A small request fits in its first block; a large body comes in blocks
// big enough for the allocator to map and unmap them whole, so that their
// memory goes back to the system when they are taken.
constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kBlock = 512 * 1024;

} // namespace

void ByteQueue::append(const char* data, size_t size)
{
    while (size > 0) {
        if (m_blocks.empty() || m_blocks.back().end == m_blocks.back().capacity) {
            Block block;
            // An empty queue given 100 KiB gets one block of exactly that, and given 10 bytes one
            // of 16 KiB; blocks added behind another are 512 KiB.
            block.capacity = std::max(m_blocks.empty() && m_size == 0 ? kFirstBlock : kBlock, std::min(size, kBlock));
            block.data.reset(new char[block.capacity]);
            m_blocks.push_back(std::move(block));
        }
        Block& last = m_blocks.back();
        const size_t take = std::min(size, last.capacity - last.end);
        std::memcpy(last.data.get() + last.end, data, take);
        last.end += take;
        m_size += take;
        data += take;
        size -= take;
    }
}

size_t ByteQueue::read(char* out, size_t size)
{
    const size_t got = peek(0, out, size);
    discard(got);
    return got;
}

void ByteQueue::discard(size_t size)
{
    // Without this clamp the loop would call front() on an empty deque.
    size = std::min(size, m_size);
    m_size -= size;
    while (size > 0) {
        Block& first = m_blocks.front();
        const size_t take = std::min(size, first.end - first.begin);
        OPENSSL_cleanse(first.data.get() + first.begin, take);
        first.begin += take;
        size -= take;
        if (first.begin == first.end)
            m_blocks.pop_front();
    }
    if (m_size == 0)
        m_blocks.clear();
}

size_t ByteQueue::peek(size_t offset, char* out, size_t size) const
{
    size_t copied = 0;
    for (const Block& block : m_blocks) {
        const size_t length = block.end - block.begin;
        // Skips blocks that end before the offset; an offset past the end copies nothing and
        // returns 0.
        if (offset >= length) {
            offset -= length;
            continue;
        }
        const size_t take = std::min(size - copied, length - offset);
        std::memcpy(out + copied, block.data.get() + block.begin + offset, take);
        copied += take;
        offset = 0;
        if (copied == size)
            break;
    }
    return copied;
}

size_t ByteQueue::held() const
{
    size_t bytes = 0;
    for (const Block& block : m_blocks)
        bytes += block.capacity;
    return bytes;
}

void ByteQueue::clear()
{
    // Only the untaken span needs wiping here, since discard wiped the bytes before begin.
    for (Block& block : m_blocks)
        OPENSSL_cleanse(block.data.get() + block.begin, block.end - block.begin);
    m_blocks.clear();
    m_size = 0;
}
