// Config: localised text, JSON and property-list lookups, random item draws, sound shortcuts.
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "base/Array.h"
#include "base/Random.h"
#include "base/String.h"

using savetest::SaveDataTest;
using savetest::TempDir;

namespace {

// A small content pack made by the test: language and default folders with the files a case needs.
class ConfigTest : public SaveDataTest {
  protected:
    // The base set-up runs first, then the resource root is pointed at this test's own pack, so
    // lookups go to the files that put() writes.
    void SetUp() override {
        SaveDataTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(pack.path());
    }
    // Creates missing parent folders and writes the text byte for byte, replacing an earlier file
    // of the same name. A test can thus change content halfway through.
    void put(const std::string& relative, const std::string& text) {
        const std::string full = pack.file(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        savetest::writeBytes(full, std::vector<unsigned char>(text.begin(), text.end()));
    }
    TempDir pack;
};

// Writes each sound request down as text in the order it came, so one list comparison checks both
// the choice and the order. The flag and the three numbers of playEffect are not recorded.
struct RecordingAudio : AudioShortcutsHook {
    std::vector<std::string> calls;
    void playBtnSound() override { calls.push_back("button"); }
    void playDisableBtnSound() override { calls.push_back("button-disable"); }
    void playEffect(const std::string& name, bool, float, float, float) override { calls.push_back(name); }
    void playBackgroundMusic(int track, bool loop) override {
        calls.push_back("music " + std::to_string(track) + (loop ? " loop" : ""));
    }
};

TEST_F(ConfigTest, LocalStringPrefersTheLanguageFolderAndFallsBackToTheKey) {
    put("default/data/LocalString.json", "{\"a\": \"default a\"}");
    put("en/data/LocalString.json", "{\"a\": \"english a\", \"n\": 5, \"nul\": null}");
    EXPECT_EQ(Config::localString("a"), "english a");
    // A key found in no table is returned as its own text, so a missing translation shows up on
    // screen as its key.
    EXPECT_EQ(Config::localString("get_honor_alert"), "get_honor_alert");
    EXPECT_EQ(Config::localString("n"), "n"); // a number is not a text
    EXPECT_EQ(Config::localString("nul"), "nul");
}

TEST_F(ConfigTest, BrokenLocalStringShowsKeysAndIsReadAgainLater) {
    put("en/data/LocalString.json", "{\"a\": ");
    EXPECT_EQ(Config::localString("a"), "a");
    put("en/data/LocalString.json", "{\"a\": \"fixed\"}");
    // FileUtils may remember lookups, so its entries are purged after the file changes. Config is
    // not reset here: the second lookup succeeds only because the failed parse was not kept as the
    // final table.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(Config::localString("a"), "fixed");
}

TEST_F(ConfigTest, JsonForKeyNamesAndWalks) {
    put("default/ui_config/HeroUIInfo.json", "{\"12\": {\"name\": \"hero12\", \"head\": 3}}");
    put("default/data/a.b.json", "{\"k\": \"appended\"}");
    put("default/data/c.json", "{\"k\": \"as is\"}");
    EXPECT_EQ(Config::jsonForKey("ui_config/HeroUIInfo", "12", "name", nullptr).asString(), "hero12");
    EXPECT_TRUE(Config::jsonForKey("ui_config/HeroUIInfo", "13", "name", nullptr).isNull());
    // The walk stops at a value that is not an object.
    EXPECT_EQ(Config::jsonForKey("ui_config/HeroUIInfo", "12", "head", "deeper", nullptr).asInt(), 3);
    // ".json" is added unless the name already ends with it. The dot in "a.b" is not taken for an
    // extension.
    EXPECT_EQ(Config::jsonForKey("data/a.b", "k", nullptr).asString(), "appended");
    EXPECT_EQ(Config::jsonForKey("data/c.json", "k", nullptr).asString(), "as is");
    EXPECT_TRUE(Config::jsonForKey("data/missing", "k", nullptr).isNull());
}

TEST_F(ConfigTest, ValueForKeyWalksPropertyLists) {
    put("default/ui_config/conf.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><dict><key>b</key><string>x</string>"
        "</dict><key>s</key><string>top</string></dict></plist>");
    auto* found = dynamic_cast<engine::String*>(Config::valueForKey("ui_config/conf", "a", "b", nullptr));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getStdString(), "x");
    // Unlike the JSON walk above, keys left over at a plain value give null and not the value
    // reached so far.
    EXPECT_EQ(Config::valueForKey("ui_config/conf", "s", "deeper", nullptr), nullptr);
    EXPECT_EQ(Config::valueForKey("ui_config/conf", "zz", nullptr), nullptr);
    EXPECT_EQ(Config::valueForKey("ui_config/none", nullptr), nullptr);
}

TEST_F(ConfigTest, RandomItemTypeByGrade) {
    auto* rng = engine::RandomSource::getInstance();
    // Turns a fraction from 0 to 1 into the raw 32-bit number that the source would deliver, with
    // 1.0 becoming 4294967295. Adding 0.5 rounds to the nearest integer, since the cast alone
    // would cut off.
    auto at = [](double r) { return static_cast<uint32_t>(r * 4294967295.0 + 0.5); };
    struct Case {
        double r;
        int type;
    } cases[] = {{0.0, 0}, {0.29, 0}, {0.3, 3}, {0.59, 3}, {0.6, 2}, {0.79, 2}, {0.8, 1}, {1.0, 1}};
    // For grade 1 the draw falls into bands: below 0.3 type 0, below 0.6 type 3, below 0.8 type 2,
    // and type 1 from there up. Each limit belongs to the band above it, so 0.3 already gives 3.
    for (const Case& c : cases) {
        rng->setScriptedSequence({at(c.r)});
        EXPECT_EQ(Config::getRandomProType(1), c.type) << c.r;
    }
    rng->setScriptedSequence({at(0.9)});
    // Grade 4 does not use those bands: 0.9 would give type 1 there but gives 0 here.
    EXPECT_EQ(Config::getRandomProType(4), 0);
    rng->clearScriptedSequence();
}

TEST_F(ConfigTest, RandomItemKindsNeverGiveTheSpecialsAndEndOnBadLists) {
    put("default/data/proInfo.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
                                      "<dict><key>tag</key><integer>24</integer><key>grade</key><integer>4</"
                                      "integer><key>type</key><integer>0</integer></dict>"
                                      "<dict><key>tag</key><integer>25</integer><key>grade</key><integer>4</"
                                      "integer><key>type</key><integer>2</integer></dict>"
                                      "<dict><key>tag</key><integer>40</integer><key>grade</key><integer>4</"
                                      "integer><key>type</key><integer>0</integer></dict>"
                                      "<dict><key>tag</key><integer>3</integer><key>grade</key><integer>0</"
                                      "integer><key>type</key><integer>1</integer></dict>"
                                      "</array></plist>");
    // Repeated because the draw is random. If kind 24 were as likely as kind 40, twenty draws
    // would all miss it only about once in a million runs.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Config::getRandomPro(4, 0), 40);
    EXPECT_EQ(Config::getRandomPro(4, 2), -1); // only the special 25: nothing to give, no endless loop
    EXPECT_EQ(Config::getRandomPro(1, -1), -1);
    // A type of -1 accepts any type, so the single grade 0 kind is found although its type is 1.
    EXPECT_EQ(Config::getRandomPro(0, -1), 3);
    // getRandomProInAll does include the specials: the same grade and type that gave -1 above give
    // 25 here.
    EXPECT_EQ(Config::getRandomProInAll(4, 2), 25);
    EXPECT_EQ(Config::getRandomProInAll(2, 0), -1);
}

TEST_F(ConfigTest, ItemsWithoutAnOwnerBelongToAnyHero) {
    put("default/data/proInfo.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
        "<dict><key>tag</key><integer>0</integer></dict>"
        "<dict><key>tag</key><integer>1</integer><key>owner</key><string></string></dict>"
        "<dict><key>tag</key><integer>2</integer><key>owner</key><integer>7</integer></dict>"
        "<dict><key>tag</key><integer>3</integer><key>owner</key><integer>0</integer></dict>"
        "</array></plist>");
    GameData* data = GameData::shareData();
    // A missing owner and an empty one both mean no owner, -1. Empty text must not be read as the
    // number 0, because 0 is a real owner, as tag 3 shows. A tag outside the table gives -1 too.
    EXPECT_EQ(data->getProOwnerByTag(0), -1);
    EXPECT_EQ(data->getProOwnerByTag(1), -1);
    EXPECT_EQ(data->getProOwnerByTag(2), 7);
    EXPECT_EQ(data->getProOwnerByTag(3), 0);
    EXPECT_EQ(data->getProOwnerByTag(9), -1);
}

TEST_F(ConfigTest, BrokenContentTablesLeaveTheirTablesEmpty) {
    const std::string entry =
        "<dict><key>tag</key><integer>0</integer><key>grade</key><integer>0</integer><key>type</key>"
        "<integer>1</integer></dict>";
    auto plist = [](const std::string& body) { return "<plist version=\"1.0\">" + body + "</plist>"; };
    struct Case {
        const char* name;
        std::string text; // empty: no file
        ssize_t entries;
    } cases[] = {
        {"missing file", "", 0},
        {"root dictionary", plist(entry), 0},
        {"entry that is not a dictionary", plist("<array>" + entry + "<string>x</string></array>"), 0},
        {"malformed text", "<plist version=\"1.0\"><array><dict>", 0},
        {"array of dictionaries", plist("<array>" + entry + "</array>"), 1},
    };
    const std::string file = "default/data/proInfo.plist";
    for (const Case& c : cases) {
        // The order matters. The old file goes first so that the "missing file" case has none,
        // then the file cache and the GameData singleton are dropped, so that shareData() reads
        // the table anew for each case.
        std::filesystem::remove(pack.file(file));
        if (!c.text.empty()) put(file, c.text);
        engine::FileUtils::getInstance()->purgeCachedEntries();
        GameData::destroyInstance();
        GameData* data = GameData::shareData();
        // One entry of the wrong kind empties the whole table: the third case holds a valid item
        // as well, yet counts 0.
        EXPECT_EQ(data->prosInfo()->count(), c.entries) << c.name;
        EXPECT_EQ(data->getProInfoByTag(0) != nullptr, c.entries > 0) << c.name;
        // The 0 is the tag of the only entry, and -1 means that there was nothing to draw.
        EXPECT_EQ(Config::getRandomPro(0, 1), c.entries > 0 ? 0 : -1) << c.name;
    }
}

TEST_F(ConfigTest, SoundShortcutsAndFormulas) {
    RecordingAudio audio;
    FoundationHooks::setAudio(&audio);
    Config::playBtnSound();
    // Types 0 to 3 give weapon, misc, armor and horse in that order. 7 and -1 add nothing to the
    // list.
    for (int t : {0, 1, 2, 3, 7, -1})
        Config::playEquipSound(t);
    Config::playBackgroundMusic0();
    Config::playBackgroundMusic4();
    // The recorder is a local object known to the hooks by address, so it has to be unregistered
    // before it goes out of scope.
    FoundationHooks::setAudio(nullptr);
    Config::playBtnSound(); // nothing registered: nothing happens
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"button", "equip-weapon", "equip-misc", "equip-armor",
                                                     "equip-horse", "music 1 loop", "music 5 loop"}));
    EXPECT_EQ(Config::resultFromFormula("heroAttack", 3, 120.0f, 9), 0.0f);
    EXPECT_EQ(Config::resultFromFormula("x", 1, "t", 5.0f, 1), 0.0f);
}

} // namespace
