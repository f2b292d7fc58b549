// The page codec and the VFS layer that applies it under the system SQLite (see SaveCodec.h).
#include "foundation/SaveCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/PageCipher.h"

namespace {

constexpr unsigned int kDigestBytes = 16; // only the digest is handed to the cipher
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

void encipher(unsigned char* data, unsigned int length, const unsigned char* key) {
    My_Encrypt_Func(data, length, reinterpret_cast<const char*>(key), kDigestBytes);
}
void decipher(unsigned char* data, unsigned int length, const unsigned char* key) {
    My_DeEncrypt_Func(data, length, reinterpret_cast<const char*>(key), kDigestBytes);
}

uint32_t readBE32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
void writeBE32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// The bytes the pager's journal-record checksum adds up (every 200th byte from the end).
uint32_t checksumBytes(const unsigned char* page, int pageSize) {
    uint32_t sum = 0;
    for (int i = pageSize - 200; i > 0; i -= 200)
        sum += page[i];
    return sum;
}

// Page size from a plain database header (bytes 16-17; 1 means 65536), 0 when not a header.
int pageSizeFromHeader(const unsigned char* header) {
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
    const int raw = (header[16] << 8) | header[17];
    const int size = raw == 1 ? 65536 : raw;
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return 0;
    return size;
}

enum class FileKind { MainDb, MainJournal };

// One journal record page seen last, to keep its checksum consistent with the stored bytes.
struct RecordNote {
    bool valid = false;
    sqlite3_int64 dataOffset = 0;
    uint32_t delta = 0; // checksum bytes of the enciphered page minus those of the plain page
};

struct CipherFile {
    sqlite3_file base;  // pMethods = kCipherMethods
    sqlite3_file* real; // the platform VFS's file, right behind this struct
    FileKind kind;
    const char* name; // full path, owned by SQLite while the file is open
    int openFlags;
    bool broken;         // the platform file could not be reopened after a rekey
    CryptBlock* block;   // main database only
    int journalPageSize; // main journal only: from its header
    RecordNote lastWrite;
    RecordNote lastRead;
    bool walHeaderSeen; // main database only: page 1 said write-ahead log and was shown as rollback
};

sqlite3_vfs* gBaseVfs = nullptr;
// Why the last key change of this thread failed ("" after a success).
thread_local std::string tLastRekeyError;
sqlite3_vfs gCipherVfs;
std::mutex gRegistryMutex;
// Open main database files by path, in opening order (one file may be open in several
// connections).
std::unordered_map<std::string, std::vector<CipherFile*>> gMainFiles;

// The crypt block of the most recently opened keyed main file at `path`, or null.
CryptBlock* keyedBlockLocked(const std::string& path) {
    auto it = gMainFiles.find(path);
    if (it == gMainFiles.end()) return nullptr;
    for (auto f = it->second.rbegin(); f != it->second.rend(); ++f)
        if ((*f)->block) return (*f)->block;
    return nullptr;
}

extern const sqlite3_io_methods kCipherMethods;

CipherFile* asCipher(sqlite3_file* f) {
    return reinterpret_cast<CipherFile*>(f);
}

CryptBlock* blockForJournal(const CipherFile* journal) {
    std::string path(journal->name);
    static const std::string suffix = "-journal";
    if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return nullptr;
    path.resize(path.size() - suffix.size());
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    return keyedBlockLocked(path);
}

CryptBlock* keyedBlockForPath(const char* dbPath) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    return keyedBlockLocked(dbPath);
}

// ---- main database file ----

sqlite3_int64 realFileSize(CipherFile* cf) {
    sqlite3_int64 size = 0;
    if (cf->real->pMethods->xFileSize(cf->real, &size) != SQLITE_OK) return -1;
    return size;
}

