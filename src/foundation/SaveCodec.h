// The save database's page codec: the crypt block, the codec hook, the keying entry points
// `sqlite3_key` / `sqlite3_rekey`, and the file-system layer that applies the codec under the
// system SQLite.
//
// The system SQLite has no codec hooks, so the codec sits in a VFS registered as SQLite's
// default ("qx-cipher", wrapping the platform VFS). Every read and write of a keyed main
// database file passes through the codec (page 1's header included), and every page image that
// the pager writes to or reads from the database's rollback journal is enciphered with the read
// key, its record checksum kept consistent with the enciphered bytes. The bytes on disk are
// therefore exactly those of a codec-enabled SQLite. Files without a key pass through unchanged.
//
// Changing the key of a file (`sqlite3_rekey`, used to encipher the plain first-run copy) is
// crash-safe: the re-enciphered file is written beside the original, synced, renamed into place
// and the directory synced, so a crash leaves either the old or the new file, never a mix.
// The connection must not be inside a transaction. Files stay in a rollback-journal mode: the layer
// has no shared memory, so a write-ahead log never runs on them.
#pragma once

#include <string>

struct sqlite3;

// Per keyed database: the keys and the work buffer of the codec.
struct CryptBlock {
    unsigned char* ReadKey =
        nullptr; // derived key to decipher reads and encipher journal pages; null = plain file
    unsigned char* WriteKey =
        nullptr;                   // derived key to encipher writes to the database file; null = write plain
    int PageSize = 0;              // page size when the key was set
    unsigned char* Data = nullptr; // PageSize + 8 bytes; enciphered copies are built at offset 8
};

// Makes a block for `key` (new blocks take ownership of it as read and write key) or reuses
// `existing` (its keys are kept); makes sure the work buffer fits `pageSize` and zero-fills it.
CryptBlock* CreateCryptBlock(unsigned char* key, int pageSize, CryptBlock* existing);
// Frees the keys (once when read and write key are the same), the buffer and the block.
void DestroyCryptBlock(CryptBlock* block);

// The codec hook. Modes 0, 2, 3: decipher the page in place with the read key (when set) and
// return it. Mode 6: encipher a copy with the write key and return the copy. Mode 7: encipher a
// copy with the read key and return the copy. Other modes, or a null block: the data unchanged.
void* sqlite3Codec(void* codecArg, void* data, unsigned int pageNumber, int mode);

// Registers the codec layer as SQLite's default VFS (once per process); true when it is in place.
bool registerSaveCodecVfs();

// The crypt block installed on a database of a connection (index 0 = main), or null.
CryptBlock* saveCodecBlockOf(sqlite3* db, int databaseIndex = 0);

// True when the main database's header said write-ahead log when it was read. This layer offers
// SQLite no shared memory, so `PRAGMA journal_mode=WAL` leaves the rollback journal in force, and
// such a header is shown to SQLite as the rollback journal's; the file keeps the old header bytes
// until page 1 is next written.
bool saveCodecShowedWalHeader(sqlite3* db);

// Why the last `sqlite3_rekey` of this thread failed, with the system's reason where there is
// one ("" after a success).
std::string saveCodecLastRekeyError();

// Renames a finished, synced file over `to` and syncs the folder, so that after a crash the name
// holds either the old file or the whole new one. False (errno set) when the rename fails.
bool renameSaveFileIntoPlace(const std::string& from, const std::string& to);

extern "C" {
// Sets the key of the main database. A null password or a length of 0 leaves the file plain.
int sqlite3_key(sqlite3* db, const void* password, int length);
// Re-enciphers the whole main database under a new password (null / 0: write it plain).
int sqlite3_rekey(sqlite3* db, const void* password, int length);
// Installs the codec on database `databaseIndex` with the password; 0 on success.
int sqlite3CodecAttach(sqlite3* db, int databaseIndex, const void* password, int length);
// Gives no key back.
void sqlite3CodecGetKey(sqlite3* db, int databaseIndex, void** key, int* length);
void sqlite3_activate_see(const char* passPhrase);
}
