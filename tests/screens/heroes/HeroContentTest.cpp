// The staged content these screens read: the hero interface tables and their frames and texts,
// the item pictures, the particles and the layouts with the children the screens look up.
#include "HeroScreensTestSupport.h"

#include <set>

#include <json/json.h>

#include "base/StringForms.h"
#include "files/FileUtils.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/ui/CSBLoader.h"
#include "render/Sprite.h"
#include "screens/heroes/DailyItemReader.h"
#include "screens/heroes/DailyRewardViewReader.h"

using heroestest::HeroScreenTest;

namespace {

// Looks up staged content by the names the tables give, so a row naming a missing frame, text,
// picture or layout child fails here and not when a screen opens. The first test loads the asset
// groups, proves the hero order is a permutation, then walks the hero rows and follows each name
// to its frame or text. The second does the same for files on disk and for nodes in loaded
// layouts. Frame checks go through the shared sprite frame cache, so the groups must be loaded
// before the first lookup.
bool hasFrame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

TEST_F(HeroScreenTest, HeroTablesNameEveryHeroWithFramesAndTexts) {
    for (int group : {26, 27, 28, 29})
        QXAssetsManager::loadAssets(group);
    const int heroes = static_cast<int>(GameData::shareData()->herosInfo()->count());
    ASSERT_EQ(heroes, 26);

    // The trailing nullptr ends the variable-length key path, here and in the longer lookups
    // below.
    const Json::Value& order =
        Config::jsonForKey("ui_config/HeroSelectLayerUIInfo.json", "hero_order", nullptr);
    ASSERT_TRUE(order.isArray());
    // A multiset keeps duplicates: 26 entries in total with one of each tag from 0 to 25 leaves no
    // room for a repeat, a gap or a stray tag.
    std::multiset<int> listed;
    for (const Json::Value& v : order)
        listed.insert(v.asInt());
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(heroes));
    for (int hero = 0; hero < heroes; ++hero)
        EXPECT_EQ(listed.count(hero), 1u) << hero;

    // Runs one past the hero count on purpose: row 26 has a portrait and texts but is no playable
    // hero.
    for (int hero = 0; hero <= 26; ++hero) {
        const std::string key = std::to_string(hero);
        auto text = [&key](const char* field) {
            const Json::Value& v =
                Config::jsonForKey("ui_config/HeroUIInfo.json", key.c_str(), field, nullptr);
            // A missing or non-string field becomes an empty string, so the checks below report it
            // against the hero's number.
            return v.isString() ? v.asString() : std::string();
        };
        for (const char* frame : {"image", "head", "skillimage"})
            EXPECT_TRUE(hasFrame(text(frame))) << hero << " " << frame;
        // The skill title has no field of its own; its key is the name key plus "skill". That sum
        // is never empty, so a missing name is caught by the first entry.
        for (const std::string& textKey :
             {text("name"), text("name") + "skill", text("intro"), text("skillintro")}) {
            ASSERT_FALSE(textKey.empty()) << hero;
            // A text counts as present only if the lookup returns something other than the key
            // itself.
            EXPECT_NE(Config::localString(textKey), textKey) << hero;
        }
        if (hero == 26) continue; // the narrator only speaks
        const Json::Value& front =
            Config::jsonForKey("ui_config/HeroFrontImage.json", key.c_str(), "frontimage", nullptr);
        EXPECT_TRUE(front.isString() && hasFrame(front.asString())) << hero;
        const Json::Value& anchor = Config::jsonForKey("ui_config/HeroAnimationInfo.json", key.c_str(),
                                                       "animation", "anchorpoint", nullptr);
        ASSERT_TRUE(anchor.isString()) << hero;
        const engine::Vec2 point = engine::PointFromString(anchor.asString());
        // The anchor is a fraction of the picture. The y may be 0, standing on the bottom edge,
        // but x must lie strictly inside: "{0.5,0}" passes and "{0,0}" fails.
        EXPECT_TRUE(point.x > 0 && point.x < 1 && point.y >= 0 && point.y < 1) << hero;
    }
}

TEST_F(HeroScreenTest, ItemPicturesParticlesAndLayoutsArePresent) {
    auto* files = engine::FileUtils::getInstance();
    for (engine::Ref* obj : *GameData::shareData()->prosInfo()) {
        auto* kind = static_cast<engine::Dictionary*>(obj);
        EXPECT_TRUE(
            files->isFileExist("image/pro/" + std::string(kind->valueForKey("name")->getCString()) + ".png"))
            << kind->valueForKey("tag")->getCString();
    }
    EXPECT_TRUE(files->isFileExist("image/darkBg.png"));
    for (const char* name :
         {"particle/hero-upgrade-title.plist", "particle/equip.plist", "join-grey.plist", "join-green.plist",
          "join-blue.plist", "join-purple.plist", "join-yellow.plist"}) {
        // The map must be known to be non-empty before at() is used, which throws for a key that
        // is not there.
        const engine::ValueMap particle = files->getValueMapFromFile(files->fullPathForFilename(name));
        ASSERT_FALSE(particle.empty()) << name;
        EXPECT_GT(particle.at("duration").asFloat(), 0) << name; // finite: they remove themselves
    }

    QXAssetsManager::loadAssets(9);
    struct Layout {
        const char* file;
        std::vector<const char*> children;
    } layouts[] = {
        {"csb/qx_heroupgrade_bg.csb", {"btn_lv_up", "btn_slv_up", "btn_unlock", "btn_close", "scroll_node"}},
        {"csb/qx_hu_alertview.csb",
         {"label_lv", "text_pre_attack", "text_pre_attackrange", "text_pre_attackspeed", "text_pre_movespeed",
          "text_after_attack", "text_after_attackrange", "text_after_attackspeed", "text_after_movespeed"}},
        {"csb/qx_daily_item.csb", {"flag_active", "flag_get", "text_day"}},
        {"csb/qx_dailyreward_view.csb",
         {"title", "btn_get", "btn_back", "daily_item_0", "daily_item_3", "daily_item_6"}},
    };
    for (const Layout& l : layouts) {
        // Reader names and their factories go in as pairs, closed by nullptr. The same pairs serve
        // all four layouts.
        engine::Node* root =
            CSBLoader::loadCSBWithReader(l.file, "DailyRewardViewReader", &DailyRewardViewReader::getInstance,
                                         "DailyItemReader", &DailyItemReader::getInstance, nullptr);
        ASSERT_NE(root, nullptr) << l.file;
        // The search is recursive, so a child may sit at any depth; only its name is fixed.
        for (const char* child : l.children)
            EXPECT_NE(root->findChildByNameRecursive(child), nullptr) << l.file << " " << child;
    }
    // The readers are singletons obtained through getInstance, so they are released once the last
    // layout is loaded and do not outlive the test.
    DailyRewardViewReader::destroyInstance();
    DailyItemReader::destroyInstance();
}

} // namespace