// Reads [start, start + len) raw and deciphers it; bytes past the end of the file read as zero.
// Returns SQLITE_OK, SQLITE_IOERR_SHORT_READ (some bytes past the end) or an error.
int readDeciphered(CipherFile* cf, unsigned char* buf, int len, sqlite3_int64 start,
                   const unsigned char* key) {
    int rc = cf->real->pMethods->xRead(cf->real, buf, len, start);
    if (rc == SQLITE_OK) {
        if (key) decipher(buf, static_cast<unsigned int>(len), key);
        return rc;
    }
    if (rc != SQLITE_IOERR_SHORT_READ) return rc;
    const sqlite3_int64 size = realFileSize(cf);
    sqlite3_int64 valid = size < 0 ? 0 : size - start;
    if (valid < 0) valid = 0;
    if (valid > len) valid = len;
    valid -= valid % 16;
    if (key) decipher(buf, static_cast<unsigned int>(valid), key);
    std::memset(buf + valid, 0, static_cast<size_t>(len - valid));
    return rc;
}

int mainRead(CipherFile* cf, void* out, int amt, sqlite3_int64 off) {
    CryptBlock* b = cf->block;
    if (!b || !b->ReadKey) return cf->real->pMethods->xRead(cf->real, out, amt, off);
    auto* dst = static_cast<unsigned char*>(out);
    if (off % 16 == 0 && amt % 16 == 0) {
        if (amt == b->PageSize && off % b->PageSize == 0) {
            const int rc = cf->real->pMethods->xRead(cf->real, dst, amt, off);
            if (rc == SQLITE_OK) {
                sqlite3Codec(b, dst, static_cast<unsigned int>(off / amt) + 1, 3);
                return rc;
            }
            if (rc != SQLITE_IOERR_SHORT_READ) return rc;
        }
        return readDeciphered(cf, dst, amt, off, b->ReadKey);
    }
    // A read that does not cover whole cipher blocks (the pager's look at the change counter on
    // every transaction): decipher the blocks around it, on the stack when they are few.
    const sqlite3_int64 start = off - off % 16;
    const sqlite3_int64 end = ((off + amt + 15) / 16) * 16;
    const auto span = static_cast<size_t>(end - start);
    unsigned char small[256];
    std::vector<unsigned char> large;
    unsigned char* tmp = small;
    if (span > sizeof small) {
        large.resize(span);
        tmp = large.data();
    }
    int rc = readDeciphered(cf, tmp, static_cast<int>(span), start, b->ReadKey);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    std::memcpy(dst, tmp + (off - start), static_cast<size_t>(amt));
    if (rc == SQLITE_IOERR_SHORT_READ) {
        const sqlite3_int64 size = realFileSize(cf);
        if (size >= off + amt) rc = SQLITE_OK;
    }
    return rc;
}

int mainWrite(CipherFile* cf, const void* in, int amt, sqlite3_int64 off) {
    CryptBlock* b = cf->block;
    if (!b || !b->WriteKey) return cf->real->pMethods->xWrite(cf->real, in, amt, off);
    if (off % 16 == 0 && amt % 16 == 0) {
        if (amt == b->PageSize && off % b->PageSize == 0) {
            void* copy = sqlite3Codec(b, const_cast<void*>(in), static_cast<unsigned int>(off / amt) + 1, 6);
            return cf->real->pMethods->xWrite(cf->real, copy, amt, off);
        }
        std::vector<unsigned char> tmp(static_cast<const unsigned char*>(in),
                                       static_cast<const unsigned char*>(in) + amt);
        encipher(tmp.data(), static_cast<unsigned int>(amt), b->WriteKey);
        return cf->real->pMethods->xWrite(cf->real, tmp.data(), amt, off);
    }
    // A write that does not cover whole cipher blocks: read the blocks around it, patch, rewrite.
    const sqlite3_int64 start = off - off % 16;
    const sqlite3_int64 end = ((off + amt + 15) / 16) * 16;
    std::vector<unsigned char> tmp(static_cast<size_t>(end - start));
    const int rc = readDeciphered(cf, tmp.data(), static_cast<int>(tmp.size()), start, b->ReadKey);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    std::memcpy(tmp.data() + (off - start), in, static_cast<size_t>(amt));
    encipher(tmp.data(), static_cast<unsigned int>(tmp.size()), b->WriteKey);
    return cf->real->pMethods->xWrite(cf->real, tmp.data(), static_cast<int>(tmp.size()), start);
}

