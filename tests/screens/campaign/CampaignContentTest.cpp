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
#include "render/tmx/TMXTiledMap.h"
#include "screens/campaign/LbTableCell.h"
#include "screens/campaign/LbTableCellReader.h"
#include "ui/UIButton.h"

namespace {

using campaigntest::CampaignTest;

// The result of the parse is not passed on, so a missing or broken file shows only through the
// value. Callers therefore check isObject, a size or a member; a key that is absent from a const
// value reads as null, which fails those checks.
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
    // Stops one short of the end, so a lone "%" as the last character counts as nothing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t j = i + 1;
        // Skips flags, width and precision, so "%.1f" yields "f". Length letters are not in the
        // list: "%ld" would yield "l". The space is, so a bare percent sign as in "100% sure" is
        // reported as "s", as printf would read it.
        while (j < text.size() && std::string("0123456789.-+ ").find(text[j]) != std::string::npos)
            ++j;
        if (j < text.size() && text[j] != '%') out += text[j];
        // Continues after the character just looked at. For "%2d%%" the first round adds "d", and
        // the second takes both percent signs together, so the last one does not start a
        // conversion of its own.
        i = j;
    }
    return out;
}

// Searches the whole tree below the node but not the node itself, so a caller that cares about the
// root has to test its tag separately.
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
    // Sprite frames are looked up in a cache, so the sheets with the way segments have to be
    // loaded before the loop.
    QXAssetsManager::loadAssets(3);
    std::set<int> cities;
    for (int i = 0; i < levels->count(); ++i) {
        SCOPED_TRACE(i);
        auto* entry = static_cast<engine::Dictionary*>(levels->getObjectAtIndex(i));
        EXPECT_EQ(entry->valueForKey("tag")->intValue(), i) << "selection and unlock keys use the list index";
        // A city is optional for a chapter. The insert reports false for a type already seen, so
        // two chapters cannot carry the same city; the check after the loop then makes sure that
        // types 0, 1 and 2 all turn up.
        if (auto* city = dynamic_cast<engine::Dictionary*>(entry->objectForKey("city"))) {
            EXPECT_TRUE(cities.insert(city->valueForKey("type")->intValue()).second);
        }
        // A segment joins a chapter to the one before it, so chapter 0 has none and chapter i uses
        // segment i - 1. The 11 chapters need segments 0 to 9.
        if (i > 0) {
            EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                          CommonUtiles::formatString("ms_way_segment%d.png", i - 1)),
                      nullptr);
        }
        const Json::Value& battle = battles[std::to_string(i)];
        // Stops the test here, because the lookups below make sense only on an object.
        ASSERT_TRUE(battle.isObject());
        // Five battle positions have four roads between them; the selection screen's way plan
        // counts on the same numbers.
        EXPECT_EQ(battle["road"].size(), 4u);
        EXPECT_EQ(battle["position"].size(), 5u);
        EXPECT_TRUE(battle["box_pos"].isString());
        const std::string prefix = battle["prefix"].asString();
        EXPECT_TRUE(
            engine::FileUtils::getInstance()->isFileExist("image/battle_select/" + prefix + "Battle.png"));
        // The prefix also names the road pictures: each chapter needs its prefix followed by
        // _road0 to _road3, besides the battle background.
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(
                CommonUtiles::formatString("image/battle_select/%s_road%d.png", prefix.c_str(), r)));
    }
    EXPECT_EQ(cities, (std::set<int>{0, 1, 2}));
    auto* hidden = dynamic_cast<engine::Array*>(config->objectForKey("hash_level"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(static_cast<engine::Dictionary*>(hidden->getObjectAtIndex(0))->valueForKey("tag")->intValue(),
              0);
}

TEST_F(CampaignContentTest, LayoutsCarryTheNodesTheScreensLookUp) {
    engine::Node* language = CSBLoader::loadCSB("csb/qx_language_layer.csb");
    ASSERT_NE(language, nullptr);
    for (int i = 0; i < 8; ++i) {
        engine::Node* button = language->findChildByNameRecursive("lang_btn_" + std::to_string(i));
        ASSERT_NE(button, nullptr) << i;
        // Names count from 0 and tags from 1, so lang_btn_0 carries language id 1 and lang_btn_7
        // carries 8. Renumbering either one alone would choose the wrong language.
        EXPECT_EQ(button->getTag(), i + 1) << "the tag is the language id";
    }
    for (const char* file : {"csb/qx_mapselect_layer.csb", "csb/qx_battlePopBox_bg.csb"}) {
        engine::Node* root = CSBLoader::loadCSB(file);
        ASSERT_NE(root, nullptr) << file;
        // The root needs its own check because anyTagZero looks only at what lies below it. A
        // layout node with tag 0 could be found in place of the child the screen is looking for.
        EXPECT_NE(root->getTag(), 0) << file;
        EXPECT_FALSE(anyTagZero(root)) << file << ": the screens look for the first child of tag 0";
    }
    engine::Node* bottom = CSBLoader::loadCSB("csb/qx_mapselect_bottom.csb");
    for (const char* name : {"text_hero_count", "text_power", "text_mer", "text_city_count"})
        EXPECT_NE(bottom->findChildByNameRecursive(name), nullptr) << name;
    engine::Node* info = CSBLoader::loadCSB("csb/qx_battle_info_bg.csb");
    for (const char* name : {"text_title", "btn_start", "btn_gather", "text_score_title", "spt_score"})
        EXPECT_NE(info->findChildByNameRecursive(name), nullptr) << name;
    // Each of the seven pages needs both the node for its text and a timeline to play, and the two
    // are loaded separately from the same file.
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
        std::vector<std::string> keys = {"language_menu_title",
                                         "menu_layer_start",
                                         "menu_layer_about",
                                         "menu_layer_moregame",
                                         "language_alert",
                                         "map_select_layer_alert_lockmap",
                                         "map_select_layer_alert_lockcity",
                                         "alert_connect_to_network",
                                         "battle_select_alert",
                                         "battle_select_info_btn_title_start",
                                         "battle_pop_box_alert",
                                         "easy",
                                         "normal",
                                         "hard",
                                         "hidden_0",
                                         "hidden_1"};
        // Each chapter adds 13 keys: its name, its title and description, and a title and
        // description for each of 5 battles. With the 16 fixed keys and the 7 intro pages this
        // makes 166 keys per language.
        for (int m = 0; m < 11; ++m) {
            keys.push_back(CommonUtiles::formatString("chapter_%d", m));
            keys.push_back(CommonUtiles::formatString("battleTitle%d", m));
            keys.push_back(CommonUtiles::formatString("battleDescription%d", m));
            for (int b = 0; b < 5; ++b) {
                keys.push_back(CommonUtiles::formatString("battleTitle%d_%d", m, b));
                keys.push_back(CommonUtiles::formatString("battleDescription%d_%d", m, b));
            }
        }
        for (int p = 0; p < 7; ++p)
            keys.push_back(CommonUtiles::formatString("start_animation_dialog_%d", p));
        for (const std::string& key : keys) {
            EXPECT_TRUE(texts[key].isString()) << key;
            // These texts are shown without formatting, so a conversion in one of them would
            // appear on the screen as raw characters. The isString check before it catches a
            // missing key, which would otherwise read as an empty text and pass here.
            EXPECT_EQ(conversions(texts[key].asString()), "") << key << " is shown as it is";
        }
        // These two are filled in by the screens, the first with a number and the second with a
        // string. A translation with another conversion would make the formatting read its
        // argument as the wrong type.
        EXPECT_EQ(conversions(texts["get_honor_alert"].asString()), "d");
        EXPECT_EQ(conversions(texts["get_pro_alert"].asString()), "s");
    }
}

} // namespace

