// The page cipher and the codec layer, checked against AES-256-ECB done with mbed TLS directly.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "SaveTestSupport.h"
#include "foundation/PageCipher.h"
#include "foundation/SaveCodec.h"

using savetest::rowsOf;
using savetest::TempDir;

namespace {

// Works from the bottom up: key derivation and block functions first, then the sqlite3Codec hook
// on single pages, then whole databases opened through openKeyed. Most file tests build a plain
// database with makePlainFixture and use savetest::ecb as the outside reference for what the codec
// must read or leave on disk. Order matters on a connection: openKeyed registers the VFS before
// sqlite3_open and gives the password before the first statement. The tests share one
// five-character password, whose length appears as the literal 5 in direct calls.
const std::string kPassword = "abcde";

// An empty password leaves the connection without a key, which the rekey tests need as their
// starting point. The checks are EXPECT because gtest allows ASSERT only in void functions. The
// caller closes the handle.
sqlite3* openKeyed(const std::string& path, const std::string& password) {
    // This runs on every open, so registering again must also report success.
    EXPECT_TRUE(registerSaveCodecVfs());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    if (!password.empty()) {
        EXPECT_EQ(sqlite3_key(db, password.data(), static_cast<int>(password.size())), SQLITE_OK);
    }
    return db;
}


// A plain database of a few pages: a table with a NULL column and enough rows for overflow.
void makePlainFixture(const std::string& path, int pageSize = 4096) {
    // The page size has to come before the first table, because SQLite fixes it when the database
    // is first written. One transaction around the inserts saves a commit for each of the 200
    // rows.
    std::string sql = "PRAGMA page_size=" + std::to_string(pageSize) +
                      "; BEGIN; CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT);";
    // Ids run from 0 to 199. Every third row, starting with 0, has a NULL note and the others hold
    // 50 characters.
    for (int i = 0; i < 200; ++i)
        sql += "INSERT INTO t VALUES(" + std::to_string(i) + ", 'row" + std::to_string(i) + "', " +
               (i % 3 == 0 ? std::string("NULL") : "'" + std::string(50, 'x') + "'") + ");";
    sql += "COMMIT;";
    ASSERT_EQ(savetest::execPlain(path, sql), SQLITE_OK);
}

} // namespace

TEST(PageCipher, DeriveKeyIsMd5FollowedByZero) {
    // The returned array belongs to the caller, who frees it with delete[].
    unsigned char* key = DeriveKey(kPassword.data(), 5);
    ASSERT_NE(key, nullptr);
    const auto expected = savetest::aesKeyFor(kPassword);
    // An MD5 digest fills 16 bytes, half of an AES-256 key. The next check looks at the first byte
    // after it, which must be zero for the key to match the one mbed TLS is given.
    EXPECT_EQ(0, std::memcmp(key, expected.data(), 16));
    EXPECT_EQ(key[16], 0);
    delete[] key;
    // No password, or one of length zero, gives no key at all rather than a digest of nothing.
    EXPECT_EQ(DeriveKey(nullptr, 5), nullptr);
    EXPECT_EQ(DeriveKey(kPassword.data(), 0), nullptr);
}

TEST(PageCipher, PagesMatchMbedTlsAndRoundTrip) {
    unsigned char* key = DeriveKey(kPassword.data(), 5);
    // 16 is a single AES block; 512 and 65536 are the smallest and largest pages SQLite allows.
    for (int size : {16, 512, 1024, 4096, 65536}) {
        std::vector<unsigned char> page(static_cast<size_t>(size));
        // The pattern makes neighbouring blocks differ, so blocks put in the wrong place would
        // show. Size 16 starts 16, 23, 30; the larger sizes start 0, 7, 14.
        for (int i = 0; i < size; ++i)
            page[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 7 + size) & 0xff);
        std::vector<unsigned char> work = page;
        // Works in place and returns 1 on success. The key length passed is 16, yet the result
        // must equal AES with the full 256-bit key.
        EXPECT_EQ(My_Encrypt_Func(work.data(), static_cast<unsigned>(size), reinterpret_cast<char*>(key), 16),
                  1);
        EXPECT_EQ(work, savetest::ecb(page, kPassword, true)) << "size " << size;
        // A cipher that did nothing would still pass the round trip below.
        EXPECT_NE(work, page);
        EXPECT_EQ(
            My_DeEncrypt_Func(work.data(), static_cast<unsigned>(size), reinterpret_cast<char*>(key), 16), 1);
        EXPECT_EQ(work, page) << "size " << size;
    }
    delete[] key;
    // Null data, or a null key of length zero, is refused with 0.
    EXPECT_EQ(encryptECB(nullptr, 16, reinterpret_cast<const unsigned char*>("k"), 1), 0);
    unsigned char block[16] = {};
    EXPECT_EQ(encryptECB(block, 16, nullptr, 0), 0);
}

