// AES-256 ECB/CBC over whole 16-byte blocks and the MD5 key derivation of the save file.
#include "foundation/PageCipher.h"

#include <cstring>

#include <mbedtls/aes.h>
#include <mbedtls/md5.h>

namespace {

constexpr unsigned int kBlock = 16;
constexpr unsigned int kKeyBytes = 32;

// Copies at most 32 key bytes into a zero-filled 32-byte AES key.
void padKey(const unsigned char* key, unsigned int keyLength, unsigned char out[kKeyBytes]) {
    std::memset(out, 0, kKeyBytes);
    std::memcpy(out, key, keyLength < kKeyBytes ? keyLength : kKeyBytes);
}

int runEcb(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
           int mode) {
    if (!data || !key) return 0;
    unsigned char k[kKeyBytes];
    padKey(key, keyLength, k);
    mbedtls_aes_context ctx;
    mbedtls_aes_init(&ctx);
    if (mode == MBEDTLS_AES_ENCRYPT)
        mbedtls_aes_setkey_enc(&ctx, k, 256);
    else
        mbedtls_aes_setkey_dec(&ctx, k, 256);
    for (unsigned int off = 0; off + kBlock <= length; off += kBlock)
        mbedtls_aes_crypt_ecb(&ctx, mode, data + off, data + off);
    mbedtls_aes_free(&ctx);
    std::memset(k, 0, sizeof k);
    return 1;
}

int runCbc(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
           unsigned char iv[16], int mode) {
    if (!data || !key || !iv) return 0;
    unsigned char k[kKeyBytes];
    padKey(key, keyLength, k);
    mbedtls_aes_context ctx;
    mbedtls_aes_init(&ctx);
    if (mode == MBEDTLS_AES_ENCRYPT)
        mbedtls_aes_setkey_enc(&ctx, k, 256);
    else
        mbedtls_aes_setkey_dec(&ctx, k, 256);
    const unsigned int whole = length - length % kBlock;
    if (whole > 0) mbedtls_aes_crypt_cbc(&ctx, mode, whole, iv, data, data);
    mbedtls_aes_free(&ctx);
    std::memset(k, 0, sizeof k);
    return 1;
}

} // namespace

unsigned char* DeriveKey(const void* password, int length) {
    if (!password || length <= 0) return nullptr;
    auto* key = new unsigned char[17];
    std::memset(key, 0, 17);
    if (mbedtls_md5_ret(static_cast<const unsigned char*>(password), static_cast<size_t>(length), key) != 0) {
        delete[] key;
        return nullptr;
    }
    return key;
}

int encryptECB(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength) {
    return runEcb(data, length, key, keyLength, MBEDTLS_AES_ENCRYPT);
}

int decryptECB(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength) {
    return runEcb(data, length, key, keyLength, MBEDTLS_AES_DECRYPT);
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
    return runCbc(data, length, key, keyLength, iv, MBEDTLS_AES_ENCRYPT);
}

int decryptCBC(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
               unsigned char iv[16]) {
    return runCbc(data, length, key, keyLength, iv, MBEDTLS_AES_DECRYPT);
}

std::size_t trimKey(char* key) {
    if (!key) return 0;
    const std::size_t before = std::strlen(key);
    std::size_t n = before;
    while (n > 0 && (key[n - 1] == '\r' || key[n - 1] == '\n'))
        key[--n] = '\0';
    return before;
}
