#include "PageCipher.h"

#include <openssl/evp.h>

#include <cstring>

const unsigned char PageCipher::Salt[4] = {0x5a, 0x3c, 0xe1, 0x97};

namespace {

// Padding string of the PDF standard security handler (ISO 32000-1,
// Algorithm 2, step a): fills short passphrases up to 32 bytes.
const unsigned char kPassPadding[32] = {
    0x28, 0xbf, 0x4e, 0x5e, 0x4e, 0x75, 0x8a, 0x41, 0x64, 0x00, 0x4e, 0x56, 0xff, 0xfa, 0x01, 0x08,
    0x2e, 0x2e, 0x00, 0xb6, 0xd0, 0x68, 0x3e, 0x80, 0x2f, 0x0c, 0xa9, 0xfe, 0x64, 0x53, 0x69, 0x7a};

// Algorithms fetched once: implicit fetching on every page is slow.
// A missing provider leaves a null, and every use then fails.
struct Algorithms
{
    EVP_MD* sha256 = nullptr;
    EVP_MD* md5 = nullptr;
    EVP_CIPHER* aes = nullptr;
};

const Algorithms& algorithms()
{
    static const Algorithms a = [] {
        Algorithms r;
        r.sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        r.md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
        r.aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
        return r;
    }();
    return a;
}

// One-shot digest with a context per algorithm and thread: switching a
// context between algorithms costs a new provider context every time.
bool digest(const EVP_MD* md, const unsigned char* in, size_t n, unsigned char* out)
{
    if (!md)
        return false;
    struct Ctx
    {
        EVP_MD_CTX* c = EVP_MD_CTX_new();
        ~Ctx() { EVP_MD_CTX_free(c); }
    };
    thread_local Ctx sha, md5;
    EVP_MD_CTX* c = md == algorithms().md5 ? md5.c : sha.c;
    return c && EVP_DigestInit_ex(c, md, nullptr) == 1 && EVP_DigestUpdate(c, in, n) == 1
           && EVP_DigestFinal_ex(c, out, nullptr) == 1;
}

void put32le(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

bool PageCipher::loadAlgorithms()
{
    const Algorithms& a = algorithms();
    return a.sha256 && a.md5 && a.aes;
}

PageCipher::PageCipher() : m_ctx(EVP_CIPHER_CTX_new()) {}

PageCipher::~PageCipher()
{
    EVP_CIPHER_CTX_free(m_ctx);
}

bool PageCipher::deriveKey(const void* pass, int nPass, unsigned char out[KeySize])
{
    unsigned char block[KeySize];
    const int n = nPass <= 0 || !pass ? 0 : (nPass < KeySize ? nPass : KeySize);
    if (n > 0)
        std::memcpy(block, pass, n);
    std::memcpy(block + n, kPassPadding, KeySize - n);

    const EVP_MD* sha = algorithms().sha256;
    bool ok = digest(sha, block, KeySize, out);
    for (int i = 0; ok && i < 4001; ++i)
        ok = digest(sha, out, KeySize, out);
    OPENSSL_cleanse(block, sizeof block);
    if (!ok)
        OPENSSL_cleanse(out, KeySize);
    return ok;
}

bool PageCipher::pageKey(const unsigned char key[KeySize], uint32_t pgno, unsigned char out[KeySize])
{
    unsigned char in[KeySize + 4 + sizeof Salt];
    std::memcpy(in, key, KeySize);
    put32le(in + KeySize, pgno);
    std::memcpy(in + KeySize + 4, Salt, sizeof Salt);
    const bool ok = digest(algorithms().sha256, in, sizeof in, out);
    OPENSSL_cleanse(in, sizeof in);
    return ok;
}

bool PageCipher::pageIv(uint32_t pgno, unsigned char out[IvSize])
{
    // L'Ecuyer's multiplicative generator, modulus 2147483399, by Schrage's
    // method in signed 32-bit arithmetic as the format defines it.
    unsigned char in[16];
    int32_t z = static_cast<int32_t>(pgno + 1);
    for (int j = 0; j < 4; ++j) {
        z = 40692 * (z % 52774) - 3791 * (z / 52774);
        if (z < 0)
            z += 2147483399;
        put32le(in + 4 * j, static_cast<uint32_t>(z));
    }
    return digest(algorithms().md5, in, sizeof in, out);
}

bool PageCipher::encipher(const unsigned char key[KeySize], uint32_t pgno, unsigned char* data, size_t len)
{
    return transform(key, pgno, data, len, 1);
}

bool PageCipher::decipher(const unsigned char key[KeySize], uint32_t pgno, unsigned char* data, size_t len)
{
    return transform(key, pgno, data, len, 0);
}

bool PageCipher::transform(const unsigned char key[KeySize], uint32_t pgno, unsigned char* data, size_t len, int enc)
{
    if (!m_ctx || len % BlockSize != 0 || len > static_cast<size_t>(MaxPageSize))
        return false;
    if (!m_ready) {
        // Bind the cipher once; later pages only change key, IV and direction.
        // Padding off once: later inits keep it (checked by the length below).
        const EVP_CIPHER* aes = algorithms().aes;
        if (!aes || EVP_CipherInit_ex2(m_ctx, aes, nullptr, nullptr, enc, nullptr) != 1
            || EVP_CIPHER_CTX_set_padding(m_ctx, 0) != 1)
            return false;
        m_ready = true;
    }
    if (len == 0)
        return true;

    unsigned char pk[KeySize];
    unsigned char iv[IvSize];
    bool ok = pageKey(key, pgno, pk) && pageIv(pgno, iv)
              && EVP_CipherInit_ex2(m_ctx, nullptr, pk, iv, enc, nullptr) == 1;
    int outl = 0;
    ok = ok && EVP_CipherUpdate(m_ctx, data, &outl, data, static_cast<int>(len)) == 1
         && outl == static_cast<int>(len);
    OPENSSL_cleanse(pk, sizeof pk);
    return ok;
}