TEST(PageCipher, TrailingPartialBlockAndCbcMatchMbedTls) {
    const std::vector<unsigned char> key = savetest::aesKeyFor(kPassword);
    // 40 bytes are two whole blocks of 16 and a tail of 8.
    std::vector<unsigned char> data(40);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 13 + 1);

    // ECB leaves the 8 bytes past the last whole block as they are.
    std::vector<unsigned char> ecb = data;
    EXPECT_EQ(encryptECB(ecb.data(), 40, key.data(), 16), 1);
    EXPECT_EQ(std::vector<unsigned char>(ecb.begin(), ecb.begin() + 32),
              savetest::ecb(std::vector<unsigned char>(data.begin(), data.begin() + 32), kPassword, true));
    EXPECT_EQ(std::vector<unsigned char>(ecb.begin() + 32, ecb.end()),
              std::vector<unsigned char>(data.begin() + 32, data.end()));

    // CBC over the whole blocks, the IV carried on as mbed TLS carries it.
    unsigned char iv[16], ivRef[16];
    for (int i = 0; i < 16; ++i)
        iv[i] = ivRef[i] = static_cast<unsigned char>(0xa0 + i);
    std::vector<unsigned char> cbc = data, ref = data;
    mbedtls_aes_context ctx;
    mbedtls_aes_init(&ctx);
    mbedtls_aes_setkey_enc(&ctx, key.data(), 256);
    // mbed TLS refuses CBC lengths that are not a multiple of 16, so it gets 32. The last 8 bytes
    // of ref stay plain, and comparing all 40 bytes checks that encryptCBC leaves its tail alone
    // too.
    mbedtls_aes_crypt_cbc(&ctx, MBEDTLS_AES_ENCRYPT, 32, ivRef, ref.data(), ref.data());
    EXPECT_EQ(encryptCBC(cbc.data(), 40, key.data(), 16, iv), 1);
    EXPECT_EQ(cbc, ref);
    EXPECT_EQ(std::vector<unsigned char>(iv, iv + 16), std::vector<unsigned char>(ivRef, ivRef + 16));
    // Enciphering moved both IVs on to the last cipher block. Deciphering has to start from the
    // first IV again, or the first block comes out wrong.
    for (int i = 0; i < 16; ++i)
        iv[i] = ivRef[i] = static_cast<unsigned char>(0xa0 + i);
    mbedtls_aes_setkey_dec(&ctx, key.data(), 256);
    // Run for the IV it leaves in ivRef; the deciphered text itself is checked against data.
    mbedtls_aes_crypt_cbc(&ctx, MBEDTLS_AES_DECRYPT, 32, ivRef, ref.data(), ref.data());
    EXPECT_EQ(decryptCBC(cbc.data(), 40, key.data(), 16, iv), 1);
    EXPECT_EQ(cbc, data);
    EXPECT_EQ(std::vector<unsigned char>(iv, iv + 16), std::vector<unsigned char>(ivRef, ivRef + 16));
    mbedtls_aes_free(&ctx);
    EXPECT_EQ(encryptCBC(cbc.data(), 40, key.data(), 16, nullptr), 0);
}

