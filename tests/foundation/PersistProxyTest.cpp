// PersistProxy: opening and enciphering the save file, statements, rows, placeholder rewrites.
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"

using savetest::SaveDataTest;

namespace {

// Drives PersistProxy against files in the fixture's temporary folder and checks both the rows it
// returns and the bytes left on disk. The input files are built without the class under test:
// makePlain runs SQL to make a two-row table, and makeEnciphered passes those bytes through
// savetest::ecb with saveDatabasePassword(). Tests that expect an open to succeed first set the
// kCodedFlagKey flag, the stored state that tells createWithFile whether the file still has to be
// enciphered. Results are then read through cell, one column of one row at a time.
class PersistProxyTest : public SaveDataTest {
  protected:
    void makePlain(const std::string& path) {
        // ASSERT needs a void function, and a failure here returns from makePlain only, not from
        // the test that called it.
        ASSERT_EQ(savetest::execPlain(
                      path, "CREATE TABLE kv(k TEXT, v TEXT); INSERT INTO kv VALUES('a','1'),('b',NULL);"),
                  0);
    }
    // The same table, enciphered independently with the build's password.
    std::string makeEnciphered() {
        const std::string plain = tmp.file("plain.db");
        makePlain(plain);
        const std::string path = tmp.file("coded.db");
        savetest::writeBytes(path, savetest::ecb(savetest::readBytes(plain), saveDatabasePassword(), true));
        return path;
    }
    std::string cell(engine::Array* rows, int index, const char* column) {
        // A null entry or one of another type becomes "<no row>", so the comparison fails with
        // readable text instead of a crash.
        auto* row = dynamic_cast<engine::Dictionary*>(rows->getObjectAtIndex(index));
        return row ? row->valueForKey(column)->getStdString() : "<no row>";
    }
};

TEST_F(PersistProxyTest, FirstOpenEnciphersAPlainFileAndSetsTheFlag) {
    const std::string path = tmp.file("p.db");
    makePlain(path);
    engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);
    PersistProxy* proxy = PersistProxy::createWithFile(path);
    ASSERT_NE(proxy, nullptr);
    // The default passed is false, so a flag that was never stored fails here too.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(PersistProxy::kCodedFlagKey, false));
    engine::Array* rows = proxy->query("select k, v from kv order by k");
    ASSERT_EQ(rows->count(), 2);
    EXPECT_EQ(cell(rows, 0, "v"), "1");
    EXPECT_EQ(cell(rows, 1, "v"), ""); // NULL reads as ""
    // The raw bytes are read only after the pool is drained, and from here on the test uses
    // neither proxy nor rows again.
    pool.drain();

    const auto bytes = savetest::readBytes(path);
    EXPECT_FALSE(savetest::startsWithSqliteHeader(bytes));
    // Deciphered independently with the build's password, it is a valid database again.
    const std::string back = tmp.file("back.db");
    savetest::writeBytes(back, savetest::ecb(bytes, saveDatabasePassword(), false));
    EXPECT_EQ(savetest::queryPlain(back, "select k from kv order by k"),
              (std::vector<std::vector<std::string>>{{"a"}, {"b"}}));

    // A second open (flag set) only keys the file.
    PersistProxy* again = PersistProxy::createWithFile(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cell(again->query("select k, v from kv order by k"), 0, "k"), "a");
    // Enciphering a second time would change every block, so equal bytes show that this open wrote
    // nothing.
    EXPECT_EQ(savetest::readBytes(path), bytes);
}

TEST_F(PersistProxyTest, IndependentlyEncipheredFileOpensWithTheBuildPassword) {
    const std::string path = makeEnciphered();
    engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, true);
    PersistProxy* proxy = PersistProxy::createWithFile(path);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(cell(proxy->query("select k from kv where v='1'"), 0, "k"), "a");
}

