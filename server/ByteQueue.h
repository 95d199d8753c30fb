#pragma once

#include <cstddef>
#include <deque>
#include <memory>

// Bytes read from a client and not yet taken, in blocks that are given
// back as they are taken: a body read in whole never lives twice, and
// never in one block that grew by copying itself. What is taken or cleared
// is wiped: a login's password does not stay behind in a block.
class ByteQueue
{
public:
    ByteQueue() = default;
    ~ByteQueue() { clear(); }
    ByteQueue(const ByteQueue&) = delete;
    ByteQueue& operator=(const ByteQueue&) = delete;

    void append(const char* data, size_t size);
    // Takes up to `size` bytes from the front; how many.
    size_t read(char* out, size_t size);
    void discard(size_t size);
    // Copies up to `size` bytes from `offset` on, leaving them queued.
    size_t peek(size_t offset, char* out, size_t size) const;
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The memory its blocks take, taken bytes and free room included.
    size_t held() const;
    void clear();

private:
    struct Block
    {
        std::unique_ptr<char[]> data;
        size_t capacity = 0;
        size_t begin = 0;
        size_t end = 0;
    };
    std::deque<Block> m_blocks;
    size_t m_size = 0;
};
