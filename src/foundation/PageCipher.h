// The save file's block cipher and key derivation.
//
// Pages of the save database are enciphered with AES-256 in ECB mode: each 16-byte block on its
// own, no IV, no per-page reserve. The key handed to the cipher is at most 32 bytes; shorter keys
// are zero-padded to 32, so the 16-byte MD5 digest of the password gives the AES key
// digest + 16 zero bytes. MD5 and AES come from OpenSSL's libcrypto; a page is enciphered in one
// call with a context kept per key, so the hardware AES instructions run over many blocks at once.
#pragma once

#include <cstddef>

// MD5 of the password followed by one zero byte (17 bytes, allocated with new[]; the caller
// frees it with delete[]). Null for a null password or a length of 0 or less.
unsigned char* DeriveKey(const void* password, int length);

// Encipher / decipher `data` in place, 16 bytes at a time from offset 0, in ECB mode. Only
// whole blocks inside `length` are touched (a trailing partial block is left as it is). The key
// is taken as at most 32 bytes, zero-padded. Both always report success (1).
int My_Encrypt_Func(unsigned char* data, unsigned int length, const char* key, unsigned int keyLength);
int My_DeEncrypt_Func(unsigned char* data, unsigned int length, const char* key, unsigned int keyLength);

// The same operations behind the entry points above: 0 for a null buffer or key, else 1.
int aes_encrypt(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength);
int aes_decrypt(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength);
int encryptECB(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength);
int decryptECB(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength);

// CBC mode with a 16-byte IV that is updated block by block (kept for completeness; the save
// file does not use it). 0 for a null buffer, key or IV, else 1.
int encryptCBC(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
               unsigned char iv[16]);
int decryptCBC(unsigned char* data, unsigned int length, const unsigned char* key, unsigned int keyLength,
               unsigned char iv[16]);

// Strips trailing CR and LF characters from a text key in place; returns its former length.
std::size_t trimKey(char* key);
