#pragma once

#include "PageCipher.h"

#include <cstdint>
#include <memory>

// Key material of one keyed database file and the buffers its pages pass
// through. States: plain (no state at all), keyed (read key = write key),
// being enciphered (write key only), being re-keyed (both, different),
// being deciphered (read key only).
class CodecState
{
public:
    CodecState();
    ~CodecState();
    CodecState(const CodecState&) = delete;
    CodecState& operator=(const CodecState&) = delete;

    // Keys both directions with the key derived from pass (nPass > 0).
    void setKey(const void* pass, int nPass);
    // Takes over another file's keying (attach without a key of its own).
    void copyKeysFrom(const CodecState& other);
    // New write key for a rekey; nPass <= 0 means pages are written plain.
    // False (and nothing changed) when the key cannot be derived.
    bool setWriteKey(const void* pass, int nPass);
    // Ends a rekey: on success the write key becomes the read key, on
    // failure the read key is restored as the write key.
    void finishRekey(bool success);

    // Enciphered at all (an installed state outside a failed rekey).
    bool enciphered() const { return m_enciphered; }
    bool hasReadKey() const { return m_hasReadKey; }
    bool hasWriteKey() const { return m_hasWriteKey; }
    // A key could not be derived: every I/O of the file must fail.
    bool broken() const { return m_broken; }

    // Decipher a page (or a prefix of it) read from the file with the read
    // key. True and unchanged when there is no read key.
    bool decipherRead(uint32_t pgno, unsigned char* data, size_t len);
    // Encipher a page read key side (journal images) into pageBuffer().
    bool encipherForJournal(uint32_t pgno, const unsigned char* data, size_t len);
    // Encipher a page for the database file with the write key into
    // pageBuffer(). Requires hasWriteKey().
    bool encipherForFile(uint32_t pgno, const unsigned char* data, size_t len);
    unsigned char* pageBuffer() { return m_pageBuf.get(); }
    // Whether cipher deciphers under the read key to plain: then it is the
    // very ciphertext that enciphering plain would give.
    bool deciphersTo(uint32_t pgno, const unsigned char* cipher, const unsigned char* plain, size_t len);

    // The start of page 1 as last deciphered or written under the read key.
    // The engine re-reads its change counter at every transaction; equal
    // ciphertext under the same key deciphers to the same bytes.
    static constexpr size_t PrefixSize = 112;
    bool cachedPrefix(const unsigned char* raw, size_t len, unsigned char* plain) const;
    void rememberPrefix(const unsigned char* raw, const unsigned char* plain, size_t len);
    // Whether pages written now are enciphered with the read key.
    bool writesUnderReadKey() const { return m_hasReadKey && m_hasWriteKey && !m_rekeying; }

    // The last page image played back from the journal: its plain text as
    // handed to the engine and its ciphertext as stored in the journal.
    void notePlayback(uint32_t pgno, const unsigned char* cipher, const unsigned char* plain, size_t len);
    // If data is that played-back page, the journal's ciphertext to write.
    const unsigned char* playbackCipherFor(uint32_t pgno, const unsigned char* data, size_t len) const;
    void dropPlayback() { m_playbackLen = 0; }

private:
    void ensureBuffers();

    bool m_enciphered = false;
    bool m_hasReadKey = false;
    bool m_hasWriteKey = false;
    bool m_broken = false;
    bool m_rekeying = false;
    unsigned char m_readKey[PageCipher::KeySize] = {};
    unsigned char m_writeKey[PageCipher::KeySize] = {};
    PageCipher m_cipher;
    std::unique_ptr<unsigned char[]> m_pageBuf;

    std::unique_ptr<unsigned char[]> m_scratch;
    std::unique_ptr<unsigned char[]> m_playCipher;
    std::unique_ptr<unsigned char[]> m_playPlain;
    unsigned char m_prefixRaw[PrefixSize] = {};
    unsigned char m_prefixPlain[PrefixSize] = {};
    size_t m_prefixLen = 0;

    uint32_t m_playbackPgno = 0;
    size_t m_playbackLen = 0;
};
