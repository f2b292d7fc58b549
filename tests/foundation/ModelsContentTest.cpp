// The staged content pack's story scripts, achievement descriptions, collections, chat lines,
// sheet groups, battle particles and sounds: every id the game can reach has its entry, and the
// shapes that would crash a screen (empty talks, event lists without a final unconditional
// event, empty chat arrays, unnamed maps or enemy kinds) do not occur.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Ref.h"
#include "base/String.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "foundation/AchievementData.h"
#include "foundation/CityChatManager.h"
#include "foundation/CommonUtiles.h"
#include "foundation/GatherManager.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/StoryDialogManager.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Device.h"

namespace {

// Points the engine's file lookup at the staged content directory, then reads the data through the
// same managers the game uses and walks the tables entry by entry. The managers, caches and user
// defaults are process-wide singletons, so they are dropped both before and after each test, and
// every test starts by loading afresh. Checks whose result is dereferenced next use ASSERT, which
// ends the test at the first bad entry, while independent checks use EXPECT so that one run can
// report several. Ids and names are streamed into the failure messages because the loops would
// otherwise hide which entry failed.
class ContentPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the old instance goes, so the next instance to be created finds the in-memory
        // setting already in place.
        engine::UserDefault::setInMemoryForTests(true);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        // The root and search paths belong to the instance just recreated, so they must be set
        // after it is destroyed and before anything below looks up a file.
        engine::FileUtils::getInstance()->setResourceRoot(QX_STAGED_CONTENT_DIR);
        engine::FileUtils::getInstance()->setSearchPaths({});
        // A fixed language keeps the results independent of the machine that runs the test.
        engine::Device::setCurrentLanguageCode("en");
        QXAssetsManager::initialize();
        // A manager that survived from an earlier test could still hold tables loaded from another
        // root, so each one is dropped after the new root is in place.
        StoryDialogManager::destroyInstance();
        GatherManager::destroyInstance();
        CityChatManager::destroyInstance();
        AchievementData::destroyInstance();
        QXParticleManager::destroyInstance();
    }
    void TearDown() override {
        StoryDialogManager::destroyInstance();
        GatherManager::destroyInstance();
        CityChatManager::destroyInstance();
        AchievementData::destroyInstance();
        QXParticleManager::destroyInstance();
        // The managers go first, then the caches, and the file utilities that they read through
        // come near the end.
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        QXAssetsManager::resetForTests();
        engine::FileUtils::destroyInstance();
        engine::UserDefault::destroyInstance();
    }
    // Gives null both for a missing key and for a value of another type, so a single null check by
    // the caller covers the two cases.
    static engine::Dictionary* dictOf(engine::Ref* r) { return dynamic_cast<engine::Dictionary*>(r); }
    static engine::Array* arrayOf(engine::Ref* r) { return dynamic_cast<engine::Array*>(r); }
    // A missing or non-string value becomes an empty string, so a test for non-empty text also
    // proves that the entry exists and is a string.
    static std::string textOf(engine::Ref* r) {
        auto* s = dynamic_cast<engine::String*>(r);
        return s ? s->getStdString() : std::string();
    }
    // As a member, the pool exists before SetUp runs and outlives TearDown, so autoreleased
    // dictionaries and arrays can be used through the whole test without retaining them.
    engine::AutoreleasePool pool;
};

// Every story id that a release or an opener can reach.
std::vector<int> reachableStories() {
    // Ids that follow no range are listed here and the loops below add the rest. A newly reachable
    // story must be added to this function, or its script goes unchecked.
    std::vector<int> ids = {0, 1, 2, 550, 551, 552, 1050, 1051, 1052};
    for (int id = 400; id <= 409; ++id) ids.push_back(id);
    for (int id = 500; id <= 505; ++id) ids.push_back(id);
    for (int id = 200; id <= 225; ++id) ids.push_back(id);
    // Ten maps with five battles each give 50 ids. They come from the manager's own mapping, so
    // the list follows any change to the numbering.
    for (int map = 0; map <= 9; ++map)
        for (int battle = 0; battle <= 4; ++battle) ids.push_back(StoryDialogManager::getIdOfBattle(map, battle));
    // Yields 401 to 411. The ids 401 to 409 are already in the list from the 400 loop and are
    // merely checked twice; 410 and 411 come from here.
    for (int map = 0; map <= 10; ++map) ids.push_back(401 + map);
    return ids;
}