namespace {

// The story ids the screens open or release.
std::vector<int> storiesOpened() {
    // Ids that stand alone or close a range below: 400 joins 401 to 409, 505 follows 500 to 504,
    // and 1050 to 1052 follow 1000 to 1049. Both ends of each loop are included, which gives 101
    // ids in all. A story newly opened by a screen has to be added here to be covered.
    std::vector<int> ids = {0, 1, 2, 400, 505, 550, 551, 552, 1050, 1051, 1052};
    for (int id = 401; id <= 409; ++id)
        ids.push_back(id);
    for (int id = 500; id <= 504; ++id)
        ids.push_back(id);
    for (int id = 200; id <= 225; ++id)
        ids.push_back(id);
    for (int id = 1000; id <= 1049; ++id)
        ids.push_back(id);
    return ids;
}

} // namespace

TEST_F(CampaignContentTest, StoriesTheScreensOpenExistWithSoundBranchesAndPictures) {
    engine::Array* stories = CommonUtiles::createArrayFromFile("data/DialogText.plist");
    const Json::Value texts = readJson(savetest::stagedContent() + "/en/data/LocalString.json");
    const Json::Value heroes = readJson(savetest::stagedContent() + "/default/ui_config/HeroUIInfo.json");
    // Both sets must be loaded before the loop, because role images and hero pictures are looked
    // up in the sprite frame cache.
    QXAssetsManager::loadAssets(18);
    QXAssetsManager::loadAssets(27);
    std::set<int> present;
    for (engine::Ref* s : *stories) {
        auto* story = static_cast<engine::Dictionary*>(s);
        const int id = story->valueForKey("id")->intValue();
        SCOPED_TRACE(id);
        present.insert(id);
        auto* talks = dynamic_cast<engine::Array*>(story->objectForKey("talks"));
        ASSERT_NE(talks, nullptr);
        EXPECT_GT(talks->count(), 0);
        for (long t = 0; t < talks->count(); ++t) {
            auto* talk = static_cast<engine::Dictionary*>(talks->getObjectAtIndex(t));
            for (const char* key : {"select", "event"}) {
                auto* entries = dynamic_cast<engine::Array*>(talk->objectForKey(key));
                // Most of a talk's fields are optional; a missing key gives a null object, and the
                // cast passes it on as null.
                if (!entries) continue;
                // Adds up how many of the following talks the entries claim as their branches. An
                // entry with a disable_count other than 0 is left out of the sum.
                int block = 0;
                for (engine::Ref* e : *entries) {
                    auto* entry = static_cast<engine::Dictionary*>(e);
                    if (entry->valueForKey("disable_count")->intValue() == 0)
                        block += entry->valueForKey("count")->intValue();
                }
                // The branches lie directly behind the talk that offers them. At talk 4, two
                // entries with counts 2 and 3 claim talks 5 to 9, so the story needs at least 10
                // talks; with fewer, a branch would run past the end.
                EXPECT_LE(t + block, talks->count() - 1) << key << " at talk " << t << " needs more talks";
            }
            if (auto* events = dynamic_cast<engine::Array*>(talk->objectForKey("event"))) {
                auto* last = static_cast<engine::Dictionary*>(events->getLastObject());
                // An event without a need has no condition, so it serves as the fallback when
                // those before it do not qualify.
                EXPECT_EQ(last->objectForKey("need"), nullptr) << "the last event must always qualify";
            }
            // valueForKey gives an empty string for a missing key, so empty means that the talk
            // does not use the field. The same test guards the optional fields that follow.
            const std::string pro = talk->valueForKey("getpro")->getStdString();
            if (!pro.empty()) {
                EXPECT_NE(data->getProInfoByTag(std::atoi(pro.c_str())), nullptr) << pro;
            }
            const std::string grade = talk->valueForKey("getgrade")->getStdString();
            if (!grade.empty()) {
                const int g = std::atoi(grade.c_str());
                // The type and the item are drawn at random, so a run tests one possible draw for
                // the grade; -1 would mean that nothing was found.
                EXPECT_NE(Config::getRandomPro(g, Config::getRandomProType(g)), -1) << grade;
            }
            const std::string picture = talk->valueForKey("screenshot")->getStdString();
            if (!picture.empty()) {
                EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("image/story/" + picture))
                    << picture;
            }
            const std::string image = talk->valueForKey("roleimage")->getStdString();
            if (!image.empty()) {
                EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image), nullptr)
                    << image;
            }
            const std::string roletag = talk->valueForKey("roletag")->getStdString();
            // Both an empty tag and "-1" stand for a talk without a hero, so neither needs an
            // entry in the hero table.
            if (!roletag.empty() && roletag != "-1") {
                EXPECT_TRUE(heroes[roletag]["name"].isString()) << roletag;
                EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                              heroes[roletag]["image"].asString()),
                          nullptr)
                    << roletag;
            }
            const std::string name = talk->valueForKey("name")->getStdString();
            if (!name.empty()) {
                // The name is a text key and not the shown name itself, so it has to exist among
                // the texts; the English ones are used for this check.
                EXPECT_TRUE(texts[name].isString()) << name;
            }
        }
    }
    // The loop above tests the stories that exist; this one tests that none of the opened ids is
    // missing. Further stories in the table are allowed.
    for (int id : storiesOpened())
        EXPECT_TRUE(present.count(id)) << "story " << id;
    for (const char* lang : {"en", "zh"}) {
        const Json::Value local = readJson(savetest::stagedContent() + "/" + lang + "/data/LocalString.json");
        EXPECT_EQ(conversions(local["story_dialog_alert_reward_pro"].asString()), "s") << lang;
        // The order matters as well as the kind: the string comes first and the number second, so
        // a translation must not swap them.
        EXPECT_EQ(conversions(local["story_dialog_alert_reward_pro_lv"].asString()), "sd") << lang;
        EXPECT_TRUE(local["story_dialog_btn_next"].isString()) << lang;
        EXPECT_TRUE(local["story_dialog_alert_not_enough_honor"].isString()) << lang;
    }
}

