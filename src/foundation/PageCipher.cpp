// AES-256 ECB/CBC over whole 16-byte blocks and the MD5 key derivation of the save file, on
// OpenSSL's libcrypto (EVP interface), which runs the hardware AES instructions over many blocks
// per call.
#include "foundation/PageCipher.h"

#include <climits>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

constexpr unsigned int kBlock = 16;
constexpr unsigned int kKeyBytes = 32;

// Copies at most 32 key bytes into a zero-filled 32-byte AES key.
void padKey(const unsigned char* key, unsigned int keyLength, unsigned char out[kKeyBytes]) {
    std::memset(out, 0, kKeyBytes);
    std::memcpy(out, key, keyLength < kKeyBytes ? keyLength : kKeyBytes);
}

// The ECB contexts of one AES key: made on first use and kept for the thread's life, so that a
// page costs one EVP call and no key schedule. A few keys are kept (a rekey uses two at once).
struct EcbKey {
    unsigned char key[kKeyBytes] = {};
    bool used = false;
    EVP_CIPHER_CTX* enc = nullptr;
    EVP_CIPHER_CTX* dec = nullptr;

    void clear() {
        EVP_CIPHER_CTX_free(enc);
        EVP_CIPHER_CTX_free(dec);
        enc = dec = nullptr;
        OPENSSL_cleanse(key, sizeof key);
        used = false;
    }
    ~EcbKey() { clear(); }
};

struct EcbKeyCache {
    static constexpr int kSlots = 4;
    EcbKey slots[kSlots];
    int next = 0;

    EcbKey& slotFor(const unsigned char key[kKeyBytes]) {
        for (EcbKey& s : slots)
            if (s.used && std::memcmp(s.key, key, kKeyBytes) == 0) return s;
        EcbKey& s = slots[next];
        next = (next + 1) % kSlots;
        s.clear();
        std::memcpy(s.key, key, kKeyBytes);
        s.used = true;
        return s;
    }
};

thread_local EcbKeyCache tEcbKeys;

// The reusable context of `key` (32 bytes) for one direction, padding off; null when OpenSSL
// cannot make one.
EVP_CIPHER_CTX* ecbContext(const unsigned char key[kKeyBytes], bool encrypt) {
    EcbKey& slot = tEcbKeys.slotFor(key);
    EVP_CIPHER_CTX*& ctx = encrypt ? slot.enc : slot.dec;
    if (ctx) return ctx;
    ctx = EVP_CIPHER_CTX_new();
    if (!ctx || EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        ctx = nullptr;
    }
    return ctx;
}

// Runs `ctx` over the whole blocks of `data` in place, in calls of at most INT_MAX bytes.
bool runInPlace(EVP_CIPHER_CTX* ctx, unsigned char* data, unsigned int length) {
    unsigned int whole = length - length % kBlock;
    constexpr unsigned int kChunk = (INT_MAX / kBlock) * kBlock;
    while (whole > 0) {
        const unsigned int n = whole < kChunk ? whole : kChunk;
        int out = 0;
        if (EVP_CipherUpdate(ctx, data, &out, data, static_cast<int>(n)) != 1) return false;
        data += n;
        whole -= n;
    }
    return true;
}

int runEcb(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
           bool encrypt) {
    if (!data || !key) return 0;
    unsigned char k[kKeyBytes];
    padKey(key, keyLength, k);
    EVP_CIPHER_CTX* ctx = ecbContext(k, encrypt);
    OPENSSL_cleanse(k, sizeof k);
    return ctx && runInPlace(ctx, data, length) ? 1 : 0;
}

int runCbc(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
           unsigned char iv[16], bool encrypt) {
    if (!data || !key || !iv) return 0;
    const unsigned int whole = length - length % kBlock;
    if (whole == 0) return 1;
    unsigned char k[kKeyBytes];
    padKey(key, keyLength, k);
    unsigned char nextIv[kBlock];
    // Deciphering in place overwrites the last cipher block, which is the next IV.
    if (!encrypt) std::memcpy(nextIv, data + whole - kBlock, kBlock);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok = ctx && EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, k, iv, encrypt ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && runInPlace(ctx, data, whole);
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(k, sizeof k);
    if (!ok) return 0;
    std::memcpy(iv, encrypt ? data + whole - kBlock : nextIv, kBlock);
    return 1;
}

} // namespace

unsigned char* DeriveKey(const void* password, int length) {
    if (!password || length <= 0) return nullptr;
    auto* key = new unsigned char[17];
    std::memset(key, 0, 17);
    unsigned int digestLength = 0;
    if (EVP_Digest(password, static_cast<size_t>(length), key, &digestLength, EVP_md5(), nullptr) != 1 ||
        digestLength != 16) {
        delete[] key;
        return nullptr;
    }
    return key;
}

int encryptECB(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength) {
    return runEcb(data, length, key, keyLength, true);
}

int decryptECB(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength) {
    return runEcb(data, length, key, keyLength, false);
}

int aes_encrypt(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength) {
    return encryptECB(data, length, key, keyLength);
}

int aes_decrypt(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength) {
    return decryptECB(data, length, key, keyLength);
}

int My_Encrypt_Func(unsigned char* data, unsigned int length, const char* key, unsigned int keyLength) {
    aes_encrypt(data, length, reinterpret_cast<const unsigned char*>(key), keyLength);
    return 1;
}

int My_DeEncrypt_Func(unsigned char* data, unsigned int length, const char* key, unsigned int keyLength) {
    aes_decrypt(data, length, reinterpret_cast<const unsigned char*>(key), keyLength);
    return 1;
}

int encryptCBC(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
               unsigned char iv[16]) {
    return runCbc(data, length, key, keyLength, iv, true);
}

int decryptCBC(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
               unsigned char iv[16]) {
    return runCbc(data, length, key, keyLength, iv, false);
}

std::size_t trimKey(char* key) {
    if (!key) return 0;
    const std::size_t before = std::strlen(key);
    std::size_t n = before;
    while (n > 0 && (key[n - 1] == '\r' || key[n - 1] == '\n'))
        key[--n] = '\0';
    return before;
}