TEST_F(ContentPackTest, EveryReachableStoryHasAScript) {
    StoryDialogManager* stories = StoryDialogManager::getInstance();
    for (int id : reachableStories()) {
        engine::Dictionary* entry = stories->getStoryInfoById(id);
        ASSERT_NE(entry, nullptr) << id;
        engine::Array* talks = arrayOf(entry->objectForKey("talks"));
        ASSERT_NE(talks, nullptr) << id;
        EXPECT_GT(talks->count(), 0) << id;
        for (engine::Ref* t : *talks) {
            engine::Dictionary* talk = dictOf(t);
            ASSERT_NE(talk, nullptr) << id;
            engine::Array* events = arrayOf(talk->objectForKey("event"));
            // The event list is optional: a talk without one passes, and only a list that exists
            // has to obey the rules below.
            if (!events) continue;
            ASSERT_GT(events->count(), 0) << id;
            // Needs the non-empty check above, since an empty list has no last entry. Only the
            // last event is examined; earlier ones may carry a "need" condition or not.
            engine::Dictionary* last = dictOf(events->getLastObject());
            ASSERT_NE(last, nullptr) << id;
            EXPECT_EQ(last->objectForKey("need"), nullptr) << "story " << id << " ends its events with a condition";
        }
    }
}

TEST_F(ContentPackTest, AchievementDescriptionsWithOneReward) {
    AchievementData* records = AchievementData::getInstance();
    // The exact count works together with the loop over ids 0 to 12: an additional achievement
    // fails here until the range below is extended to cover it.
    EXPECT_EQ(records->getAchieveInfos()->count(), 13u);
    for (int id = 0; id <= 12; ++id) {
        engine::Dictionary* entry = records->getAchieveInfo(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_FALSE(textOf(entry->objectForKey("title")).empty()) << id;
        EXPECT_FALSE(textOf(entry->objectForKey("info")).empty()) << id;
        engine::Dictionary* reward = dictOf(entry->objectForKey("reward"));
        ASSERT_NE(reward, nullptr) << id;
        int kinds = 0;
        // Counts how many of the three known kinds are present. A reward with both "honor" and
        // "hero" gives 2, and one with an unknown key alone gives 0; both fail.
        for (const char* key : {"honor", "hero", "pro"}) kinds += reward->objectForKey(key) ? 1 : 0;
        EXPECT_EQ(kinds, 1) << id;
        // A reward names a hero or an item kind that its table holds.
        const std::pair<const char*, const char*> targets[] = {{"hero", "data/heroInfo.plist"},
                                                               {"pro", "data/proInfo.plist"}};
        for (const auto& [key, table] : targets) {
            // An honour reward has neither key, so both table lookups are skipped for it.
            if (!reward->objectForKey(key)) continue;
            const std::string tag = textOf(reward->objectForKey(key));
            // Keeps the table rows whose tag equals the rewarded one. Exactly one must remain: 0
            // means that the reward points at nothing, 2 that the tag is ambiguous.
            engine::Array* rows = CommonUtiles::arrayWithKeyValue(CommonUtiles::createArrayFromFile(table), "tag", tag);
            EXPECT_EQ(rows->count(), 1u) << "achievement " << id << " rewards " << key << " " << tag;
        }
        if (reward->objectForKey("honor")) {
            EXPECT_GT(std::stoi(textOf(reward->objectForKey("honor"))), 0) << id;
        }
    }
}

TEST_F(ContentPackTest, CollectionsNameEveryMapAndEnemy) {
    for (int map = 0; map <= 10; ++map) {
        // The lookup answers -1 when no piece names the map, so maps 0 to 10 each need one; the
        // enemy loop does the same for kinds 0 to 16.
        const int piece = GatherManager::getGatherIdOfMap(map);
        EXPECT_NE(piece, -1) << "map " << map;
    }
    for (int enemy = 0; enemy <= 16; ++enemy) {
        const int piece = GatherManager::getGatherIdOfEnemy(enemy);
        EXPECT_NE(piece, -1) << "enemy " << enemy;
    }
    // A map or kind named by two pieces would silently drop the earlier one; every piece has its
    // picture for the collection screens.
    engine::Dictionary* pieces = engine::Dictionary::createWithContentsOfFile("data/gather_pro_info.plist");
    ASSERT_NE(pieces, nullptr);
    // These count how many pieces claim each map and each enemy kind. They are judged only after
    // the whole table has been read.
    std::map<std::string, int> mapNamed, enemyNamed;
    // A piece's name is shown localised, so it is a text key of every language.
    std::map<std::string, Json::Value> texts;
    // Both language tables are parsed once, ahead of the loop over the pieces, so each name can be
    // looked up in both.
    for (const char* lang : {"en", "zh"}) {
        const std::string json = engine::FileUtils::getInstance()->getStringFromFile(std::string(lang) + "/data/LocalString.json");
        ASSERT_TRUE(Json::Reader().parse(json, texts[lang])) << lang;
    }
    for (const std::string& id : pieces->allKeyStrings()) {
        engine::Dictionary* piece = dictOf(pieces->objectForKey(id));
        ASSERT_NE(piece, nullptr) << id;
        const std::string name = textOf(piece->objectForKey("name"));
        EXPECT_FALSE(name.empty()) << id;
        for (auto& [lang, table] : texts) EXPECT_TRUE(table.isMember(name)) << lang << ": " << name;
        // A piece belongs either to maps or to an enemy kind. The map entry may be a
        // comma-separated list, so "3,4" counts once for map 3 and once for map 4.
        if (piece->objectForKey("map")) {
            std::stringstream list(textOf(piece->objectForKey("map")));
            for (std::string map; std::getline(list, map, ',');) ++mapNamed[map];
        } else {
            ++enemyNamed[textOf(piece->objectForKey("enemy"))];
        }
        // The piece id is part of the picture's name: id 7 needs gather_7.png. The lookup returns
        // an empty path when the file is not found.
        EXPECT_FALSE(engine::FileUtils::getInstance()->fullPathForFilename("image/gather/gather_" + id + ".png").empty())
            << "picture of piece " << id;
    }
    for (const auto& [map, count] : mapNamed) EXPECT_EQ(count, 1) << "map " << map;
    for (const auto& [enemy, count] : enemyNamed) EXPECT_EQ(count, 1) << "enemy " << enemy;
    GatherManager* gather = GatherManager::getInstance();
    const unsigned sets = gather->collectionInfos()->count();
    ASSERT_GT(sets, 0u);
    // The number of sets serves as the upper bound for the ids. With sets 0, 1 and 3 the count is
    // 3, so id 2 is asked for and comes back null.
    for (unsigned id = 0; id < sets; ++id) {
        engine::Dictionary* set = gather->getCollectionInfoById(static_cast<int>(id));
        ASSERT_NE(set, nullptr) << "sets must be numbered without gaps: " << id;
        engine::Array* pros = arrayOf(set->objectForKey("pros"));
        ASSERT_NE(pros, nullptr) << id;
        EXPECT_GE(pros->count(), 1);
        EXPECT_LE(pros->count(), 4);
        for (engine::Ref* p : *pros) {
            const std::string piece = textOf(dictOf(p)->objectForKey("id"));
            EXPECT_NE(GatherManager::getGatherInfo(std::stoi(piece)), nullptr) << "set " << id << " piece " << piece;
        }
        engine::Dictionary* reward = dictOf(set->objectForKey("reward"));
        ASSERT_NE(reward, nullptr) << id;
        // The grade is an optional part of the reward, and only when present must it lie between 1
        // and 3.
        if (reward->objectForKey("pro_grade")) {
            const int grade = std::stoi(textOf(reward->objectForKey("pro_grade")));
            EXPECT_GE(grade, 1);
            EXPECT_LE(grade, 3);
        }
    }
}

TEST_F(ContentPackTest, ChatLinesForEveryHeroAndEnemy) {
    CityChatManager* chat = CityChatManager::getInstnace();
    for (int hero = 0; hero <= 25; ++hero) EXPECT_GT(chat->getValueWithHeroId(std::to_string(hero)).size(), 0u) << hero;
    for (int enemy = 0; enemy <= 16; ++enemy)
        EXPECT_GT(chat->getValueWithEnemyId(std::to_string(enemy)).size(), 0u) << enemy;
}

TEST_F(ContentPackTest, SheetGroupsHoldTheirFramesOnce) {
    std::map<std::string, std::string> sheetOfFrame;
    for (const auto& [group, sheets] : QXAssetsManager::s_assetsMap) {
        for (const std::string& sheet : sheets) {
            const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(sheet);
            // Stops here when a listed sheet is missing, because the path is used to read the
            // sheet on the next line.
            ASSERT_FALSE(full.empty()) << sheet;
            const engine::ValueMap doc = engine::FileUtils::getInstance()->getValueMapFromFile(full);
            ASSERT_EQ(doc.at("frames").getType(), engine::Value::Type::MAP) << sheet;
            for (const auto& [name, frame] : doc.at("frames").asValueMap()) {
                // emplace leaves an existing entry alone, so on a clash the iterator still points
                // to the earlier sheet and the message can name both. A sheet listed in two groups
                // fails in the same way.
                auto [it, fresh] = sheetOfFrame.emplace(name, sheet);
                EXPECT_TRUE(fresh) << name << " in " << sheet << " and " << it->second;
            }
        }
    }
    // Frames the foundation itself uses, with the sizes layouts rely on.
    const struct {
        // A width and height of 0 mean that only the frame's presence is checked, not its size.
        const char* name;
        float w, h;
    } needed[] = {{"finger0.png", 60, 80}, {"finger1.png", 60, 80}, {"pb_flag_mer.png", 0, 0},
                  {"alertBtn.png", 171, 69}, {"pb_proBg_4.png", 74, 74}, {"proview_label_0.png", 0, 0},
                  {"headBg.png", 0, 0}, {"hero_26.png", 0, 0}, {"skill_25.png", 0, 0}};
    // Loads all 32 groups before the lookups, so this test does not care which group a frame sits
    // in; the next test does.
    for (int group = 0; group <= 31; ++group) QXAssetsManager::loadAssets(group);
    for (const auto& n : needed) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(n.name);
        ASSERT_NE(frame, nullptr) << n.name;
        if (n.w > 0) {
            EXPECT_FLOAT_EQ(frame->getOriginalSize().width, n.w) << n.name;
            EXPECT_FLOAT_EQ(frame->getOriginalSize().height, n.h) << n.name;
        }
    }
}

