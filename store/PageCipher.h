#pragma once

#include <cstddef>
#include <cstdint>

struct evp_cipher_ctx_st;

// AES-256-CBC page cipher of the question banks. Every page n is enciphered
// on its own with a page key derived from the database key and n, and an IV
// that depends on n only; no padding, so a page keeps its length.
class PageCipher
{
public:
    static constexpr int KeySize = 32;
    static constexpr int IvSize = 16;
    static constexpr int BlockSize = 16;
    static constexpr int MinPageSize = 512;
    static constexpr int MaxPageSize = 65536;
    // Fixed salt of the page keys, the same for every bank and every page.
    static const unsigned char Salt[4];

    PageCipher();
    ~PageCipher();
    PageCipher(const PageCipher&) = delete;
    PageCipher& operator=(const PageCipher&) = delete;

    // Fetches the algorithms every later call uses (once per process; any
    // thread). False when a provider lacks one.
    static bool loadAlgorithms();

    // Derived key K: 4002 SHA-256 steps over the passphrase padded to 32
    // bytes. nPass <= 0 counts as empty. False when the digest is missing.
    static bool deriveKey(const void* pass, int nPass, unsigned char out[KeySize]);
    // Page key: SHA-256 over K, the page number (LSB first) and the salt.
    static bool pageKey(const unsigned char key[KeySize], uint32_t pgno, unsigned char out[KeySize]);
    // IV: MD5 over four steps of L'Ecuyer's generator seeded with pgno + 1.
    static bool pageIv(uint32_t pgno, unsigned char out[IvSize]);

    // Transform len bytes of page pgno in place (len a multiple of 16; a
    // prefix of the page deciphers the same as the whole page would).
    bool encipher(const unsigned char key[KeySize], uint32_t pgno, unsigned char* data, size_t len);
    bool decipher(const unsigned char key[KeySize], uint32_t pgno, unsigned char* data, size_t len);

    static bool isPageSize(long long n)
    {
        return n >= MinPageSize && n <= MaxPageSize && (n & (n - 1)) == 0;
    }

private:
    bool transform(const unsigned char key[KeySize], uint32_t pgno, unsigned char* data, size_t len, int enc);

    evp_cipher_ctx_st* m_ctx = nullptr;
    bool m_ready = false;
};
