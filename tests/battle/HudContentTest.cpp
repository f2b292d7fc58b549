// The content the battle HUD, the tutorial and the menus read: the tutorial's lines and their
// speakers, the layouts with the children the code binds, the build menu's table, the frames
// of the HUD, heads, skill buttons and meteors, and the prices the tutorial's upgrades rely on.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/hud/HeroUIInfo.h"
#include "battle/hud/SpriteWithText.h"
#include "battle/menus/TowerShowItem.h"
#include "battle/menus/TowerShowItemReader.h"
#include "battle/menus/TowerShowLayer.h"
#include "foundation/TowerModel.h"
#include "foundation/ui/CSBLoader.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using battletest::BattleHarness;

// Checks the content against the names the code looks up. Frames are found only in the sprite
// frame cache, so each test first loads the sheets it asks about.
class HudContentTest : public ::testing::Test {
  protected:
    // A frame whose sheet has not been loaded looks the same as one that does not exist, so a
    // failure can also mean that a load call is absent.
    bool hasFrame(const std::string& name) const {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }
    BattleHarness h;
};

TEST_F(HudContentTest, EachTutorialBattleHasItsLinesAndEverySpeakerAPortraitAndAName) {
    // Has to come before the loop, which looks up the speakers' portraits in the cache.
    QXAssetsManager::loadAssets(27);
    // Number of lines for battles 0 to 4. A line added to or removed from the content needs a
    // matching change here, in both language folders.
    const int counts[] = {12, 7, 5, 7, 4};
    for (const char* root : {"default", "zh"}) {
        Json::Value doc;
        // The path is put together by hand, so both folders are read whatever language is in use.
        const std::string path =
            std::string(QX_STAGED_CONTENT_DIR) + "/" + root + "/" + GameTutorialLayer::kLinesFile;
        ASSERT_TRUE(Config::parse(engine::FileUtils::getInstance()->getStringFromFile(path), doc)) << path;
        for (int b = 0; b < 5; ++b) {
            // Battles are keyed by their number as text, "0" to "4".
            const Json::Value& lines = doc[std::to_string(b)];
            ASSERT_EQ(lines.size(), static_cast<unsigned>(counts[b])) << root << " battle " << b;
            for (const Json::Value& line : lines) {
                EXPECT_TRUE(line["text"].isString() && !line["text"].asString().empty());
                const int speaker = line["roletag"].asInt();
                EXPECT_TRUE(hasFrame(HeroUIInfo::value(speaker, "image"))) << speaker;
                const std::string name = HeroUIInfo::value(speaker, "name");
                // The looked-up text must differ from its key, so a lookup that merely hands the
                // key back counts as a speaker without a name.
                EXPECT_NE(Config::localString(name), name) << speaker;
            }
        }
    }
}

TEST_F(HudContentTest, HeadsSkillButtonsHudFramesAndMeteorsAreInTheirSheets) {
    // These groups supply the heads, skill buttons and HUD frames checked below.
    for (int group : {17, 20, 28, 29})
        QXAssetsManager::loadAssets(group);
    // Heads run to 26 inclusive and skill images only to 25. Number 26 is the one whose name the
    // tutorial shows for its narrator.
    for (int hero = 0; hero <= 26; ++hero)
        EXPECT_TRUE(hasFrame(HeroUIInfo::value(hero, "head"))) << hero;
    for (int hero = 0; hero <= 25; ++hero)
        EXPECT_TRUE(hasFrame(HeroUIInfo::value(hero, "skillimage"))) << hero;
    // These strings are lookup keys and must match the sheets letter for letter, including
    // spellings such as hud_upgrade_Btn.png and tutorial_dialog_arror.png. Correcting one here
    // alone would make its lookup fail.
    for (const char* frame : {"hud_btn_back.png",
                              "hud_btn_pause.png",
                              "hud_btn_go_on.png",
                              "hud_btn_progress.png",
                              "hud_btn_progressx1.png",
                              "hud_btn_progressx2.png",
                              "hud_btn_control.png",
                              "hud_army_btn.png",
                              "hud_army_mask.png",
                              "hud_coin.png",
                              "hud_wave.png",
                              "hud_hp.png",
                              "hud_honor.png",
                              "hud_bg.png",
                              "hud_enemy_hide_flag.png",
                              "hud_enemy_fly_flag.png",
                              "hud_hero_house.png",
                              "hud_sell_btn.png",
                              "hud_upgrade_Btn.png",
                              "towerplace0.png",
                              "towerplace5.png",
                              "towerItem.png",
                              "skillMask.png",
                              "headRound0.png",
                              "headRound11.png",
                              "headBg.png",
                              "godSkillButton.png",
                              "godSkillButton_s.png",
                              "godTimeShow.png",
                              "godTimeSet.png",
                              "godComing.png",
                              "godArmsFace.png",
                              "godArmsFace_s.png",
                              "tutorial_dialog_bg.png",
                              "tutorial_dialog_arror.png",
                              "hud_tower_jin.png",
                              "hud_tower_tu.png",
                              "extern_state_qizhi.png",
                              "fire.png",
                              "finger0.png"})
        EXPECT_TRUE(hasFrame(frame)) << frame;
    // The meteor frames come from an animation sheet of their own, which is loaded by file name
    // and not by group.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/liuxing-animation.plist");
    // The two sequences differ in length: liuxing0 has frames 0 to 7 and liuxing1 has 0 to 4.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(hasFrame("liuxing0_" + std::to_string(i) + ".png")) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(hasFrame("liuxing1_" + std::to_string(i) + ".png")) << i;
    // The counter plate is a plate, not a bar across the screen.
    EXPECT_LE(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("hud_bg.png")->getOriginalSize().width,
        200);
}

