// The content the battle flow screens read: the victory boxes' reward table, the barrier table
// and its pictures, the layouts with the children the screens look up, the frames and pictures
// they draw and their localised texts.
#include <cmath>
#include <filesystem>

#include "BattleFlowTest.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "battle/screens/RewardBox.h"
#include "battle/screens/RewardBoxReader.h"
#include "files/Plist.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/CSBLoader.h"
#include "render/SpriteFrameCache.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using flowtest::BattleFlowTest;

// Gives the disk path of a file in the default pack, so that the checks below look at the staged
// folder itself and not through the engine's file search. "image/ml_bg.jpg" becomes the content
// folder followed by "/default/image/ml_bg.jpg".
std::string staged(const std::string& rel) {
    return std::string(QX_STAGED_CONTENT_DIR) + "/default/" + rel;
}

// Derived only to give these tests a suite name of their own. None of them starts a battle; they
// need the fixture for the engine set-up around the content.
class BattleFlowContentTest : public BattleFlowTest {};

// Walks 11 maps with 3 boxes each, 33 weight tables in all, and checks that each one is a complete
// probability distribution over keys of a known form.
TEST_F(BattleFlowContentTest, TheRewardTableHasEveryMapAndBoxWithWeightsOfOne) {
    const Json::Value& doc = Config::jsonForKey("data/victory_chest_reward.json", nullptr);
    for (const char* key : {"base_mer", "map_ratio", "difficult_ratio", "floating"})
        EXPECT_TRUE(doc[key].isNumeric()) << key;
    for (int map = 0; map <= 10; ++map)
        for (int box = 0; box < 3; ++box) {
            // Looking up a missing key in a const Json value gives a null value, so a missing map
            // or box ends at the isObject assertion below and not in a crash.
            const Json::Value& w = doc["probability"][std::to_string(map)]["preset_" + std::to_string(box)];
            SCOPED_TRACE(testing::Message() << "map " << map << " box " << box);
            ASSERT_TRUE(w.isObject());
            double sum = 0;
            for (const std::string& key : w.getMemberNames()) {
                ASSERT_TRUE(w[key].isNumeric()) << key;
                sum += w[key].asDouble();
                // A key must either contain "mer" or end in an underscore and one digit from 0 to
                // 4. A key ending in "_3" passes; one ending in "_5" or "_12" fails, the latter
                // because the character before its last is not an underscore.
                const bool honour = key.find("mer") != std::string::npos;
                const bool item =
                    key.size() >= 2 && key[key.size() - 2] == '_' && key.back() >= '0' && key.back() <= '4';
                EXPECT_TRUE(honour || item) << key;
            }
            // Decimal weights such as 0.1 and 0.2 have no exact binary form, so their sum is
            // compared with a small tolerance.
            EXPECT_NEAR(sum, 1.0, 1e-9);
        }
}

// The table size and the loop work together: 67 entries, with each key from "0" to "66" found,
// leave no room for a stray key.
TEST_F(BattleFlowContentTest, EveryBarrierKindHasItsPlaceHoldAndItsPicture) {
    engine::ValueMap table = engine::FileUtils::getInstance()->getValueMapFromFile("data/barrierInfo.plist");
    EXPECT_EQ(table.size(), 67u);
    for (int kind = 0; kind <= 66; ++kind) {
        SCOPED_TRACE(kind);
        auto it = table.find(std::to_string(kind));
        ASSERT_NE(it, table.end());
        const engine::ValueMap& entry = it->second.asValueMap();
        auto hold = entry.find("place_hold");
        ASSERT_NE(hold, entry.end());
        // The value is stored as text. std::stoi throws when the text does not start with a
        // number, which also fails the test.
        const int p = std::stoi(hold->second.asString());
        EXPECT_GE(p, 1);
        EXPECT_LE(p, 5);
        // Each kind needs its picture in both folders. These are expectations, not assertions, so
        // one run lists all the missing pictures.
        for (const char* picture : {"image/barrier/barrier", "barrier/barrier"})
            EXPECT_TRUE(std::filesystem::exists(staged(std::string(picture) + std::to_string(kind) + ".png"))) << picture;
    }
    // The tutorial's barrier is the lightest.
    EXPECT_EQ(table.at("6").asValueMap().at("place_hold").asString(), "1");
}

