// Helpers shared by the save-data tests: temporary folders, raw file access, an independent
// AES-256-ECB / MD5 implementation straight from mbed TLS, and plain SQLite access that
// bypasses the codec layer (the platform VFS "unix").
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <mbedtls/aes.h>
#include <mbedtls/md5.h>
#include <sqlite3.h>

#include "TestTempDir.h"

namespace savetest {

using TempDir = testsupport::TempDir;

inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// AES-256 key = MD5(password) followed by 16 zero bytes.
inline std::vector<unsigned char> aesKeyFor(const std::string& password) {
    std::vector<unsigned char> key(32, 0);
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
    return key;
}

// Enciphers or deciphers every whole 16-byte block with AES-256-ECB, done here with mbed TLS
// directly so that the codec is checked against an implementation of its own.
inline std::vector<unsigned char> ecb(std::vector<unsigned char> data, const std::string& password,
                                      bool encrypt) {
    const std::vector<unsigned char> key = aesKeyFor(password);
    mbedtls_aes_context ctx;
    mbedtls_aes_init(&ctx);
    if (encrypt)
        mbedtls_aes_setkey_enc(&ctx, key.data(), 256);
    else
        mbedtls_aes_setkey_dec(&ctx, key.data(), 256);
    for (size_t off = 0; off + 16 <= data.size(); off += 16)
        mbedtls_aes_crypt_ecb(&ctx, encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT, &data[off],
                              &data[off]);
    mbedtls_aes_free(&ctx);
    return data;
}

inline bool startsWithSqliteHeader(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 16 && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0;
}

// Runs SQL on a file through the platform VFS (no codec); returns the SQLite result code.
inline int execPlain(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return rc;
}

// Rows of a query on an open connection, every column as text ("" for NULL); empty on error.
inline std::vector<std::vector<std::string>> rowsOf(sqlite3* db, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(st);
    return rows;
}

// Rows of a query through the platform VFS, as rowsOf gives them; empty on error.
inline std::vector<std::vector<std::string>> queryPlain(const std::string& path, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) rows = rowsOf(db, sql);
    sqlite3_close_v2(db);
    return rows;
}

} // namespace savetest