TEST_F(CampaignContentTest, CityLayoutsChallengesHelpCardsAndLeaderboardLayouts) {
    // The tags a city button may carry. A new kind of button needs its tag added here.
    const std::set<int> known = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int city = 0; city < 3; ++city) {
        SCOPED_TRACE(city);
        const char* file = city == 0   ? "csb/qx_lsLayer_bg.csb"
                           : city == 1 ? "csb/qx_dmfLayer_bg.csb"
                                       : "csb/qx_xyLayer_bg.csb";
        engine::Node* root = CSBLoader::loadCSB(file);
        ASSERT_NE(root, nullptr);
        EXPECT_GE(root->getContentSize().width, 1600);
        EXPECT_NE(CSBLoader::loadTimeline(file), nullptr);
        std::set<int> tags;
        // The button numbers may have gaps: a layout without city_btn_3, for example, just skips
        // that number. What counts is the tag, which must be known and must not occur twice in one
        // city.
        for (int i = 0; i < 10; ++i)
            if (engine::Node* button = root->getChildByName(CommonUtiles::formatString("city_btn_%d", i))) {
                EXPECT_TRUE(known.count(button->getTag())) << button->getTag();
                EXPECT_TRUE(tags.insert(button->getTag()).second) << "one button per tag";
            }
        // Only the first city has a fixed set of buttons and three figures that have to be found
        // by name. In the other two, whatever buttons exist are checked for a known and unique
        // tag.
        if (city == 0) {
            for (int tag : {0, 2, 3, 4, 5, 6, 7, 10})
                EXPECT_TRUE(tags.count(tag)) << tag;
            for (const char* target : {"role_tj", "role_xk", "role_jigu"})
                EXPECT_NE(root->findChildByNameRecursive(target), nullptr) << target;
        }
    }
    const Json::Value names = readJson(savetest::stagedContent() + "/default/ui_config/city_map_config.json");
    const Json::Value rewards = readJson(savetest::stagedContent() + "/default/data/challenge_reward.json");
    const Json::Value en = readJson(savetest::stagedContent() + "/en/data/LocalString.json");
    const Json::Value zh = readJson(savetest::stagedContent() + "/zh/data/LocalString.json");
    for (int city = 0; city < 3; ++city) {
        auto* battles = dynamic_cast<engine::Array*>(data->getCityInfo(city)->objectForKey("battles"));
        ASSERT_NE(battles, nullptr);
        ASSERT_GT(battles->count(), 0);
        for (long t = 0; t < battles->count(); ++t) {
            auto* entry = static_cast<engine::Dictionary*>(battles->getObjectAtIndex(t));
            SCOPED_TRACE(entry->valueForKey("mapfile")->getStdString());
            // The name table and the reward table below are read with the same index, so an entry
            // whose tag differs from its place would get another battle's text and reward.
            EXPECT_EQ(entry->valueForKey("tag")->intValue(), t) << "pages and rewards count by index";
            EXPECT_NE(engine::TMXTiledMap::create(entry->valueForKey("mapfile")->getStdString()), nullptr);
            // The table gives a text key, from which a second key is made by adding "_info"; both
            // have to exist in both languages. A missing entry gives an empty name, which is not a
            // text either and fails the check.
            const std::string name = names[std::to_string(city)][std::to_string(t)]["name"].asString();
            for (const Json::Value* local : {&en, &zh}) {
                EXPECT_TRUE((*local)[name].isString()) << name;
                EXPECT_TRUE((*local)[name + "_info"].isString()) << name;
            }
            // A missing reward reads as null and turns into 0, so this check covers both an absent
            // entry and one without a value.
            EXPECT_GT(rewards[std::to_string(city)][std::to_string(t)]["mer"].asInt(), 0);
        }
    }
    // The front images of the cards are looked up in the sprite frame cache, so both sets are
    // loaded first.
    QXAssetsManager::loadAssets(21);
    QXAssetsManager::loadAssets(30);
    const Json::Value towers = readJson(savetest::stagedContent() + "/default/ui_config/TowerUIInfo.json");
    const Json::Value enemies =
        readJson(savetest::stagedContent() + "/default/ui_config/EnemyUIInfo.json")["enemys"];
    // Fixes the length before the loop; an empty list would otherwise let the enemy checks pass
    // without testing anything.
    ASSERT_EQ(enemies.size(), 17u);
    std::vector<Json::Value> cards;
    // Towers are stored under the keys "0" to "8" and enemies as a list. Put together they make 26
    // cards, which are then tested by the same rules.
    for (int i = 0; i < 9; ++i)
        cards.push_back(towers[std::to_string(i)]);
    for (const Json::Value& e : enemies)
        cards.push_back(e);
    for (const Json::Value& card : cards) {
        const std::string name = card["name"].asString();
        SCOPED_TRACE(name);
        EXPECT_NE(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(card["frontimage"].asString()),
            nullptr);
        for (const Json::Value* local : {&en, &zh}) {
            EXPECT_TRUE((*local)[name].isString());
            EXPECT_TRUE((*local)[name + "_intro"].isString());
        }
    }
    // The layout contains a custom cell, so its reader has to be handed to the loader by name.
    // Without it cell_myrank would not be built as an LbTableCell, and the cast below would give
    // null.
    engine::Node* board = CSBLoader::loadCSB("csb/qx_leaderboard_layer.csb",
                                             {{"LbTableCellReader", &LbTableCellReader::getInstance}});
    ASSERT_NE(board, nullptr);
    for (const char* name : {"btn_world", "btn_friend", "btn_login"})
        EXPECT_NE(dynamic_cast<engine::ui::Button*>(board->findChildByNameRecursive(name)), nullptr) << name;
    auto* mine = dynamic_cast<LbTableCell*>(board->findChildByNameRecursive("cell_myrank"));
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine->getRankText(), nullptr);
    EXPECT_NE(mine->getUserHead(), nullptr);
    EXPECT_NE(mine->getHeroHead(), nullptr);
    // Loading created the shared reader through getInstance; it is released here so that it does
    // not live on into other tests.
    LbTableCellReader::destroyInstance();
}

TEST_F(CampaignContentTest, EveryWalkerHasChatLinesAndAnAnimationEntry) {
    const Json::Value heroLines = readJson(savetest::stagedContent() + "/default/data/talks_hero.json");
    const Json::Value enemyLines = readJson(savetest::stagedContent() + "/default/data/talks_enemy.json");
    const Json::Value animations =
        readJson(savetest::stagedContent() + "/default/ui_config/HeroAnimationInfo.json");
    for (int hero = 0; hero < 26; ++hero) {
        // A missing hero reads as null with size 0, so one check covers both an absent entry and
        // an empty list of lines. Heroes run from 0 to 25, and a new one needs lines and an
        // animation entry.
        EXPECT_GT(heroLines[std::to_string(hero)].size(), 0u) << hero;
        EXPECT_TRUE(animations[std::to_string(hero)]["animation"].isObject()) << hero;
    }
    // Kinds 0 to 16 are as many as the enemy entries counted in the test of the help cards, so a
    // new enemy changes both numbers.
    for (int kind = 0; kind < 17; ++kind)
        EXPECT_GT(enemyLines[std::to_string(kind)].size(), 0u) << kind;
}
