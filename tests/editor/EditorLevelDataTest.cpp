// The first editor's level model without nodes: splitting, where a level is read from, the map
// values and wave defaults as read, the file written, and the files it refuses to use.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "EditorTestSupport.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "editor/EditorLevelData.h"
#include "files/Plist.h"

namespace {

using editortest::EditorTest;
using Status = EditorLevelData::Status;

// A level file with one wave and the given "map" entries (name, value) in XML.
std::string levelWithMap(const std::string& mapEntries) {
    // The entries go in unescaped, so callers must pass well-formed XML; an empty string gives an
    // empty map dictionary. There is no barrier or tower key, and such a file still has to read as
    // Status::Read.
    return "<plist><dict><key>map</key><dict>" + mapEntries +
           "</dict><key>wave</key><array><dict><key>enemys</key><string>1</string></dict></array></dict></"
           "plist>";
}

// The value is always a string element, so numbers built this way test the parsing of text.
// Integer and real elements are written out by hand where they are needed.
std::string entry(const char* key, const char* value) {
    return std::string("<key>") + key + "</key><string>" + value + "</string>";
}

TEST(EditorSplitString, KeepsEveryNonEmptyRunBetweenDelimiters) {
    struct Case {
        std::string text, delimiters;
        std::vector<std::string> pieces;
    };
    // Runs of delimiters and delimiters at either end yield no empty pieces. Each character of the
    // delimiter text counts by itself: ",;" splits "1;2,3" at both places.
    const Case cases[] = {
        {"", ",", {}},
        {",,,", ",", {}},
        {"3", ",", {"3"}},
        {"3,,x,99", ",", {"3", "x", "99"}},
        {",1,2,", ",", {"1", "2"}},
        {"1;2,3", ",;", {"1", "2", "3"}},
        {"a b", ",", {"a b"}},
    };
    for (const Case& c : cases) {
        // The vector starts with one element to pin down that splitString appends to its output
        // and does not clear it, so a caller that reuses a vector must empty it first.
        std::vector<std::string> out{"before"};
        Editor_Enter_Layer::splitString(c.text, c.delimiters, out);
        std::vector<std::string> expected{"before"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << "\"" << c.text << "\"";
    }
}

class EditorLevelDataTest : public EditorTest {};

TEST_F(EditorLevelDataTest, ReadsTheWritableCopyThenTheContentCopiesThenDefaults) {
    const std::string fixture = editortest::readText(editortest::fixture("editor_level.plist"));
    struct Case {
        const char* what;
        std::string writable;  // "" none, else the writable copy's text
        bool mirror, packaged; // content copies under levelData/ and data/levelData/
        Status status;
        float hp;
    };
    const std::string otherHp = levelWithMap(entry("hp", "33"));
    // The hp value tells which source was used: 33 is only in the writable copy, 15 comes from the
    // fixture, and 10 is the default of a new level.
    const Case cases[] = {
        {"writable copy first", otherHp, true, true, Status::Read, 33},
        {"an empty writable copy is passed over", "<plist><dict/></plist>", true, false, Status::Read, 15},
        {"then data/levelData", "", false, true, Status::Read, 15},
        {"nothing: a new level", "", false, false, Status::New, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left by the previous case would be found first and hide the source under test, so
        // both places are emptied on each round.
        std::filesystem::remove_all(overlay);
        std::filesystem::remove(writablePath("levelData60.plist"));
        if (c.mirror) writeOverlay("levelData/levelData60.plist", fixture);
        if (c.packaged) writeOverlay("data/levelData/levelData60.plist", fixture);
        if (!c.writable.empty()) writeWritable("levelData60.plist", c.writable);
        // writeOverlay purges by itself, but the removals above and writeWritable do not. The last
        // case writes nothing, so without this call a lookup remembered from the case before could
        // still point at a deleted file.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        EditorLevelData level;
        EXPECT_EQ(level.read(12, 0), c.status);
        // Scene 12 with level 0 maps to index 60 (12 * 5 + 0), the number in the file name.
        EXPECT_EQ(level.getLevelIndex(), 60);
        EXPECT_FLOAT_EQ(level.hp, c.hp);
        if (c.status == Status::New) {
            EXPECT_FLOAT_EQ(level.gold, 500);
            EXPECT_FLOAT_EQ(level.barrierGoldScale, 1);
            EXPECT_FLOAT_EQ(level.barrierHpScale, 1);
            EXPECT_FLOAT_EQ(level.enemyScale, 1);
            EXPECT_EQ(level.waveCount(), 0);
            EXPECT_EQ(level.getBarriers()->count(), 0);
            EXPECT_TRUE(level.canWrite());
        }
    }
}

TEST_F(EditorLevelDataTest, MapValuesReadLenientlyWithTheFactorRules) {
    struct Case {
        std::string entries;
        float hp, gold, barrierGold, barrierHp, enemy;
    };
    // Text reads up to its first non-numeric character, so "12abc" is 12 and "x" is 0. Missing hp
    // and gold are 0 here, unlike the 10 and 500 of a new level. A missing or empty factor is 1,
    // while an explicit "0" stays 0 for barrier_gold_scale but turns into 1 for the other two.
    const Case cases[] = {
        {"", 0, 0, 1, 1, 1},
        {entry("hp", "12abc") + entry("gold", "x"), 12, 0, 1, 1, 1},
        {entry("barrier_gold_scale", "") + entry("barrier_hp_scale", "") + entry("enemy_scale", ""), 0, 0, 1,
         1, 1},
        {entry("barrier_gold_scale", "0") + entry("barrier_hp_scale", "0") + entry("enemy_scale", "0"), 0, 0,
         0, 1, 1},
        {entry("barrier_gold_scale", "0.5") + entry("barrier_hp_scale", "2") + entry("enemy_scale", "1.5"), 0,
         0, 0.5f, 2, 1.5f},
        {"<key>hp</key><integer>20</integer><key>gold</key><real>700.5</real>", 20, 700.5f, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        writeWritable("levelData0.plist", levelWithMap(c.entries));
        EditorLevelData level;
        ASSERT_EQ(level.read(0, 0), Status::Read);
        EXPECT_FLOAT_EQ(level.hp, c.hp);
        EXPECT_FLOAT_EQ(level.gold, c.gold);
        EXPECT_FLOAT_EQ(level.barrierGoldScale, c.barrierGold);
        EXPECT_FLOAT_EQ(level.barrierHpScale, c.barrierHp);
        EXPECT_FLOAT_EQ(level.enemyScale, c.enemy);
    }
}

TEST_F(EditorLevelDataTest, WavesReadTheirDefaultsAndSplitTheirEnemies) {
    writeWritable(
        "levelData0.plist",
        "<plist><dict><key>wave</key><array>"
        "<dict><key>enemys</key><string>3,,x,99</string><key>duration</key><string>2.5</string></dict>"
        "<dict><key>scale</key><string>1.3</string><key>wayindex</key><string>1,0</string></dict>"
        "<dict><key>enemys</key><string>,,</string><key>goldscale</key><string></string></dict>"
        "</array></dict></plist>");
    EditorLevelData level;
    ASSERT_EQ(level.read(0, 0), Status::Read);
    ASSERT_EQ(level.waveCount(), 3);
    // Wave values stay as the text that was read, so "2.5" is not reformatted, and a missing key
    // gives "1".
    EXPECT_EQ(level.durations, (std::vector<std::string>{"2.5", "1", "1"}));
    EXPECT_EQ(level.scales, (std::vector<std::string>{"1", "1.3", "1"}));
    // A key that is present but empty stays empty; the default applies only when the key is
    // missing.
    EXPECT_EQ(level.goldScales, (std::vector<std::string>{"1", "1", ""}));
    // Unlike the enemies, a way list such as "1,0" is kept as one text and not split.
    EXPECT_EQ(level.ways, (std::vector<std::string>{"0", "1,0", "0"}));
    EXPECT_EQ(level.enemyLists[0], (std::vector<std::string>{"3", "x", "99"}));
    EXPECT_TRUE(level.enemyLists[1].empty());
    EXPECT_TRUE(level.enemyLists[2].empty());

    // Written back: the enemies joined, an empty text for a wave without any.
    ASSERT_TRUE(level.write());
    bool ok = false;
    engine::Dictionary* root =
        engine::plist::parseDictionary(editortest::readText(writablePath("levelData0.plist")), &ok);
    ASSERT_TRUE(ok);
    auto* waves = dynamic_cast<engine::Array*>(root->objectForKey("wave"));
    ASSERT_NE(waves, nullptr);
    ASSERT_EQ(waves->count(), 3);
    const auto wave = [&](int i, const char* key) {
        return static_cast<engine::Dictionary*>(waves->getObjectAtIndex(i))->valueForKey(key)->str();
    };
    // The empty run in "3,,x,99" was dropped on reading, so a save does not reproduce the original
    // text exactly.
    EXPECT_EQ(wave(0, "enemys"), "3,x,99");
    EXPECT_EQ(wave(1, "enemys"), "");
    EXPECT_EQ(wave(2, "enemys"), "");
    EXPECT_EQ(wave(1, "wayindex"), "1,0");
    EXPECT_EQ(wave(0, "duration"), "2.5");
}

TEST_F(EditorLevelDataTest, WritingKeepsTheMapAndBarrierExtrasAndEmptiesThePresetTowers) {
    writeOverlay("levelData/levelData60.plist",
                 editortest::readText(editortest::fixture("editor_level.plist")));
    EditorLevelData level;
    ASSERT_EQ(level.read(12, 0), Status::Read);
    EXPECT_FLOAT_EQ(level.barrierGoldScale, 0) << "an explicit 0 pays no gold";
    EXPECT_FLOAT_EQ(level.barrierHpScale, 0.5f);
    level.setMapValues(10, 700, 0.5f, 2, 1.25f);
    // The new wave goes to the end, which is why back() reaches it. Removing wave 0 then shifts
    // the others down: the fixture's three waves plus one less one leaves three, with the new one
    // at index 2.
    level.addWave();
    level.enemyLists.back() = {"7", "7"};
    level.removeWave(0);
    // Reading must not create the writable copy; only write() does.
    ASSERT_FALSE(editortest::exists(writablePath("levelData60.plist")));
    ASSERT_TRUE(level.write()) << "a level read from the content copy is saved as the writable copy";

    bool ok = false;
    engine::Dictionary* root =
        engine::plist::parseDictionary(editortest::readText(writablePath("levelData60.plist")), &ok);
    ASSERT_TRUE(ok);
    // Only these four top-level keys are written, so an entry such as "author" is lost, while
    // unknown keys inside the map and inside a barrier survive.
    EXPECT_EQ(root->allKeyStrings().size(), 4u);
    for (const char* key : {"map", "wave", "barrier", "tower"})
        EXPECT_NE(root->objectForKey(key), nullptr) << key;
    EXPECT_EQ(root->objectForKey("author"), nullptr);
    auto* map = static_cast<engine::Dictionary*>(root->objectForKey("map"));
    // Map numbers are written as floats with six decimals, so the 10 set above becomes
    // "10.000000".
    EXPECT_EQ(map->valueForKey("hp")->str(), "10.000000");
    EXPECT_EQ(map->valueForKey("gold")->str(), "700.000000");
    EXPECT_EQ(map->valueForKey("barrier_gold_scale")->str(), "0.500000");
    EXPECT_EQ(map->valueForKey("note")->str(), "kept by the editor");
    EXPECT_EQ(static_cast<engine::Array*>(root->objectForKey("tower"))->count(), 0);
    auto* waves = static_cast<engine::Array*>(root->objectForKey("wave"));
    ASSERT_EQ(waves->count(), 3);
    auto* added = static_cast<engine::Dictionary*>(waves->getObjectAtIndex(2));
    EXPECT_EQ(added->valueForKey("enemys")->str(), "7,7");
    // A wave added in the editor carries "1.000000", while the default for a key missing from a
    // file is "1"; comparing these as text would tell them apart.
    EXPECT_EQ(added->valueForKey("duration")->str(), "1.000000");
    EXPECT_EQ(added->valueForKey("wayindex")->str(), "0");
    auto* barrier = static_cast<engine::Dictionary*>(
        static_cast<engine::Array*>(root->objectForKey("barrier"))->getObjectAtIndex(0));
    EXPECT_EQ(barrier->valueForKey("place_id")->str(), "0");

    // From now on the writable copy is the one read.
    EditorLevelData again;
    // The overlay copy is still in place, so this also shows that the writable file wins over it.
    ASSERT_EQ(again.read(12, 0), Status::Read);
    EXPECT_EQ(again.getSourcePath(), writablePath("levelData60.plist"));
    EXPECT_FLOAT_EQ(again.gold, 700);
}

TEST_F(EditorLevelDataTest, AWriteTheFolderRefusesLeavesTheOldFileWhole) {
    const std::string old = levelWithMap(entry("hp", "9"));
    writeWritable("levelData0.plist", old);
    EditorLevelData level;
    ASSERT_EQ(level.read(0, 0), Status::Read);
    // The values differ from the old file, so a write that got through would show in the
    // comparison below.
    level.setMapValues(1, 2, 3, 4, 5);
    // The folder is made read-only; a file-size limit refuses the write where permissions do
    // not bind (a run as root).
    ::chmod(tmp.path().c_str(), 0555);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call fails with an error that write() can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. Sixteen bytes is less
    // than the opening tags of a level file.
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked only after the limit, the handler and the folder mode are
    // restored, so that a failure report is not cut off by the limit and the folder can be cleaned
    // up.
    const bool written = level.write();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ::chmod(tmp.path().c_str(), 0755);
    EXPECT_FALSE(written);
    // A read-only folder stops new files but not the overwriting of an existing one, so this
    // comparison would catch a save that truncated the old file in place.
    EXPECT_EQ(editortest::readText(writablePath("levelData0.plist")), old);
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
            << "no temporary file is left";
}

} // namespace