TEST_F(HudContentTest, LayoutsHaveTheNodesTheCodeBindsAndTheBuildMenuTableItsTowers) {
    SpriteWithText* counter = SpriteWithText::csbCreate();
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(counter->getText(), nullptr);
    EXPECT_NE(counter->getFlag(), nullptr);
    // The reader is passed by name together with its factory function, so that the loader can
    // build the layout's custom nodes. The casts to TowerShowItem further down depend on it.
    engine::Node* layout = CSBLoader::loadCSBWithReader(TowerShowLayer::kLayout, "TowerShowItemReader",
                                                        &TowerShowItemReader::getInstance, nullptr);
    ASSERT_NE(layout, nullptr);
    for (const char* title : {"title_bg_0", "title_bg_1"}) {
        engine::Node* plate = layout->findChildByNameRecursive(title);
        ASSERT_NE(plate, nullptr) << title;
        // The label must be a direct child called "text" and a Text widget; a node of another
        // class fails the cast just like an absent one.
        EXPECT_NE(dynamic_cast<engine::ui::Text*>(plate->getChildByName("text")), nullptr) << title;
    }
    // Eight towers, tower_0 to tower_7, and the hero house make nine entries in the build menu.
    std::vector<std::string> names;
    for (int k = 0; k < 8; ++k)
        names.push_back("tower_" + std::to_string(k));
    names.push_back("tower_herohouse");
    for (const std::string& name : names) {
        // The search goes through all levels of the layout, and the cast then makes sure that the
        // node found is a real item and not a plain node of that name.
        auto* item = dynamic_cast<TowerShowItem*>(layout->findChildByNameRecursive(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_NE(item->getIcon(), nullptr);
        EXPECT_NE(item->getLock(), nullptr);
        EXPECT_NE(item->getFlyMark(), nullptr);
        EXPECT_NE(item->getButton(), nullptr);
        EXPECT_NE(item->getLabel(), nullptr);
        EXPECT_NE(item->findChildByNameRecursive("sprite_box"), nullptr);
    }
    // An item must also be creatable on its own, outside the menu's layout.
    EXPECT_NE(TowerShowItem::csCreate(), nullptr);

    for (int kind = 0; kind < 8; ++kind) {
        // The sheet of this tower has to be loaded before its framename is looked up in the cache.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "animation/tower/t" + std::to_string(kind) + "-animation.plist");
        // Kept in a variable because both lookups below take a pointer into it.
        const std::string key = std::to_string(kind);
        // The value may be absent or of another class. The cast turns both cases into null, and
        // the assertion after the two lookups stops the test before either pointer is used.
        auto* frame = dynamic_cast<engine::String*>(
            Config::valueForKey(TowerShowItem::kPlist, "tower", key.c_str(), "framename", nullptr));
        auto* anchor = dynamic_cast<engine::String*>(
            Config::valueForKey(TowerShowItem::kPlist, "tower", key.c_str(), "anchorpoint", nullptr));
        ASSERT_TRUE(frame && anchor) << kind;
        EXPECT_TRUE(hasFrame(frame->getCString())) << frame->getCString();
        const engine::Vec2 a = engine::PointFromString(anchor->getCString());
        // The limits are strict, so an anchor on an edge or corner fails. That also rejects a text
        // that is read as (0, 0).
        EXPECT_TRUE(a.x > 0 && a.x < 1 && a.y > 0 && a.y < 1) << kind;
    }
}

TEST_F(HudContentTest, TheTutorialsTwoArrowUpgradesFitItsTwoHundredAndEightyGold) {
    // Model 0 is the arrow tower, read with its prices from the content.
    const TowerModel arrow(0);
    // A price of zero would pass every upper limit below, so it is ruled out first.
    ASSERT_GT(arrow.cost, 0);
    EXPECT_LE(arrow.cost, 80);
    // The two upgrades are added together: 120 and 160 would just fit, 121 and 160 would not. The
    // price of the tower itself is held to 80 separately and is no part of this sum.
    EXPECT_LE(arrow.upgradeValue(0) + arrow.upgradeValue(1), 280.0f);
}

} // namespace
