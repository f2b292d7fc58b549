// The campaign screens' content in the staged pack: the world map's chapter list, a battle
// selection entry for every chapter, the layouts' node names and tags, and the localised texts
// with the conversions the screens fill in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include <json/json.h>

#include "CampaignTestSupport.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "foundation/CommonUtiles.h"
#include "foundation/ui/CSBLoader.h"
#include "loaders/ActionTimeline.h"
#include "render/SpriteFrameCache.h"

namespace {

using campaigntest::CampaignTest;

Json::Value readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// The printf conversions of a text in order ("%%" skipped), e.g. "dd" or "s".
std::string conversions(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t j = i + 1;
        while (j < text.size() && std::string("0123456789.-+ ").find(text[j]) != std::string::npos) ++j;
        if (j < text.size() && text[j] != '%') out += text[j];
        i = j;
    }
    return out;
}

bool anyTagZero(engine::Node* node) {
    for (engine::Node* child : node->getChildren())
        if (child->getTag() == 0 || anyTagZero(child)) return true;
    return false;
}

class CampaignContentTest : public CampaignTest {};

TEST_F(CampaignContentTest, ChaptersAreListedByTagWithABattleSelectionEntryEach) {
    auto* config = engine::Dictionary::createWithContentsOfFile(
        engine::FileUtils::getInstance()->fullPathForFilename("ui_config/mapConfig.plist"));
    ASSERT_NE(config, nullptr);
    auto* levels = dynamic_cast<engine::Array*>(config->objectForKey("level"));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->count(), 11);
    const Json::Value battles = readJson(savetest::stagedContent() + "/default/ui_config/battle.json");
    QXAssetsManager::loadAssets(3);
    std::set<int> cities;
    for (int i = 0; i < levels->count(); ++i) {
        SCOPED_TRACE(i);
        auto* entry = static_cast<engine::Dictionary*>(levels->getObjectAtIndex(i));
        EXPECT_EQ(entry->valueForKey("tag")->intValue(), i) << "selection and unlock keys use the list index";
        if (auto* city = dynamic_cast<engine::Dictionary*>(entry->objectForKey("city"))) {
            EXPECT_TRUE(cities.insert(city->valueForKey("type")->intValue()).second);
        }
        if (i > 0) {
            EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                          CommonUtiles::formatString("ms_way_segment%d.png", i - 1)),
                      nullptr);
        }
        const Json::Value& battle = battles[std::to_string(i)];
        ASSERT_TRUE(battle.isObject());
        EXPECT_EQ(battle["road"].size(), 4u);
        EXPECT_EQ(battle["position"].size(), 5u);
        EXPECT_TRUE(battle["box_pos"].isString());
        const std::string prefix = battle["prefix"].asString();
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("image/battle_select/" + prefix + "Battle.png"));
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(
                CommonUtiles::formatString("image/battle_select/%s_road%d.png", prefix.c_str(), r)));
    }
    EXPECT_EQ(cities, (std::set<int>{0, 1, 2}));
    auto* hidden = dynamic_cast<engine::Array*>(config->objectForKey("hash_level"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(static_cast<engine::Dictionary*>(hidden->getObjectAtIndex(0))->valueForKey("tag")->intValue(), 0);
}

TEST_F(CampaignContentTest, LayoutsCarryTheNodesTheScreensLookUp) {
    engine::Node* language = CSBLoader::loadCSB("csb/qx_language_layer.csb");
    ASSERT_NE(language, nullptr);
    for (int i = 0; i < 8; ++i) {
        engine::Node* button = language->findChildByNameRecursive("lang_btn_" + std::to_string(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->getTag(), i + 1) << "the tag is the language id";
    }
    for (const char* file : {"csb/qx_mapselect_layer.csb", "csb/qx_battlePopBox_bg.csb"}) {
        engine::Node* root = CSBLoader::loadCSB(file);
        ASSERT_NE(root, nullptr) << file;
        EXPECT_NE(root->getTag(), 0) << file;
        EXPECT_FALSE(anyTagZero(root)) << file << ": the screens look for the first child of tag 0";
    }
    engine::Node* bottom = CSBLoader::loadCSB("csb/qx_mapselect_bottom.csb");
    for (const char* name : {"text_hero_count", "text_power", "text_mer", "text_city_count"})
        EXPECT_NE(bottom->findChildByNameRecursive(name), nullptr) << name;
    engine::Node* info = CSBLoader::loadCSB("csb/qx_battle_info_bg.csb");
    for (const char* name : {"text_title", "btn_start", "btn_gather", "text_score_title", "spt_score"})
        EXPECT_NE(info->findChildByNameRecursive(name), nullptr) << name;
    for (int page = 0; page < 7; ++page) {
        const std::string file = CommonUtiles::formatString("csb/qx_start_animation_%d.csb", page);
        engine::Node* root = CSBLoader::loadCSB(file);
        ASSERT_NE(root, nullptr) << file;
        EXPECT_NE(root->findChildByNameRecursive("text_intro"), nullptr) << file;
        EXPECT_NE(CSBLoader::loadTimeline(file), nullptr) << file;
    }
}

TEST_F(CampaignContentTest, TextsExistInBothLanguagesWithTheirConversions) {
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        const Json::Value texts = readJson(savetest::stagedContent() + "/" + lang + "/data/LocalString.json");
        ASSERT_TRUE(texts.isObject());
        std::vector<std::string> keys = {"language_menu_title", "menu_layer_start", "menu_layer_about",
                                         "menu_layer_moregame", "language_alert", "map_select_layer_alert_lockmap",
                                         "map_select_layer_alert_lockcity", "alert_connect_to_network",
                                         "battle_select_alert", "battle_select_info_btn_title_start",
                                         "battle_pop_box_alert", "easy", "normal", "hard", "hidden_0", "hidden_1"};
        for (int m = 0; m < 11; ++m) {
            keys.push_back(CommonUtiles::formatString("chapter_%d", m));
            keys.push_back(CommonUtiles::formatString("battleTitle%d", m));
            keys.push_back(CommonUtiles::formatString("battleDescription%d", m));
            for (int b = 0; b < 5; ++b) {
                keys.push_back(CommonUtiles::formatString("battleTitle%d_%d", m, b));
                keys.push_back(CommonUtiles::formatString("battleDescription%d_%d", m, b));
            }
        }
        for (int p = 0; p < 7; ++p) keys.push_back(CommonUtiles::formatString("start_animation_dialog_%d", p));
        for (const std::string& key : keys) {
            EXPECT_TRUE(texts[key].isString()) << key;
            EXPECT_EQ(conversions(texts[key].asString()), "") << key << " is shown as it is";
        }
        EXPECT_EQ(conversions(texts["get_honor_alert"].asString()), "d");
        EXPECT_EQ(conversions(texts["get_pro_alert"].asString()), "s");
    }
}

} // namespace
