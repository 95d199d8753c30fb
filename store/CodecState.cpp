/*
 * Holds the read and write keys of one database file and passes its pages through the cipher with
 * whichever key the direction calls for. Outside a rekey the two keys match; setWriteKey lets them
 * differ until finishRekey settles on one. Enciphering works on a copy in a shared page buffer, so
 * the caller's plain page stays intact. Two caches, the page prefix and the last played-back page,
 * depend on the keys and are emptied whenever the keying changes.
 */
#include "CodecState.h"

#include <openssl/crypto.h>

#include <cstring>

CodecState::CodecState()
    : m_pageBuf(new unsigned char[PageCipher::MaxPageSize])
{
}

CodecState::~CodecState()
{
    OPENSSL_cleanse(m_readKey, sizeof m_readKey);
    OPENSSL_cleanse(m_writeKey, sizeof m_writeKey);
}

void CodecState::setKey(const void* pass, int nPass)
{
    dropPlayback();
    m_prefixLen = 0;
    m_rekeying = false;
    m_enciphered = true;
    // A failed derivation still leaves both key flags set below; m_broken is what makes the page
    // calls return false.
    m_broken = !PageCipher::deriveKey(pass, nPass, m_readKey);
    std::memcpy(m_writeKey, m_readKey, sizeof m_readKey);
    m_hasReadKey = m_hasWriteKey = true;
}

void CodecState::copyKeysFrom(const CodecState& o)
{
    dropPlayback();
    m_prefixLen = 0;
    m_rekeying = o.m_rekeying;
    m_enciphered = o.m_enciphered;
    m_hasReadKey = o.m_hasReadKey;
    m_hasWriteKey = o.m_hasWriteKey;
    m_broken = o.m_broken;
    std::memcpy(m_readKey, o.m_readKey, sizeof m_readKey);
    std::memcpy(m_writeKey, o.m_writeKey, sizeof m_writeKey);
}

bool CodecState::setWriteKey(const void* pass, int nPass)
{
    dropPlayback();
    if (pass && nPass > 0) {
        // Derived into a local first, so a failure leaves the current write key usable.
        unsigned char k[PageCipher::KeySize];
        if (!PageCipher::deriveKey(pass, nPass, k))
            return false;
        std::memcpy(m_writeKey, k, sizeof k);
        OPENSSL_cleanse(k, sizeof k);
        m_hasWriteKey = true;
    } else {
        m_hasWriteKey = false;
    }
    // Needed when a plain file is enciphered for the first time: it has a write key but no read
    // key yet.
    m_enciphered = true;
    m_rekeying = true;
    m_prefixLen = 0;
    return true;
}

void CodecState::finishRekey(bool success)
{
    dropPlayback();
    m_rekeying = false;
    m_prefixLen = 0;
    if (success) {
        if (m_hasWriteKey) {
            std::memcpy(m_readKey, m_writeKey, sizeof m_readKey);
            m_hasReadKey = true;
        } else {
            // Success without a write key means the pages were rewritten plain, so the keys are
            // wiped below.
            m_enciphered = false;
        }
    } else if (m_hasReadKey) {
        std::memcpy(m_writeKey, m_readKey, sizeof m_writeKey);
        m_hasWriteKey = true;
    } else {
        // With no read key to fall back on, the file was plain before the rekey and counts as
        // plain again.
        m_enciphered = false;
    }
    if (!m_enciphered) {
        m_hasReadKey = m_hasWriteKey = m_broken = false;
        OPENSSL_cleanse(m_readKey, sizeof m_readKey);
        OPENSSL_cleanse(m_writeKey, sizeof m_writeKey);
    }
}

bool CodecState::decipherRead(uint32_t pgno, unsigned char* data, size_t len)
{
    if (m_broken)
        return false;
    // During a first encipherment the pages read are still plain, so they pass unchanged.
    if (!m_hasReadKey)
        return true;
    return m_cipher.decipher(m_readKey, pgno, data, len);
}

bool CodecState::encipherForJournal(uint32_t pgno, const unsigned char* data, size_t len)
{
    if (m_broken || !m_hasReadKey || len > static_cast<size_t>(PageCipher::MaxPageSize))
        return false;
    // The result stays in m_pageBuf only until the next encipher call of either kind overwrites
    // it.
    std::memcpy(m_pageBuf.get(), data, len);
    return m_cipher.encipher(m_readKey, pgno, m_pageBuf.get(), len);
}

bool CodecState::encipherForFile(uint32_t pgno, const unsigned char* data, size_t len)
{
    if (m_broken || !m_hasWriteKey || len > static_cast<size_t>(PageCipher::MaxPageSize))
        return false;
    std::memcpy(m_pageBuf.get(), data, len);
    return m_cipher.encipher(m_writeKey, pgno, m_pageBuf.get(), len);
}

bool CodecState::cachedPrefix(const unsigned char* raw, size_t len, unsigned char* plain) const
{
    // A shorter read can hit: with 112 bytes remembered, a matching 16-byte read is served, while
    // a 200-byte read misses.
    if (len == 0 || len > m_prefixLen || std::memcmp(raw, m_prefixRaw, len) != 0)
        return false;
    std::memcpy(plain, m_prefixPlain, len);
    return true;
}

void CodecState::rememberPrefix(const unsigned char* raw, const unsigned char* plain, size_t len)
{
    m_prefixLen = len < PrefixSize ? len : PrefixSize;
    std::memcpy(m_prefixRaw, raw, m_prefixLen);
    std::memcpy(m_prefixPlain, plain, m_prefixLen);
}

bool CodecState::deciphersTo(uint32_t pgno, const unsigned char* cipher, const unsigned char* plain, size_t len)
{
    if (m_broken || !m_hasReadKey || len > static_cast<size_t>(PageCipher::MaxPageSize))
        return false;
    // A separate buffer, allocated on first use, keeps a page waiting in m_pageBuf from being
    // overwritten.
    if (!m_scratch)
        m_scratch.reset(new unsigned char[PageCipher::MaxPageSize]);
    std::memcpy(m_scratch.get(), cipher, len);
    return m_cipher.decipher(m_readKey, pgno, m_scratch.get(), len) && std::memcmp(m_scratch.get(), plain, len) == 0;
}

void CodecState::ensureBuffers()
{
    if (!m_playCipher) {
        m_playCipher.reset(new unsigned char[PageCipher::MaxPageSize]);
        m_playPlain.reset(new unsigned char[PageCipher::MaxPageSize]);
    }
}

void CodecState::notePlayback(uint32_t pgno, const unsigned char* cipher, const unsigned char* plain, size_t len)
{
    if (len > static_cast<size_t>(PageCipher::MaxPageSize))
        return;
    ensureBuffers();
    std::memcpy(m_playCipher.get(), cipher, len);
    std::memcpy(m_playPlain.get(), plain, len);
    m_playbackPgno = pgno;
    m_playbackLen = len;
}

const unsigned char* CodecState::playbackCipherFor(uint32_t pgno, const unsigned char* data, size_t len) const
{
    // The zero-length test comes first because the playback buffers may not be allocated yet. The
    // full comparison rejects a page changed since playback.
    if (m_playbackLen == 0 || pgno != m_playbackPgno || len != m_playbackLen
        || std::memcmp(data, m_playPlain.get(), len) != 0)
        return nullptr;
    return m_playCipher.get();
}