// ---- rollback journal ----

// A page image is written and read as one call of exactly one page at an offset that is never
// sector aligned (records follow a sector-aligned header: 4 bytes page number, page, checksum).
bool isJournalPage(int amt, sqlite3_int64 off, int pageSize) {
    return pageSize > 0 && amt == pageSize && off % 512 != 0;
}

// The page size recorded in a journal header (its magic is still zero until the journal is
// first synced), 0 when the bytes are not a header.
int journalHeaderPageSize(const unsigned char* hdr) {
    static const unsigned char zero[8] = {};
    if (std::memcmp(hdr, kJournalMagic, 8) != 0 && std::memcmp(hdr, zero, 8) != 0) return 0;
    const uint32_t size = readBE32(hdr + 24);
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return 0;
    return static_cast<int>(size);
}

int journalPageSize(CipherFile* cf, const CryptBlock* b) {
    if (cf->journalPageSize == 0) {
        unsigned char hdr[28];
        if (cf->real->pMethods->xRead(cf->real, hdr, sizeof hdr, 0) == SQLITE_OK)
            cf->journalPageSize = journalHeaderPageSize(hdr);
    }
    return cf->journalPageSize ? cf->journalPageSize : b->PageSize;
}

int journalWrite(CipherFile* cf, const void* in, int amt, sqlite3_int64 off) {
    const auto* src = static_cast<const unsigned char*>(in);
    if (off == 0 && amt >= 28) {
        if (const int size = journalHeaderPageSize(src)) cf->journalPageSize = size;
    }
    CryptBlock* b = blockForJournal(cf);
    if (!b || !b->ReadKey) return cf->real->pMethods->xWrite(cf->real, in, amt, off);
    const int ps = cf->journalPageSize ? cf->journalPageSize : b->PageSize;
    if (isJournalPage(amt, off, ps)) {
        std::vector<unsigned char> own;
        const unsigned char* enc;
        if (ps == b->PageSize) {
            enc = static_cast<const unsigned char*>(sqlite3Codec(b, const_cast<void*>(in), 0, 7));
        } else {
            own.assign(src, src + amt);
            encipher(own.data(), static_cast<unsigned int>(amt), b->ReadKey);
            enc = own.data();
        }
        cf->lastWrite = {true, off, checksumBytes(enc, ps) - checksumBytes(src, ps)};
        return cf->real->pMethods->xWrite(cf->real, enc, amt, off);
    }
    if (amt == 4 && cf->lastWrite.valid && off == cf->lastWrite.dataOffset + ps) {
        unsigned char cks[4];
        writeBE32(cks, readBE32(src) + cf->lastWrite.delta);
        cf->lastWrite.valid = false;
        return cf->real->pMethods->xWrite(cf->real, cks, 4, off);
    }
    return cf->real->pMethods->xWrite(cf->real, in, amt, off);
}

int journalRead(CipherFile* cf, void* out, int amt, sqlite3_int64 off) {
    CryptBlock* b = blockForJournal(cf);
    if (!b || !b->ReadKey) return cf->real->pMethods->xRead(cf->real, out, amt, off);
    const int ps = journalPageSize(cf, b);
    auto* dst = static_cast<unsigned char*>(out);
    if (isJournalPage(amt, off, ps)) {
        const int rc = cf->real->pMethods->xRead(cf->real, dst, amt, off);
        if (rc != SQLITE_OK) return rc;
        const uint32_t encSum = checksumBytes(dst, ps);
        if (ps == b->PageSize)
            sqlite3Codec(b, dst, 0, 0);
        else
            decipher(dst, static_cast<unsigned int>(amt), b->ReadKey);
        cf->lastRead = {true, off, encSum - checksumBytes(dst, ps)};
        return rc;
    }
    if (amt == 4 && cf->lastRead.valid && off == cf->lastRead.dataOffset + ps) {
        const int rc = cf->real->pMethods->xRead(cf->real, dst, amt, off);
        cf->lastRead.valid = false;
        if (rc == SQLITE_OK) writeBE32(dst, readBE32(dst) - cf->lastRead.delta);
        return rc;
    }
    return cf->real->pMethods->xRead(cf->real, out, amt, off);
}