// Frames that screens use while other groups are loaded must sit in the group those screens
// have: the shared ones in group 0 (always loaded), the range ring with the battle HUD.
TEST_F(ContentPackTest, SharedFramesLiveInTheGroupTheirUsersLoad) {
    const struct {
        int group;
        std::vector<std::string> frames;
    } cases[] = {{0,
                  {"finger0.png", "finger1.png", "fire.png", "viewBg.png", "ml_light.png", "hs_lock.png",
                   "ms_cityBtn.png", "pb_flag_mer.png", "pb_btn_back.png", "pb_proBg_0.png", "pb_proBg_4.png",
                   "proview_label_0.png", "proview_label_4.png"}},
                 {1, {"alertBg.png", "alertBtn.png"}},
                 {17, {"attackRange.png", "health-o.png", "health-i.png", "towerplace0.png"}},
                 {21, {"hl_elementBg.png", "hl_typeBtn.png", "hl_typeBtn_s.png"}},
                 {28, {"headBg.png", "head_0.png", "head_26.png"}}};
    for (const auto& c : cases) {
        // Empties the cache before each case, so a frame left by the previous group cannot satisfy
        // the check. The pointer is fetched again because the old cache no longer exists.
        engine::SpriteFrameCache::destroyInstance();
        auto* cache = engine::SpriteFrameCache::getInstance();
        QXAssetsManager::loadAssets(c.group);
        for (const std::string& frame : c.frames)
            EXPECT_NE(cache->getSpriteFrameByName(frame), nullptr) << frame << " in group " << c.group;
    }
}