TEST(PageCipher, CodecHookModes) {
    unsigned char* key = DeriveKey(kPassword.data(), 5);
    // The key goes to the block and is not freed here with delete[], unlike in the tests above.
    CryptBlock* block = CreateCryptBlock(key, 1024, nullptr);
    std::vector<unsigned char> page(1024, 0x5a);
    const auto enciphered = savetest::ecb(page, kPassword, true);

    // Mode 6 enciphers a page on its way to the database file.
    auto* out = static_cast<unsigned char*>(sqlite3Codec(block, page.data(), 1, 6));
    EXPECT_NE(out, page.data()); // a copy: the cached page stays plain
    EXPECT_EQ(std::vector<unsigned char>(out, out + 1024), enciphered);
    EXPECT_EQ(page, std::vector<unsigned char>(1024, 0x5a));

    std::vector<unsigned char> loaded = enciphered;
    // Mode 3 deciphers a page just read, in place, and returns the same pointer.
    EXPECT_EQ(sqlite3Codec(block, loaded.data(), 1, 3), loaded.data());
    EXPECT_EQ(loaded, page);
    // Modes 5 and 8 hand back the caller's own pointer, as does a null block, which is what a
    // connection without a key has.
    EXPECT_EQ(sqlite3Codec(block, page.data(), 1, 5), page.data());
    EXPECT_EQ(sqlite3Codec(block, page.data(), 1, 8), page.data());
    EXPECT_EQ(sqlite3Codec(nullptr, page.data(), 1, 6), page.data());

    // Journal pages use the read key; a block without one (a plain file being enciphered) leaves
    // them plain.
    unsigned char* readKey = block->ReadKey;
    block->ReadKey = nullptr;
    EXPECT_EQ(sqlite3Codec(block, page.data(), 1, 7), page.data());
    // The pointer goes back before the block is destroyed, so the block ends with the key it was
    // made with.
    block->ReadKey = readKey;
    DestroyCryptBlock(block);
}

