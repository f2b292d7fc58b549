// FileUtils: search-path order, the implicit root, cache invalidation, reads, atomic writes,
// and the writable path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "TestTempDir.h"
#include "base/Log.h"
#include "files/FileUtils.h"

using engine::FileUtils;

using testsupport::TempDir;

namespace {

// Runs the file layer against real files in temporary folders: name lookup through search paths,
// cached answers, reads, atomic writes and the writable path. The fixture gives each test a fresh
// singleton rooted in its own temporary folder. Lookups try the search paths in order and the root
// last, and changes to the paths or the root must drop remembered answers, so several tests look
// up the same name before and after such a change.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal check: without a folder, SetUp stops before the root is set.
        ASSERT_FALSE(root.path().empty());
        // Throws away an instance left by an earlier test, together with its search paths and
        // cache.
        FileUtils::destroyInstance();
        fu = FileUtils::getInstance();
        fu->setResourceRoot(root.path());
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    }
    void TearDown() override {
        engine::setLogSink({});
        FileUtils::destroyInstance();
    }
    // A member, so the folder exists before SetUp and outlives the singleton that TearDown
    // destroys.
    TempDir root;
    FileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsInOrderThenTheRootLast) {
    root.write("zh/data/a.txt", "zh");
    root.write("default/data/a.txt", "default");
    root.write("data/a.txt", "root");
    root.write("data/only_root.txt", "r");
    root.write("default/only_default.txt", "d");

    // There is no "en" folder on disk; a search path that does not exist is passed over, not
    // treated as an error.
    fu->setSearchPaths({"en", "zh", "default"});
    EXPECT_EQ(fu->fullPathForFilename("data/a.txt"), root / "zh/data/a.txt");
    // Present only under the root, which is searched although it is not in the list.
    EXPECT_EQ(fu->fullPathForFilename("data/only_root.txt"), root / "data/only_root.txt");
    EXPECT_EQ(fu->fullPathForFilename("only_default.txt"), root / "default/only_default.txt");
    // The leading "./" is dropped from the resulting path.
    EXPECT_EQ(fu->fullPathForFilename("./data/only_root.txt"), root / "data/only_root.txt");
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename(""), "");
    EXPECT_EQ(fu->fullPathForFilename("data"), ""); // directories are not files

    // front insertion wins over everything; the change drops the cached answer
    fu->addSearchPath("default", true);
    // The list may hold the same path twice; front insertion does not remove the later entry.
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"default", "en", "zh", "default"}));
    // The same name gave the zh file above, so a stale cache entry would show here.
    EXPECT_EQ(fu->fullPathForFilename("data/a.txt"), root / "default/data/a.txt");
    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename("data/a.txt"), root / "data/a.txt");
    // Appended at the end of the list, yet still ahead of the root.
    fu->addSearchPath("zh");
    EXPECT_EQ(fu->fullPathForFilename("data/a.txt"), root / "zh/data/a.txt");
    EXPECT_EQ(fu->getStringFromFile("data/a.txt"), "zh");
}

TEST_F(FileUtilsTest, CacheIsClearedWhenTheRootChanges) {
    TempDir other;
    root.write("x.txt", "first");
    other.write("x.txt", "second");
    // This read also fills the cache; without it the change of root would prove nothing.
    EXPECT_EQ(fu->getStringFromFile("x.txt"), "first");
    fu->setResourceRoot(other.path());
    EXPECT_EQ(fu->getResourceRoot(), other.path());
    EXPECT_EQ(fu->getStringFromFile("x.txt"), "second");
}

TEST_F(FileUtilsTest, AbsoluteNamesAndAbsoluteSearchPaths) {
    TempDir outside;
    std::string abs = outside.write("abs.txt", "A");
    EXPECT_EQ(fu->fullPathForFilename(abs), abs);
    EXPECT_TRUE(fu->isFileExist(abs));
    EXPECT_FALSE(fu->isFileExist(outside / "none.txt"));
    // An absolute search path is used as it is, not joined to the resource root.
    fu->setSearchPaths({outside.path()});
    EXPECT_EQ(fu->fullPathForFilename("abs.txt"), abs);
    // Pure path work, as none of these files exist: the last component of the second path is
    // replaced by the first name.
    EXPECT_EQ(fu->fullPathFromRelativeFile("tex.png", "/a/b/sheet.plist"), "/a/b/tex.png");
    EXPECT_EQ(fu->fullPathFromRelativeFile("/abs/tex.png", "/a/b/sheet.plist"), "/abs/tex.png");
}

TEST_F(FileUtilsTest, ExistenceChecksGoThroughSearchPaths) {
    root.write("default/map/m.tmx", "<map/>");
    fu->setSearchPaths({"default"});
    EXPECT_TRUE(fu->isFileExist("map/m.tmx"));
    EXPECT_FALSE(fu->isFileExist("map/n.tmx"));
    // The folder exists only under default, so directories are looked up through the search paths
    // too.
    EXPECT_TRUE(fu->isDirectoryExist("map"));
    EXPECT_TRUE(fu->isDirectoryExist(root / "default"));
    EXPECT_FALSE(fu->isDirectoryExist("nomap"));
}