TEST_F(ContentPackTest, BattleParticlesAreFoundByBareName) {
    QXParticleManager* particles = QXParticleManager::getInstance();
    // Loading comes before the lookups, which then use plain file names without the "particle/"
    // folder.
    particles->loadGameParticle();
    for (const std::string& name : QXParticleManager::gameParticleFiles()) {
        const engine::ValueMap& def = particles->getParticleData(name);
        ASSERT_FALSE(def.empty()) << name;
        EXPECT_GT(def.at("maxParticles").asInt(), 0) << name;
        // Systems added with auto-remove must end; only a few may loop until the code stops them.
        static const std::set<std::string> mayLoop = {"frozeEnd.plist",          "froze.plist",
                                                      "giftFollow.plist",        "building-smoke-small.plist",
                                                      "building-smoke-big.plist", "enemy-fire.plist",
                                                      "enemy-poison.plist"};
        // Names in the set may have a negative duration, the usual mark of an endless system, so
        // only 0 is refused. The others need a positive duration, which makes them end by
        // themselves.
        if (mayLoop.count(name))
            EXPECT_NE(def.at("duration").asFloat(), 0.0f) << name;
        else
            EXPECT_GT(def.at("duration").asFloat(), 0.0f) << name;
        // The definition stores the texture's name without its folder, so the folder is added
        // before looking for the picture.
        const std::string texture = def.at("textureFileName").asString();
        EXPECT_FALSE(engine::FileUtils::getInstance()->fullPathForFilename("particle/" + texture).empty()) << name;
    }
}