TEST_F(BattleFlowContentTest, LayoutsHoldTheChildrenTheScreensLookUp) {
    QXAssetsManager::loadAssets(17);
    QXAssetsManager::loadAssets(18);
    // The RefPtr keeps the loaded tree alive to the end of the test; the buttons looked up below
    // are plain pointers into it.
    engine::RefPtr<engine::Node> pause(CSBLoader::loadCSBWithReader("csb/qx_pausebox_bg.csb", nullptr));
    ASSERT_NE(pause.get(), nullptr);
    EXPECT_EQ(pause->getContentSize(), engine::Size(640, 420));
    const struct {
        const char* name;
        int tag;
    } pauseButtons[] = {
        {"btn_close", -1}, {"btn_help", -1}, {"btn_resume", 0}, {"btn_restart", 1}, {"btn_back_home", 2}};
    for (const auto& b : pauseButtons) {
        // The cast gives null both for a missing name and for a node of another type, so this one
        // check covers both. It must be an assertion because the tag is read through the pointer
        // next.
        auto* button = dynamic_cast<engine::ui::Button*>(pause->findChildByNameRecursive(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->getTag(), b.tag) << b.name;
    }
    engine::RefPtr<engine::Node> fail(CSBLoader::loadCSBWithReader("csb/qx_gamefail_bg.csb", nullptr));
    ASSERT_NE(fail.get(), nullptr);
    EXPECT_EQ(fail->getContentSize(), engine::Size(912, 380));

    engine::RefPtr<engine::Node> score(CSBLoader::loadCSBWithReader("csb/qx_victory_layer.csb", nullptr));
    ASSERT_NE(score.get(), nullptr);
    for (const char* text : {"text_hero_damage", "text_total_damage", "text_get_mer"})
        EXPECT_NE(dynamic_cast<engine::ui::Text*>(score->findChildByNameRecursive(text)), nullptr) << text;
    EXPECT_NE(dynamic_cast<engine::Sprite*>(score->findChildByNameRecursive("sprite_score")), nullptr);
    EXPECT_NE(score->findChildByNameRecursive("spt_title"), nullptr);

    // The reader is passed under the class name the layout refers to, so that the three reward
    // nodes are built as RewardBox. Without it the casts below would have no RewardBox to find.
    engine::RefPtr<engine::Node> rewards(CSBLoader::loadCSBWithReader(
        "csb/qx_victory_reward_layer.csb", "RewardBoxReader", &RewardBoxReader::getInstance, nullptr));
    ASSERT_NE(rewards.get(), nullptr);
    for (const char* button : {"btn_free", "btn_resume"})
        EXPECT_NE(dynamic_cast<engine::ui::Button*>(rewards->findChildByNameRecursive(button)), nullptr)
            << button;
    std::vector<engine::RefPtr<engine::Node>> boxes;
    for (int i = 0; i < 3; ++i) {
        auto* box = dynamic_cast<RewardBox*>(rewards->findChildByNameRecursive("reward" + std::to_string(i)));
        ASSERT_NE(box, nullptr) << i;
        boxes.emplace_back(box);
    }
    // A box made on its own joins the three from the layout, so all four go through the same child
    // checks. It may be null, hence the assertion at the top of the loop.
    boxes.emplace_back(RewardBox::csCreate());
    for (const auto& box : boxes) {
        ASSERT_NE(box.get(), nullptr);
        EXPECT_NE(dynamic_cast<engine::ui::Button*>(box->findChildByNameRecursive("btn")), nullptr);
        engine::Node* plate = box->findChildByNameRecursive("spt_flag_lock");
        ASSERT_NE(plate, nullptr);
        // Looked up with getChildByName, so the lock must sit directly under the plate; elsewhere
        // in the box it would not count.
        EXPECT_NE(plate->getChildByName("spt_lock"), nullptr);
        EXPECT_NE(dynamic_cast<engine::Sprite*>(box->findChildByNameRecursive("spt_flag")), nullptr);
    }
}

TEST_F(BattleFlowContentTest, FramesPicturesAndTextsAreThere) {
    QXAssetsManager::loadAssets(17);
    QXAssetsManager::loadAssets(18);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // This sheet is added by hand on top of the two asset groups. The lookup below goes by frame
    // name alone and does not tell which sheet a frame came from.
    frames->addSpriteFramesWithFile("image/pickup_pro.plist");
    std::vector<std::string> names = {"pause_sliderPower",
                                      "pause_music",
                                      "pause_voice",
                                      "pause_sliderBg",
                                      "pb_score_c",
                                      "pb_score_b",
                                      "pb_score_a",
                                      "pb_score_s",
                                      "pb_weixin",
                                      "pb_btn_0",
                                      "pb_btn_0_s",
                                      "pb_logo",
                                      "fire",
                                      "viewBg",
                                      "gv_hero_bg",
                                      "gv_hero_mask",
                                      "gv_hero_star",
                                      "gv_bg",
                                      "gv_proBg",
                                      "gv_box_lock",
                                      "gv_lock",
                                      "pickup_fastMoveBg",
                                      "pickup_fastMove",
                                      "pickup_fastAttackBg",
                                      "pickup_fastAttack",
                                      "pickup_hornor",
                                      "pickup_gold"};
    for (int i = 0; i <= 8; ++i)
        names.push_back("gv_reward_box_" + std::to_string(i));
    for (int i = 0; i <= 5; ++i)
        names.push_back("gift" + std::to_string(i));
    // The names are listed without their extension, which is added here. They are lookup keys and
    // must keep their spelling, "pickup_hornor" included.
    for (const std::string& name : names)
        EXPECT_NE(frames->getSpriteFrameByName(name + ".png"), nullptr) << name;
    for (const char* file : {"image/ml_bg.jpg", "image/blessingStone.png", "gv_shareBtn.png",
                             "image/pause_box_bg.png", "image/gamefail_bg.png", "image/victory_bg.png",
                             "image/victory_title.png", "particle/hero-upgrade-title.plist"})
        EXPECT_TRUE(std::filesystem::exists(staged(file))) << file;
    // The language packs lie beside "default", not inside it, so the path is built from the
    // content folder directly and staged() cannot be used.
    for (const char* language : {"en", "zh"}) {
        Json::Value texts;
        ASSERT_TRUE(
            Config::parse(engine::FileUtils::getInstance()->getStringFromFile(
                              std::string(QX_STAGED_CONTENT_DIR) + "/" + language + "/data/LocalString.json"),
                          texts));
        // A missing key reads as a null value, which is not a string, so this catches absent texts
        // as well as ones of the wrong type.
        for (const char* key : {"game loading", "pause_box_btn_title_continue", "pause_box_btn_title_restart",
                                "pause_box_btn_title_quit", "game_over_main", "game_over_retry",
                                "game_over_next", "game_over_share", "honor", "rate_title", "rate_info",
                                "rate_confirm", "rate_cancel", "game_over_free_chest", "no_video_alert"})
            EXPECT_TRUE(texts[key].isString()) << language << " " << key;
        // This text is a format string and has to keep its "%d" in each language, or the number
        // would have no place to go.
        EXPECT_NE(texts["get_honor_alert"].asString().find("%d"), std::string::npos) << language;
    }
}

} // namespace