// A name that leads to anything but a regular file reads as no data, like a missing file.
TEST_F(FileUtilsTest, ReadingWhatIsNotAFileGivesNoData) {
    root.write("pack/a.txt", "a");
    // Opening a pipe to read can block until a writer appears, and /dev/zero never ends, so a
    // reader that did not check the file type first would hang here.
    ASSERT_EQ(::mkfifo((root / "pack/pipe").c_str(), 0600), 0);
    for (const std::string& name : {root / "pack", root / "pack/", root / "pack/pipe", std::string("/dev/zero"),
                                    root / "pack/none"}) {
        EXPECT_EQ(fu->getStringFromFile(name), "") << name;
        EXPECT_TRUE(fu->getDataFromFile(name).empty()) << name;
        // The parsing reader is held to the same rule: no data means an empty map.
        EXPECT_TRUE(fu->getValueMapFromFile(name).empty()) << name;
    }
    EXPECT_EQ(fu->getStringFromFile(root / "pack/a.txt"), "a");
}

TEST_F(FileUtilsTest, WritesAreAtomicAndReadBackExactly) {
    std::string dir = root / "w/deep/er";
    EXPECT_TRUE(fu->createDirectory(dir));
    EXPECT_TRUE(fu->isDirectoryExist(dir));
    std::string path = dir + "/f.bin";
    // Zero bytes at the start and end show that the length does not come from a terminator.
    std::vector<unsigned char> bytes = {0, 1, 2, 255, '\n', 0};
    ASSERT_TRUE(fu->writeDataToFile(bytes, path));
    EXPECT_EQ(fu->getDataFromFile(path), bytes);
    // Overwrites an existing file, so the replacing step is covered as well as the first write.
    ASSERT_TRUE(fu->writeStringToFile("replaced", path));
    EXPECT_EQ(fu->getStringFromFile(path), "replaced");
    // nothing but the target is left in the folder
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    // A temporary file left behind by either write would make this 2 or more.
    EXPECT_EQ(entries, 1);
    // a write into a missing folder fails and says so
    EXPECT_FALSE(fu->writeStringToFile("x", root / "no/such/dir/f.txt"));
    EXPECT_TRUE(fu->renameFile(dir, "f.bin", "g.bin"));
    EXPECT_FALSE(fu->isFileExist(path));
    EXPECT_TRUE(fu->removeFile(dir + "/g.bin"));
    // Removing a file that is already gone reports failure.
    EXPECT_FALSE(fu->removeFile(dir + "/g.bin"));
    EXPECT_EQ(fu->getStringFromFile(dir + "/g.bin"), "");
    EXPECT_TRUE(fu->getDataFromFile("nothing.bin").empty());
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    std::string target = root / "writable/sub";
    fu->setWritablePath(target);
    EXPECT_EQ(fu->getWritablePath(), target + "/");
    EXPECT_TRUE(std::filesystem::is_directory(target));
    // The folder is deleted behind the object's back; the next getWritablePath() has to create it
    // again.
    std::filesystem::remove_all(target);
    EXPECT_EQ(fu->getWritablePath(), target + "/");
    EXPECT_TRUE(std::filesystem::is_directory(target));
    // a relative folder is taken from the current directory
    auto cwd = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is put back right after the call.
    // The relative path must be resolved when it is set, or the check below would see the old
    // directory.
    std::filesystem::current_path(root.path());
    fu->setWritablePath("rel/w");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(fu->getWritablePath(), root / "rel/w/");
    // Points back at writable/sub, so the file written next really lies in the writable folder.
    fu->setWritablePath(target);
    // the writable path is not searched
    root.write("writable/sub/level.plist", "x");
    EXPECT_EQ(fu->fullPathForFilename("level.plist"), "");
}

// Outside the fixture, because SetUp would replace the default root. The singleton is destroyed on
// both sides, so the default is computed afresh and not passed on.
TEST(FileUtilsDefaults, ResourceRootIsTheStagedContentWhenPresent) {
    FileUtils::destroyInstance();
    std::string rootDir = FileUtils::getInstance()->getResourceRoot();
    FileUtils::destroyInstance();
    if (std::filesystem::is_directory(QX_STAGED_CONTENT_DIR))
        EXPECT_EQ(rootDir, QX_STAGED_CONTENT_DIR);
    else
        EXPECT_EQ(rootDir, "./content");
}

TEST_F(FileUtilsTest, DefaultWritablePathIsUnderHome) {
    const char* old = std::getenv("HOME");
    // Copied because a later setenv may invalidate the pointer from getenv; afterwards old only
    // tells whether HOME was set.
    std::string saved = old ? old : "";
    ::setenv("HOME", root.path().c_str(), 1);
    // The instance from SetUp goes, so that the new one picks its default path with the changed
    // HOME.
    FileUtils::destroyInstance();
    std::string w = FileUtils::getInstance()->getWritablePath();
    // HOME is restored before the checks; a variable that was unset is removed again instead of
    // being left empty.
    if (old)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_EQ(w, root / ".local/share/engine-app/");
    EXPECT_TRUE(std::filesystem::is_directory(w));
}

} // namespace