TEST(SaveCodec, IndependentlyEncipheredFileReadsThroughTheCodec) {
    TempDir tmp;
    const std::string plain = tmp.file("plain.db");
    makePlainFixture(plain);
    const std::string coded = tmp.file("coded.db");
    // ECB does not chain blocks, and every page is a whole number of 16-byte blocks. Enciphering
    // the file in one run therefore gives the same bytes as enciphering page by page, which is
    // what makes this a fair reference for the codec.
    savetest::writeBytes(coded, savetest::ecb(savetest::readBytes(plain), kPassword, true));

    sqlite3* db = openKeyed(coded, kPassword);
    EXPECT_EQ(rowsOf(db, "SELECT id, name, note FROM t ORDER BY id"),
              savetest::queryPlain(plain, "SELECT id, name, note FROM t ORDER BY id"));
    // The check walks the whole database, so pages that the query above had no need for are
    // deciphered as well.
    EXPECT_EQ(rowsOf(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    sqlite3_close_v2(db);
}

TEST(SaveCodec, WrittenFileDeciphersToAValidDatabase) {
    TempDir tmp;
    const std::string coded = tmp.file("written.db");
    sqlite3* db = openKeyed(coded, kPassword);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT);"
                           "INSERT INTO kv VALUES('a', '1'), ('b', NULL);"
                           "UPDATE kv SET value='2' WHERE key='a';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);

    const auto raw = savetest::readBytes(coded);
    // An empty file would pass the header check below without proving anything.
    ASSERT_FALSE(raw.empty());
    EXPECT_FALSE(savetest::startsWithSqliteHeader(raw));
    const std::string back = tmp.file("back.db");
    savetest::writeBytes(back, savetest::ecb(raw, kPassword, false));
    EXPECT_EQ(savetest::queryPlain(back, "PRAGMA integrity_check"),
              (std::vector<std::vector<std::string>>{{"ok"}}));
    // The row b holds NULL, which queryPlain gives as "".
    EXPECT_EQ(savetest::queryPlain(back, "SELECT key, value FROM kv ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"a", "2"}, {"b", ""}}));
}

TEST(SaveCodec, RekeyEnciphersAPlainFileWhole) {
    TempDir tmp;
    const std::string path = tmp.file("first.db");
    // A page size other than the fixture's usual 4096 shows that the codec takes the size from the
    // file.
    makePlainFixture(path, 1024);
    // Rows and bytes are kept now, because the rekey replaces the file's content.
    const auto before = savetest::queryPlain(path, "SELECT * FROM t ORDER BY id");
    const auto plainBytes = savetest::readBytes(path);

    sqlite3* db = openKeyed(path, "");
    ASSERT_EQ(sqlite3_rekey(db, kPassword.data(), 5), SQLITE_OK);
    // Must be fatal: the next line reads through this pointer.
    ASSERT_NE(saveCodecBlockOf(db), nullptr);
    EXPECT_EQ(saveCodecBlockOf(db)->PageSize, 1024);
    // The same connection has to carry on with the enciphered file without being reopened.
    EXPECT_EQ(rowsOf(db, "SELECT * FROM t ORDER BY id"), before);
    sqlite3_close_v2(db);

    const auto coded = savetest::readBytes(path);
    EXPECT_FALSE(savetest::startsWithSqliteHeader(coded));
    EXPECT_EQ(savetest::ecb(plainBytes, kPassword, true), coded); // every page, page 1 included
    EXPECT_FALSE(std::filesystem::exists(path + "-rekey"));

    // A fresh connection has no cached pages, so these rows come from the enciphered bytes on
    // disk.
    db = openKeyed(path, kPassword);
    EXPECT_EQ(rowsOf(db, "SELECT * FROM t ORDER BY id"), before);
    sqlite3_close_v2(db);
}

TEST(SaveCodec, RekeyOfAnAlreadyEncipheredFileFailsAndLeavesItUnchanged) {
    TempDir tmp;
    const std::string plain = tmp.file("plain.db");
    makePlainFixture(plain);
    const std::string path = tmp.file("coded.db");
    savetest::writeBytes(path, savetest::ecb(savetest::readBytes(plain), kPassword, true));
    const auto bytes = savetest::readBytes(path);

    sqlite3* db = openKeyed(path, "");
    // Without a key SQLite sees cipher bytes where the header should be, so there is no valid
    // database to copy. The test accepts any error code.
    EXPECT_NE(sqlite3_rekey(db, kPassword.data(), 5), SQLITE_OK);
    EXPECT_EQ(savetest::readBytes(path), bytes);
    // The failed rekey must leave the connection fit to take the password. A caller that tries to
    // encipher and finds the file already done can then simply key it.
    EXPECT_EQ(sqlite3_key(db, kPassword.data(), 5), SQLITE_OK);
    EXPECT_EQ(rowsOf(db, "SELECT count(*) FROM t"), (std::vector<std::vector<std::string>>{{"200"}}));
    sqlite3_close_v2(db);
}

TEST(SaveCodec, RekeyToNoPasswordWritesThePlainFileBack) {
    TempDir tmp;
    const std::string plain = tmp.file("plain.db");
    makePlainFixture(plain);
    const std::string path = tmp.file("coded.db");
    savetest::writeBytes(path, savetest::ecb(savetest::readBytes(plain), kPassword, true));
    sqlite3* db = openKeyed(path, kPassword);
    // A null password of length zero takes the key away; the null block on the next line shows it.
    ASSERT_EQ(sqlite3_rekey(db, nullptr, 0), SQLITE_OK);
    EXPECT_EQ(saveCodecBlockOf(db), nullptr);
    sqlite3_close_v2(db);
    EXPECT_EQ(savetest::readBytes(path), savetest::readBytes(plain));
}

TEST(SaveCodec, JournalPagesAreEncipheredAndRollBackAfterACrash) {
    TempDir tmp;
    const std::string plain = tmp.file("plain.db");
    makePlainFixture(plain);
    const auto plainBytes = savetest::readBytes(plain);
    const std::string path = tmp.file("coded.db");
    savetest::writeBytes(path, savetest::ecb(plainBytes, kPassword, true));

    sqlite3* db = openKeyed(path, kPassword);
    // The transaction stays open, so the journal holds the page as it was before the update.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN; UPDATE t SET name='changed' WHERE id=5;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The database and its journal as a crash at this moment would leave them.
    const auto journal = savetest::readBytes(path + "-journal");
    const auto dbNow = savetest::readBytes(path);
    ASSERT_EQ(sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(db);

    // The journal's first record: page number, page image (enciphered with the key), checksum
    // over the enciphered bytes. Its header tells the sector and page sizes.
    ASSERT_GT(journal.size(), 28u);
    // Journal numbers are stored with the high byte first.
    auto be32 = [&](size_t off) {
        return (uint32_t(journal[off]) << 24) | (uint32_t(journal[off + 1]) << 16) |
               (uint32_t(journal[off + 2]) << 8) | uint32_t(journal[off + 3]);
    };
    // This start value is chosen per journal and seeds the checksum of each record.
    const uint32_t cksumInit = be32(12);
    const size_t sector = be32(20);
    const size_t pageSize = be32(24);
    ASSERT_EQ(pageSize, 4096u);
    // The first record begins one full sector into the file. The extra 8 bytes are the page number
    // before the image and the checksum after it.
    ASSERT_GE(journal.size(), sector + pageSize + 8);
    const uint32_t pgno = be32(sector);
    ASSERT_GE(pgno, 1u);
    std::vector<unsigned char> image(journal.begin() + static_cast<long>(sector + 4),
                                     journal.begin() + static_cast<long>(sector + 4 + pageSize));
    // Pages count from 1, so page 3 of 4096 bytes spans offsets 8192 to 12287. The check above
    // keeps pgno - 1 from wrapping below zero.
    const std::vector<unsigned char> original(plainBytes.begin() + static_cast<long>((pgno - 1) * pageSize),
                                              plainBytes.begin() + static_cast<long>(pgno * pageSize));
    EXPECT_EQ(savetest::ecb(image, kPassword, false), original);
    uint32_t cksum = cksumInit;
    // Samples every 200th byte from the end: 3896, 3696 and so on down to 96, 20 bytes in all. The
    // index is unsigned, so 96 - 200 wraps to a huge value and i < pageSize ends the loop.
    for (size_t i = pageSize - 200; i > 0 && i < pageSize; i -= 200)
        cksum += image[i];
    EXPECT_EQ(be32(sector + 4 + pageSize), cksum);

    // Replaying that hot journal restores the old rows.
    const std::string crashed = tmp.file("crashed.db");
    savetest::writeBytes(crashed, dbNow);
    // SQLite finds a journal only under the database's own name with "-journal" added.
    savetest::writeBytes(crashed + "-journal", journal);
    db = openKeyed(crashed, kPassword);
    EXPECT_EQ(rowsOf(db, "SELECT name FROM t WHERE id=5"), (std::vector<std::vector<std::string>>{{"row5"}}));
    EXPECT_EQ(rowsOf(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    sqlite3_close_v2(db);
    // Once the journal has been dealt with, the file must again hold the original content byte for
    // byte, not just the right rows.
    EXPECT_EQ(savetest::ecb(savetest::readBytes(crashed), kPassword, false), plainBytes);
}

TEST(SaveCodec, WriteAheadLogIsRefusedAndTheRollbackJournalStays) {
    // With exclusive locking SQLite can run a write-ahead log without shared memory, so a refusal
    // that works in one mode need not work in the other.
    for (const char* locking : {"NORMAL", "EXCLUSIVE"}) {
        SCOPED_TRACE(locking);
        // Declared inside the loop, so each mode starts with a new file.
        TempDir tmp;
        const std::string path = tmp.file("wal.db");
        sqlite3* db = openKeyed(path, kPassword);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE a(x);", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, (std::string("PRAGMA locking_mode=") + locking).c_str(), nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        // The refusal must come back as an error, and the connection must still be able to write
        // afterwards.
        EXPECT_NE(sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(rowsOf(db, "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"delete"}}));
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO a VALUES(1);", nullptr, nullptr, nullptr), SQLITE_OK);
        // A log would hold plain pages of the keyed file: it is never created.
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
        sqlite3_close_v2(db);
        EXPECT_FALSE(savetest::startsWithSqliteHeader(savetest::readBytes(path)));
        db = openKeyed(path, kPassword);
        EXPECT_EQ(rowsOf(db, "SELECT count(*) FROM a"), (std::vector<std::vector<std::string>>{{"1"}}));
        sqlite3_close_v2(db);
    }
}

TEST(SaveCodec, JournalStaysEncipheredWhenAnotherConnectionToTheFileCloses) {
    TempDir tmp;
    const std::string plain = tmp.file("plain.db");
    makePlainFixture(plain);
    const auto plainBytes = savetest::readBytes(plain);
    const std::string path = tmp.file("coded.db");
    savetest::writeBytes(path, savetest::ecb(plainBytes, kPassword, true));

    sqlite3* first = openKeyed(path, kPassword);
    sqlite3* second = openKeyed(path, kPassword);
    // The query makes the second connection really read through its codec before it closes.
    EXPECT_EQ(rowsOf(second, "SELECT count(*) FROM t"), (std::vector<std::vector<std::string>>{{"200"}}));
    // Codec state tied to the file and not to the connection would be lost here, and first would
    // then write its journal in plain.
    sqlite3_close_v2(second);
    ASSERT_EQ(
        sqlite3_exec(first, "BEGIN; UPDATE t SET name='changed' WHERE id=5;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Read before the ROLLBACK removes it.
    const auto journal = savetest::readBytes(path + "-journal");
    ASSERT_EQ(sqlite3_exec(first, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(first);

    // Bytes 20 to 23 hold the sector size. Dividing and multiplying rounds it down to a multiple
    // of 512: 4096 stays 4096.
    const size_t sector = 512 * ((size_t(journal[20]) << 24 | size_t(journal[21]) << 16 |
                                  size_t(journal[22]) << 8 | size_t(journal[23])) /
                                 512);
    const size_t pageSize = 4096;
    ASSERT_GE(journal.size(), sector + 4 + pageSize);
    const uint32_t pgno = (uint32_t(journal[sector]) << 24) | (uint32_t(journal[sector + 1]) << 16) |
                          (uint32_t(journal[sector + 2]) << 8) | uint32_t(journal[sector + 3]);
    ASSERT_GE(pgno, 1u);
    std::vector<unsigned char> image(journal.begin() + static_cast<long>(sector + 4),
                                     journal.begin() + static_cast<long>(sector + 4 + pageSize));
    const std::vector<unsigned char> original(plainBytes.begin() + static_cast<long>((pgno - 1) * pageSize),
                                              plainBytes.begin() + static_cast<long>(pgno * pageSize));
    // Fails first if the page went into the journal in plain; the next line then checks that it
    // was enciphered with the right key.
    EXPECT_NE(image, original);
    EXPECT_EQ(savetest::ecb(image, kPassword, false), original);
}

TEST(SaveCodec, AttachWithoutPasswordLeavesTheFilePlainAndBlocksGrowWithThePageSize) {
    TempDir tmp;
    const std::string path = tmp.file("plain.db");
    sqlite3* db = openKeyed(path, "");
    // A null password with a length, and below it a password with length zero, both count as no
    // password.
    EXPECT_EQ(sqlite3CodecAttach(db, 0, nullptr, 5), SQLITE_OK);
    EXPECT_EQ(sqlite3_key(db, kPassword.data(), 0), SQLITE_OK);
    EXPECT_EQ(saveCodecBlockOf(db), nullptr);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE a(x); INSERT INTO a VALUES(1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
    EXPECT_TRUE(savetest::startsWithSqliteHeader(savetest::readBytes(path)));

    CryptBlock* block = CreateCryptBlock(DeriveKey(kPassword.data(), 5), 1024, nullptr);
    unsigned char* key = block->ReadKey;
    // Passing an existing block with a null key enlarges that block: same pointer, new page size,
    // key kept.
    EXPECT_EQ(CreateCryptBlock(nullptr, 8192, block), block);
    EXPECT_EQ(block->PageSize, 8192);
    EXPECT_EQ(block->ReadKey, key);
    std::vector<unsigned char> page(8192, 0x11);
    // Pushing a full 8192-byte page through shows that the block's working buffer grew too, not
    // just the PageSize field.
    auto* out = static_cast<unsigned char*>(sqlite3Codec(block, page.data(), 1, 6));
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8192), savetest::ecb(page, kPassword, true));
    DestroyCryptBlock(block);
}

TEST(SaveCodec, LeftoverFromAnInterruptedEncipheringIsReplaced) {
    TempDir tmp;
    const std::string path = tmp.file("first.db");
    makePlainFixture(path);
    const auto plainBytes = savetest::readBytes(path);
    // A crash while the enciphered copy was being written leaves the plain file and a partial copy.
    savetest::writeBytes(path + "-rekey", std::vector<unsigned char>(1000, 0xee));
    sqlite3* db = openKeyed(path, "");
    ASSERT_EQ(sqlite3_rekey(db, kPassword.data(), 5), SQLITE_OK);
    sqlite3_close_v2(db);
    EXPECT_FALSE(std::filesystem::exists(path + "-rekey"));
    // Comparing the whole file would show any 0xee bytes carried over from the partial copy.
    EXPECT_EQ(savetest::readBytes(path), savetest::ecb(plainBytes, kPassword, true));
}