// ---- io methods ----

int xClose(sqlite3_file* f) {
    CipherFile* cf = asCipher(f);
    int rc = SQLITE_OK;
    if (!cf->broken) rc = cf->real->pMethods->xClose(cf->real);
    if (cf->kind == FileKind::MainDb) {
        {
            std::lock_guard<std::mutex> lock(gRegistryMutex);
            auto it = gMainFiles.find(cf->name);
            if (it != gMainFiles.end()) {
                auto& files = it->second;
                files.erase(std::remove(files.begin(), files.end(), cf), files.end());
                if (files.empty()) gMainFiles.erase(it);
            }
        }
        DestroyCryptBlock(cf->block);
        cf->block = nullptr;
    }
    return rc;
}

// This layer offers SQLite no shared memory, so a write-ahead log cannot run on its files. A
// database header that says write-ahead log (read and write versions 2, left by another program
// or an earlier build) is shown to SQLite as the rollback journal's (versions 1); SQLite writes
// that back with the next change of page 1.
void showRollbackJournalHeader(CipherFile* cf, unsigned char* page, int amt, sqlite3_int64 off) {
    if (off != 0 || amt < 20 || std::memcmp(page, "SQLite format 3", 16) != 0) return;
    for (int i : {18, 19}) {
        if (page[i] == 2) {
            page[i] = 1;
            cf->walHeaderSeen = true;
        }
    }
}

int xRead(sqlite3_file* f, void* out, int amt, sqlite3_int64 off) {
    CipherFile* cf = asCipher(f);
    if (cf->broken) return SQLITE_IOERR_READ;
    if (cf->kind != FileKind::MainDb) return journalRead(cf, out, amt, off);
    const int rc = mainRead(cf, out, amt, off);
    if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ)
        showRollbackJournalHeader(cf, static_cast<unsigned char*>(out), amt, off);
    return rc;
}

int xWrite(sqlite3_file* f, const void* in, int amt, sqlite3_int64 off) {
    CipherFile* cf = asCipher(f);
    if (cf->broken) return SQLITE_IOERR_WRITE;
    return cf->kind == FileKind::MainDb ? mainWrite(cf, in, amt, off) : journalWrite(cf, in, amt, off);
}