TEST_F(PersistProxyTest, LostFlagLeavesAnEncipheredFileUnchangedAndReadable) {
    const std::string path = makeEnciphered();
    const auto bytes = savetest::readBytes(path);
    // The flag claims a plain file while the bytes are already enciphered, so the attempt to
    // encipher must fail without harm and the open must fall back to the password.
    engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, false);
    PersistProxy* proxy = PersistProxy::createWithFile(path);
    ASSERT_NE(proxy, nullptr);
    // The default is true here, so only a stored false passes.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(PersistProxy::kCodedFlagKey, true));
    EXPECT_EQ(savetest::readBytes(path), bytes);
    EXPECT_EQ(cell(proxy->query("select count(*) as n from kv"), 0, "n"), "2");
}

TEST_F(PersistProxyTest, LeftoverOfAnInterruptedKeyChangeIsRemovedAtOpen) {
    const std::string path = makeEnciphered();
    const auto bytes = savetest::readBytes(path);
    // A key change killed before its rename: the file is whole, a partial copy lies beside it.
    savetest::writeBytes(path + "-rekey", std::vector<unsigned char>(3000, 0x5a));
    engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, true);
    PersistProxy* proxy = PersistProxy::createWithFile(path);
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(std::filesystem::exists(path + "-rekey"));
    // Unchanged bytes show that the partial copy was dropped and not taken in place of the file.
    EXPECT_EQ(savetest::readBytes(path), bytes);
    EXPECT_EQ(cell(proxy->query("select count(*) as n from kv"), 0, "n"), "2");
}

TEST_F(PersistProxyTest, BadStatementsGiveEmptyRowsAndFailureCodes) {
    engine::UserDefault::getInstance()->setBoolForKey(PersistProxy::kCodedFlagKey, true);
    // Nothing was written under this name, so the open starts from an empty database.
    PersistProxy* proxy = PersistProxy::createWithFile(tmp.file("empty.db"));
    ASSERT_NE(proxy, nullptr);
    // A statement that does not compile gives an empty array, not null, so callers can count the
    // rows without a null check.
    engine::Array* rows = proxy->query("select nonsense from nowhere");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->count(), 0);
    EXPECT_EQ(proxy->excute("create table x(a)"), 0);
    EXPECT_EQ(proxy->excute("insert into missing values(1)"), 1);
    // Both statements of one string must run: the count below is 2, not 1.
    EXPECT_EQ(proxy->excute("insert into x values(1); insert into x values(2)"), 0);
    EXPECT_EQ(cell(proxy->query("select count(*) as n from x"), 0, "n"), "2");
}

TEST_F(PersistProxyTest, UnopenableFileGivesNull) {
    // SQLite creates a missing file but not missing folders.
    EXPECT_EQ(PersistProxy::createWithFile(tmp.file("no/such/folder/x.db")), nullptr);
}

TEST_F(PersistProxyTest, Rewrites) {
    // The replacement holds the search text itself. Going on after the inserted text gives "aa";
    // searching it again would never end.
    EXPECT_EQ(PersistProxy::replace("a", "a", "aa")->getStdString(), "aa");
    EXPECT_EQ(PersistProxy::replace("xax-a", "a", "bab")->getStdString(), "xbabx-bab");
    // An empty search text matches everywhere, so the input comes back unchanged.
    EXPECT_EQ(PersistProxy::replace("abc", "", "z")->getStdString(), "abc");
    auto* dic = engine::Dictionary::create();
    dic->setObject(engine::String::create("B"), "A");
    dic->setObject(engine::String::create("C"), "B");
    // Keys apply in the dictionary's order: A -> B first, then every B -> C.
    EXPECT_EQ(PersistProxy::replaceSql("A B", dic)->getStdString(), "C C");
    // Only a key between dollar signs is replaced. The bare A stays, and the inserted B is not
    // turned into C.
    EXPECT_EQ(PersistProxy::replaceProtocol("v=$A$ w=A", dic)->getStdString(), "v=B w=A");
    EXPECT_EQ(PersistProxy::replaceProtocol("v=$A$", nullptr)->getStdString(), "v=$A$");
}

} // namespace