TEST_F(ContentPackTest, EverySoundIsAnOggFile) {
    // Every effect the game plays, "horn2" included (the battle HUD plays it by name).
    std::vector<std::string> names = {
        "button", "button-disable", "equip-weapon", "equip-misc", "equip-armor", "equip-horse", "buy", "sell",
        "menu", "slide", "reset", "blip", "iron", "arms", "drum", "horn1", "horn2", "qxxd-1", "flag-drop",
        "door-open", "door-close", "chest-open", "chest-locked", "combine-item", "proUpGrade", "tower-level",
        "building-collapse", "battle-start", "battleWin", "battleFail", "life-loss", "hero-teleport",
        "t0Attack", "t1Attack", "t2Attack", "t3Attack", "t4Attack", "t6Attack", "t7Attack",
        "lcSkill", "lkSkill", "lzsSkill", "sjSkill", "rxwSkill", "rxqSkill", "sqSkill", "wsSkill", "bombSkill",
        "senSkill", "hsnSkill", "yqSkill"};
    for (int i = 1; i <= 10; ++i) names.push_back("heroAttack" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) names.push_back("enemy-death-" + std::to_string(i));
    // Music sits in a subfolder: "main" becomes audio/music/main.ogg, whereas the effects lie
    // directly under audio.
    for (const char* track : {"main", "world-map", "camp", "battle1", "battle2", "boss-bgm"})
        names.push_back(std::string("music/") + track);
    for (const std::string& name : names) {
        const std::string full = engine::FileUtils::getInstance()->fullPathForFilename("audio/" + name + ".ogg");
        ASSERT_FALSE(full.empty()) << name;
        std::ifstream in(full, std::ios::binary);
        // Starts zeroed, so a file shorter than four bytes leaves zeros behind and fails the
        // comparison below.
        char magic[4] = {};
        in.read(magic, 4);
        // The explicit length is needed because the four characters have no terminator. Every Ogg
        // page begins with these characters, so a file of another format that was merely renamed
        // is caught.
        EXPECT_EQ(std::string(magic, 4), "OggS") << name;
    }
}

}  // namespace