#define CF_FORWARD(call, fail)                                                                               \
    CipherFile* cf = asCipher(f);                                                                            \
    if (cf->broken) return fail;                                                                             \
    return cf->real->pMethods->call

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    CF_FORWARD(xTruncate(cf->real, size), SQLITE_IOERR_TRUNCATE);
}
int xSync(sqlite3_file* f, int flags) {
    CF_FORWARD(xSync(cf->real, flags), SQLITE_IOERR_FSYNC);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    CF_FORWARD(xFileSize(cf->real, size), SQLITE_IOERR_FSTAT);
}
int xLock(sqlite3_file* f, int level) {
    CF_FORWARD(xLock(cf->real, level), SQLITE_IOERR_LOCK);
}
int xUnlock(sqlite3_file* f, int level) {
    CipherFile* cf = asCipher(f);
    if (cf->broken) return SQLITE_OK;
    return cf->real->pMethods->xUnlock(cf->real, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    CF_FORWARD(xCheckReservedLock(cf->real, out), SQLITE_IOERR_CHECKRESERVEDLOCK);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    CipherFile* cf = asCipher(f);
    if (op == SQLITE_FCNTL_PRAGMA && cf->kind == FileKind::MainDb) {
        // A write-ahead log would keep pages beside the codec: `PRAGMA journal_mode=WAL` is
        // refused (with exclusive locking SQLite would otherwise start one without shared memory).
        char** words = static_cast<char**>(arg);
        if (words[1] && words[2] && sqlite3_stricmp(words[1], "journal_mode") == 0 &&
            sqlite3_stricmp(words[2], "wal") == 0) {
            words[0] = sqlite3_mprintf("the save codec keeps the rollback journal; a write-ahead log is not supported");
            return SQLITE_ERROR;
        }
    }
    if (cf->broken) return SQLITE_NOTFOUND;
    return cf->real->pMethods->xFileControl(cf->real, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    CipherFile* cf = asCipher(f);
    return cf->broken ? 4096 : cf->real->pMethods->xSectorSize(cf->real);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    CipherFile* cf = asCipher(f);
    return cf->broken ? 0 : cf->real->pMethods->xDeviceCharacteristics(cf->real);
}
// Version 1: no shared memory (so no write-ahead log) and no memory-mapped reads, which would
// both bypass the codec.
const sqlite3_io_methods kCipherMethods = {
    1,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

constexpr int realOffset() {
    return static_cast<int>((sizeof(CipherFile) + 7) & ~size_t(7));
}

// ---- vfs ----

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const bool wrap = name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL));
    if (name && (flags & SQLITE_OPEN_WAL)) {
        // A write-ahead log would hold plain pages of a keyed file.
        std::string db(name);
        if (db.size() > 4) db.resize(db.size() - 4);
        if (keyedBlockForPath(db.c_str())) return SQLITE_CANTOPEN;
    }
    if (!wrap) return gBaseVfs->xOpen(gBaseVfs, name, file, flags, outFlags);
    CipherFile* cf = new (file) CipherFile();
    cf->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + realOffset());
    std::memset(cf->real, 0, static_cast<size_t>(gBaseVfs->szOsFile));
    const int rc = gBaseVfs->xOpen(gBaseVfs, name, cf->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (cf->real->pMethods) cf->real->pMethods->xClose(cf->real);
        cf->base.pMethods = nullptr;
        return rc;
    }
    cf->base.pMethods = &kCipherMethods;
    cf->kind = (flags & SQLITE_OPEN_MAIN_DB) ? FileKind::MainDb : FileKind::MainJournal;
    cf->name = name;
    cf->openFlags = flags;
    if (cf->kind == FileKind::MainDb) {
        std::lock_guard<std::mutex> lock(gRegistryMutex);
        gMainFiles[name].push_back(cf);
    }
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return gBaseVfs->xDelete(gBaseVfs, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gBaseVfs->xAccess(gBaseVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gBaseVfs->xFullPathname(gBaseVfs, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return gBaseVfs->xDlOpen(gBaseVfs, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* msg) {
    gBaseVfs->xDlError(gBaseVfs, n, msg);
}
void (*vfsDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return gBaseVfs->xDlSym(gBaseVfs, h, sym);
}
void vfsDlClose(sqlite3_vfs*, void* h) {
    gBaseVfs->xDlClose(gBaseVfs, h);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return gBaseVfs->xRandomness(gBaseVfs, n, out);
}
int vfsSleep(sqlite3_vfs*, int us) {
    return gBaseVfs->xSleep(gBaseVfs, us);
}
int vfsCurrentTime(sqlite3_vfs*, double* t) {
    return gBaseVfs->xCurrentTime(gBaseVfs, t);
}
int vfsGetLastError(sqlite3_vfs*, int n, char* msg) {
    return gBaseVfs->xGetLastError ? gBaseVfs->xGetLastError(gBaseVfs, n, msg) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    if (gBaseVfs->iVersion >= 2 && gBaseVfs->xCurrentTimeInt64)
        return gBaseVfs->xCurrentTimeInt64(gBaseVfs, t);
    double d = 0;
    const int rc = gBaseVfs->xCurrentTime(gBaseVfs, &d);
    *t = static_cast<sqlite3_int64>(d * 86400000.0);
    return rc;
}

CipherFile* mainFileOf(sqlite3* db, int databaseIndex) {
    if (!db || !registerSaveCodecVfs()) return nullptr;
    const char* dbName = sqlite3_db_name(db, databaseIndex);
    if (!dbName) return nullptr;
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, dbName, SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f) return nullptr;
    if (f->pMethods != &kCipherMethods) return nullptr;
    CipherFile* cf = asCipher(f);
    return cf->kind == FileKind::MainDb ? cf : nullptr;
}

int pragmaPageSize(sqlite3* db, int databaseIndex) {
    const char* dbName = sqlite3_db_name(db, databaseIndex);
    std::string sql = std::string("PRAGMA \"") + (dbName ? dbName : "main") + "\".page_size";
    sqlite3_stmt* st = nullptr;
    int size = 4096;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        size = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return size > 0 ? size : 4096;
}

// Page size of the file as read with `key` (null = plain), or the connection's setting for an
// empty file; 0 when the file has content that is not a database under that key.
int filePageSize(CipherFile* cf, sqlite3* db, int databaseIndex, const unsigned char* key) {
    const sqlite3_int64 size = realFileSize(cf);
    if (size <= 0) return pragmaPageSize(db, databaseIndex);
    unsigned char hdr[32];
    std::memset(hdr, 0, sizeof hdr);
    if (cf->real->pMethods->xRead(cf->real, hdr, sizeof hdr, 0) != SQLITE_OK) return 0;
    if (key) decipher(hdr, sizeof hdr, key);
    return pageSizeFromHeader(hdr);
}

// Notes why a key change failed (with the system's reason when `error` is set); returns `rc`.
int failRekey(int rc, const std::string& what, int error = 0) {
    tLastRekeyError = error ? what + ": " + std::strerror(error) : what + ": " + sqlite3_errstr(rc);
    return rc;
}

bool syncDirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Rewrites the whole database file from `oldKey` to `newKey` (either may be null = plain) beside
// the original, syncs it, renames it into place, syncs the directory and reopens the platform
// file. The database must be idle (no locks held).
int rewriteFile(CipherFile* cf, const unsigned char* oldKey, const unsigned char* newKey, int pageSize) {
    const std::string path(cf->name);
    const std::string tmp = path + "-rekey";
    const sqlite3_int64 size = realFileSize(cf);
    if (size < 0) return failRekey(SQLITE_IOERR_FSTAT, "cannot read the size of " + path);
    struct stat st {};
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0644;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return failRekey(SQLITE_CANTOPEN, "cannot create " + tmp, errno);
    std::vector<unsigned char> page(static_cast<size_t>(pageSize));
    int rc = SQLITE_OK;
    for (sqlite3_int64 off = 0; off < size && rc == SQLITE_OK; off += pageSize) {
        const int n = static_cast<int>(size - off < pageSize ? size - off : pageSize);
        rc = cf->real->pMethods->xRead(cf->real, page.data(), n, off);
        if (rc != SQLITE_OK) {
            failRekey(rc, "cannot read " + path);
            break;
        }
        if (oldKey) decipher(page.data(), static_cast<unsigned int>(n), oldKey);
        if (newKey) encipher(page.data(), static_cast<unsigned int>(n), newKey);
        if (!writeAll(fd, page.data(), static_cast<size_t>(n)))
            rc = failRekey(SQLITE_IOERR_WRITE, "cannot write " + tmp, errno);
    }
    if (rc == SQLITE_OK && ::fsync(fd) != 0) rc = failRekey(SQLITE_IOERR_FSYNC, "cannot sync " + tmp, errno);
    ::close(fd);
    if (rc == SQLITE_OK && !renameSaveFileIntoPlace(tmp, path))
        rc = failRekey(SQLITE_IOERR, "cannot rename " + tmp, errno);
    if (rc != SQLITE_OK) {
        ::unlink(tmp.c_str());
        return rc;
    }
    // The platform file still refers to the replaced file: open the new one in its place.
    cf->real->pMethods->xClose(cf->real);
    std::memset(cf->real, 0, static_cast<size_t>(gBaseVfs->szOsFile));
    int outFlags = 0;
    const int flags = cf->openFlags & ~(SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE);
    if (gBaseVfs->xOpen(gBaseVfs, cf->name, cf->real, flags, &outFlags) != SQLITE_OK) {
        cf->broken = true;
        return failRekey(SQLITE_CANTOPEN, "cannot open " + path + " again after its rename");
    }
    return SQLITE_OK;
}

} // namespace

bool renameSaveFileIntoPlace(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    syncDirectoryOf(to);
    return true;
}

CryptBlock* CreateCryptBlock(unsigned char* key, int pageSize, CryptBlock* existing) {
    if (pageSize <= 0) pageSize = 4096;
    CryptBlock* block = existing;
    if (!block) {
        block = new CryptBlock();
        block->ReadKey = key;
        block->WriteKey = key;
        block->PageSize = pageSize;
        block->Data = new unsigned char[static_cast<size_t>(pageSize) + 8];
    } else if (block->PageSize != pageSize || !block->Data) {
        // The buffer must always hold a whole page of the current size plus 8 bytes.
        delete[] block->Data;
        block->PageSize = pageSize;
        block->Data = new unsigned char[static_cast<size_t>(pageSize) + 8];
    }
    std::memset(block->Data, 0, static_cast<size_t>(block->PageSize) + 8);
    return block;
}

void DestroyCryptBlock(CryptBlock* block) {
    if (!block) return;
    if (block->ReadKey) {
        std::memset(block->ReadKey, 0, 17);
        delete[] block->ReadKey;
    }
    if (block->WriteKey && block->WriteKey != block->ReadKey) {
        std::memset(block->WriteKey, 0, 17);
        delete[] block->WriteKey;
    }
    delete[] block->Data;
    delete block;
}

void* sqlite3Codec(void* codecArg, void* data, unsigned int /*pageNumber*/, int mode) {
    auto* block = static_cast<CryptBlock*>(codecArg);
    if (!block || mode > 7 || !data) return data;
    auto* page = static_cast<unsigned char*>(data);
    const auto size = static_cast<unsigned int>(block->PageSize);
    switch (mode) {
    case 0:
    case 2:
    case 3:
        if (block->ReadKey) decipher(page, size, block->ReadKey);
        return data;
    case 6:
        if (!block->WriteKey) return data;
        std::memcpy(block->Data + 8, page, size);
        encipher(block->Data + 8, size, block->WriteKey);
        return block->Data + 8;
    case 7:
        if (!block->ReadKey) return data;
        std::memcpy(block->Data + 8, page, size);
        encipher(block->Data + 8, size, block->ReadKey);
        return block->Data + 8;
    default:
        return data;
    }
}

bool registerSaveCodecVfs() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        gBaseVfs = sqlite3_vfs_find(nullptr);
        if (!gBaseVfs) return;
        std::memset(&gCipherVfs, 0, sizeof gCipherVfs);
        gCipherVfs.iVersion = 2;
        gCipherVfs.szOsFile = realOffset() + gBaseVfs->szOsFile;
        gCipherVfs.mxPathname = gBaseVfs->mxPathname;
        gCipherVfs.zName = "qx-cipher";
        gCipherVfs.xOpen = vfsOpen;
        gCipherVfs.xDelete = vfsDelete;
        gCipherVfs.xAccess = vfsAccess;
        gCipherVfs.xFullPathname = vfsFullPathname;
        gCipherVfs.xDlOpen = vfsDlOpen;
        gCipherVfs.xDlError = vfsDlError;
        gCipherVfs.xDlSym = vfsDlSym;
        gCipherVfs.xDlClose = vfsDlClose;
        gCipherVfs.xRandomness = vfsRandomness;
        gCipherVfs.xSleep = vfsSleep;
        gCipherVfs.xCurrentTime = vfsCurrentTime;
        gCipherVfs.xGetLastError = vfsGetLastError;
        gCipherVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        ok = sqlite3_vfs_register(&gCipherVfs, 1) == SQLITE_OK;
    });
    return ok;
}

CryptBlock* saveCodecBlockOf(sqlite3* db, int databaseIndex) {
    CipherFile* cf = mainFileOf(db, databaseIndex);
    return cf ? cf->block : nullptr;
}

bool saveCodecShowedWalHeader(sqlite3* db) {
    CipherFile* cf = mainFileOf(db, 0);
    return cf && cf->walHeaderSeen;
}

std::string saveCodecLastRekeyError() {
    return tLastRekeyError;
}

extern "C" {

int sqlite3CodecAttach(sqlite3* db, int databaseIndex, const void* password, int length) {
    if (!password || length <= 0) return SQLITE_OK;
    CipherFile* cf = mainFileOf(db, databaseIndex);
    if (!cf) return SQLITE_ERROR;
    unsigned char* key = DeriveKey(password, length);
    if (!key) return SQLITE_ERROR;
    int pageSize = filePageSize(cf, db, databaseIndex, key);
    if (pageSize == 0) pageSize = cf->block ? cf->block->PageSize : 4096;
    if (cf->block) {
        // A new key replaces the old one for reads and writes.
        CryptBlock* b = cf->block;
        if (b->WriteKey && b->WriteKey != b->ReadKey) delete[] b->WriteKey;
        delete[] b->ReadKey;
        b->ReadKey = key;
        b->WriteKey = key;
        CreateCryptBlock(nullptr, pageSize, b);
    } else {
        cf->block = CreateCryptBlock(key, pageSize, nullptr);
    }
    return SQLITE_OK;
}

int sqlite3_key(sqlite3* db, const void* password, int length) {
    return sqlite3CodecAttach(db, 0, password, length);
}

int sqlite3_rekey(sqlite3* db, const void* password, int length) {
    tLastRekeyError.clear();
    CipherFile* cf = mainFileOf(db, 0);
    if (!cf) return failRekey(SQLITE_ERROR, "the database is not on the save codec's file layer");
    unsigned char* newKey = DeriveKey(password, length);
    CryptBlock* old = cf->block;
    if (!old && !newKey) return SQLITE_OK;
    if (!sqlite3_get_autocommit(db)) {
        delete[] newKey;
        return failRekey(SQLITE_BUSY, "a transaction is open");
    }
    // Let SQLite roll back any hot journal and check that the file reads under the current key.
    int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        delete[] newKey;
        tLastRekeyError = std::string("the file does not read under its current key: ") + sqlite3_errmsg(db);
        return rc;
    }
    const unsigned char* oldKey = old ? old->ReadKey : nullptr;
    const int pageSize = filePageSize(cf, db, 0, oldKey);
    if (pageSize == 0) {
        delete[] newKey;
        return failRekey(SQLITE_NOTADB, "no database header under the current key");
    }
    if (realFileSize(cf) > 0) {
        rc = rewriteFile(cf, oldKey, newKey, pageSize);
        if (rc != SQLITE_OK) {
            delete[] newKey;
            return rc;
        }
    }
    DestroyCryptBlock(old);
    cf->block = newKey ? CreateCryptBlock(newKey, pageSize, nullptr) : nullptr;
    return SQLITE_OK;
}

void sqlite3CodecGetKey(sqlite3*, int, void** key, int* length) {
    if (key) *key = nullptr;
    if (length) *length = 0;
}

void sqlite3_activate_see(const char*) {}

} // extern "C"
