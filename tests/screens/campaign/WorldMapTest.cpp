// The world map: the chapter walk (locks, gates, roads, the pending unlock), the clamp, the
// scrolling threshold, the unlock animation once per installation, the ways out and bad input.
#include <gtest/gtest.h>

#include "CampaignScreenSupport.h"
#include "base/Array.h"
#include "files/UserDefault.h"
#include "foundation/ui/CusTransitionFade.h"
#include "render/ProgressTimer.h"
#include "screens/campaign/BattlePopBox.h"
#include "screens/campaign/BattleSelectLayer.h"
#include "screens/campaign/ChapterWalk.h"
#include "screens/campaign/MapSelectLayer.h"
#include "screens/campaign/MenuLayer.h"
#include "screens/campaign/StoryDialog.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using campaigntest::CampaignScreenTest;

// One row of the table. `rows` and `locked` have one element for each of the four chapters, and
// `pending` is the index of the chapter whose unlock animation is due, or -1.
struct WalkCase {
    const char* name;
    std::vector<ChapterWalk::Row> rows;
    bool played1;
    std::vector<bool> locked;
    std::vector<bool> gates; // chapters 0 and 2 have a gate
    int openCities;
    int pending;
};

TEST(ChapterWalk, LocksGatesRoadsAndThePendingUnlock) {
    // Chapter 0 carries a 1 in its second field and is open from the start. The third field says
    // whether a chapter has a gate, which is why only 0 and 2 are checked for one.
    const std::vector<ChapterWalk::Entry> entries = {
        {0, 1, true}, {1, 0, false}, {2, 0, true}, {3, 0, false}};
    // Five wins in a chapter open the next one. A pending chapter is one that is open, is not yet
    // won itself and has not played its animation; the last such chapter is taken. In "won chapter
    // is no candidate" both 1 and 2 are open, but 1 already has five wins, so 2 is pending.
    const WalkCase cases[] = {
        {"fresh", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, false, {false, true, true, true}, {true, false}, 1, -1},
        {"first chapter won",
         {{0, 5}, {0, 0}, {0, 0}, {0, 0}},
         false,
         {false, false, true, true},
         {true, false},
         1,
         1},
        {"its animation played",
         {{0, 5}, {0, 0}, {0, 0}, {0, 0}},
         true,
         {false, false, true, true},
         {true, false},
         1,
         -1},
        {"only difficulty 0 counts",
         {{0, 4}, {0, 0}, {0, 0}, {0, 0}},
         false,
         {false, true, true, true},
         {true, false},
         1,
         -1},
        {"last candidate wins",
         {{0, 5}, {0, 0}, {0, 0}, {1, 0}},
         false,
         {false, false, true, false},
         {true, false},
         1,
         3},
        {"won chapter is no candidate",
         {{0, 5}, {0, 5}, {0, 0}, {0, 0}},
         false,
         {false, false, false, true},
         {true, false},
         1,
         2},
        // The next chapter's lock follows its predecessor's wins even when that one is locked.
        {"locked chapter's gate opens by its own wins",
         {{0, 0}, {0, 0}, {0, 5}, {0, 0}},
         false,
         {false, true, true, false},
         {true, true},
         2,
         3},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback answers whether a chapter's animation has been played. Only chapter 1 can
        // ever say yes here.
        const ChapterWalk walk =
            ChapterWalk::walk(entries, c.rows, [&](int i) { return c.played1 && i == 1; });
        ASSERT_EQ(walk.chapters.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(walk.chapters[i].locked, c.locked[i]) << i;
            // A road leads to a chapter from the one before it, so chapter 0 has none even though
            // it is open.
            EXPECT_EQ(walk.chapters[i].hasRoad, !c.locked[i] && i > 0) << i;
        }
        EXPECT_EQ(walk.chapters[0].gateOpen, c.gates[0]);
        EXPECT_EQ(walk.chapters[2].gateOpen, c.gates[1]);
        EXPECT_EQ(walk.openCityCount, c.openCities);
        EXPECT_EQ(walk.pending, c.pending);
    }
}

TEST(MapClamp, TheMapAlwaysCoversTheScreen) {
    struct Case {
        engine::Vec2 wish, anchor;
        engine::Size content;
        float scale;
        engine::Vec2 placed;
    };
    const engine::Size screen(960, 640);
    // A position may run from screen - (content - anchor) * scale to anchor * scale. For x at
    // scale 1 that is 960 - 1636 = -676 up to 1636. In y both limits are 320, so the map cannot
    // move vertically. For the small map the lower limit 960 - 300 = 660 exceeds the upper one of
    // 300, and the lower one is applied last.
    const Case cases[] = {
        {{1400, 0}, {1636, 320}, {3272, 640}, 1.0f, {1400, 320}},
        {{5000, 900}, {1636, 320}, {3272, 640}, 1.0f, {1636, 320}},
        {{-5000, -900}, {1636, 320}, {3272, 640}, 1.0f, {-676, 320}},
        {{-5000, 0}, {1636, 320}, {3272, 640}, 2.0f, {960 - 3272, 640 - 640}},
        // Smaller than the screen: its far edge wins.
        {{0, 0}, {300, 200}, {600, 400}, 1.0f, {660, 440}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 placed =
            MapSelectLayer::boundedPosition(c.wish, c.anchor, c.content, c.scale, c.scale, screen);
        EXPECT_FLOAT_EQ(placed.x, c.placed.x) << c.wish.x << "," << c.wish.y;
        EXPECT_FLOAT_EQ(placed.y, c.placed.y) << c.wish.x << "," << c.wish.y;
    }
}

// Plays the map through real taps and drags. Most tests end the tutorial first, since it puts a
// finger on the map and changes the music.
class WorldMapTest : public CampaignScreenTest {
  protected:
    MapSelectLayer* show() {
        auto* map = MapSelectLayer::create();
        // Creation may give null; the tests that expect a map check for it themselves.
        if (map) scene->addChild(map);
        return map;
    }
    // The first button of the tag among the map node's children at the z order (chapter
    // buttons 2, gates and titles 1), with a picture when `pictured`.
    static engine::ui::Button* buttonOf(MapSelectLayer* map, int tag, int z, bool pictured = true) {
        for (engine::Node* child : map->getMapNode()->getChildren()) {
            auto* b = dynamic_cast<engine::ui::Button*>(child);
            if (b && b->getTag() == tag && b->getLocalZOrder() == z && b->hasNormalTexture() == pictured)
                return b;
        }
        return nullptr;
    }
    // A button must be on the screen for a tap here to reach it, so the tests call
    // focusAtSelectMap before tapping a far one.
    static engine::Vec2 at(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    std::string bottomText(MapSelectLayer* map, const char* name) {
        auto* text = dynamic_cast<engine::ui::Text*>(map->getBottomBar()->findChildByNameRecursive(name));
        return text ? text->getString() : "<none>";
    }
};

TEST_F(WorldMapTest, LockedChaptersAndClosedGatesRefuseAndOpenOnesLeadOn) {
    TutorialManager::getInstance()->endTutorial(true);
    data->updateMapData(4, "dlv0", "5");
    MapSelectLayer* map = show();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getOpenCityCount(), 2) << "Liangshan from the start, Daming by its chapter's wins";
    EXPECT_EQ(bottomText(map, "text_city_count"), "2");
    EXPECT_EQ(bottomText(map, "text_hero_count"), "3");
    EXPECT_EQ(map->getSelectedButton(), buttonOf(map, 0, 2));

    engine::ui::Button* locked = buttonOf(map, 1, 2);
    ASSERT_NE(locked, nullptr);
    // Clears the sounds made while the map opened, so that the next check sees only the one from
    // the tap.
    audio->clear();
    tap(at(locked));
    EXPECT_EQ(effects(), std::vector<std::string>{"button-disable"});
    EXPECT_NE(ToastView::current(), nullptr);
    engine::ui::Button* gate = buttonOf(map, 2, 1);
    ASSERT_NE(gate, nullptr) << "a locked chapter still shows its gate";
    // The toast of the locked chapter would otherwise still be there and satisfy the check for the
    // gate.
    ToastView::clear();
    map->focusAtSelectMap(gate);
    tap(at(gate));
    EXPECT_NE(ToastView::current(), nullptr) << "a closed gate says it is locked";
    engine::ui::Button* daming = buttonOf(map, 1, 1);
    ASSERT_NE(daming, nullptr);
    map->focusAtSelectMap(buttonOf(map, 0, 2));
    tap(at(buttonOf(map, 0, 2)));
    EXPECT_NE(shownScreen<BattleSelectLayer>(), nullptr) << "an open chapter without five wins";
    // Opening a chapter also stores it as the selected map, here the first one.
    EXPECT_EQ(data->getSelectMapTag(), 0);
}

TEST_F(WorldMapTest, AnOpenGateLeadsOn) {
    TutorialManager::getInstance()->endTutorial(true);
    data->updateMapData(4, "dlv0", "5");
    MapSelectLayer* map = show();
    engine::ui::Button* daming = buttonOf(map, 1, 1);
    ASSERT_NE(daming, nullptr);
    map->focusAtSelectMap(daming);
    audio->clear();
    tap(at(daming));
    EXPECT_EQ(effects(), std::vector<std::string>{"button"});
    EXPECT_EQ(ToastView::current(), nullptr) << "no refusal";
    bool covered = false;
    // The fade is added to the scene, not to the map, so it is searched for there.
    for (engine::Node* child : scene->getChildren())
        covered = covered || dynamic_cast<CusTransitionFade*>(child);
    EXPECT_TRUE(covered) << "the fade to the city has begun";
}

TEST_F(WorldMapTest, TheClosedGateOfDamingPlaysItsStory) {
    TutorialManager::getInstance()->endTutorial(true);
    MapSelectLayer* map = show();
    engine::ui::Button* daming = buttonOf(map, 1, 1);
    map->focusAtSelectMap(daming);
    tap(at(daming));
    bool story = false;
    // This gate answers with a story dialog on the map instead of the toast that the other closed
    // gate shows, hence the check below that no toast appeared.
    for (engine::Node* child : map->getChildren())
        story = story || dynamic_cast<StoryDialog*>(child);
    EXPECT_TRUE(story);
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicMain);
    EXPECT_EQ(ToastView::current(), nullptr);
}

TEST_F(WorldMapTest, FiveWinsAtTheCurrentDifficultyOpenTheDifficultyBox) {
    TutorialManager::getInstance()->endTutorial(true);
    data->updateMapData(0, "dlv0", "5");
    MapSelectLayer* map = show();
    // Five wins in chapter 0 also make chapter 1 pending. These 200 frames let its unlock
    // animation, which is over within 180, run out before the tap.
    frames(200);
    tap(at(buttonOf(map, 0, 2)));
    BattlePopBox* box = nullptr;
    for (engine::Node* child : map->getChildren())
        box = box ? box : dynamic_cast<BattlePopBox*>(child);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(map->isPopUpOpen());
    // Calls the handler directly with the box's event instead of tapping a button inside the box.
    // The choice raises the current difficulty from the default to 1, closes the box and goes on
    // to the battle screen.
    map->battleBoxEventsCallBack(box, BattlePopBox::kNormal);
    EXPECT_EQ(data->getCurDLv(), 1);
    EXPECT_FALSE(map->isPopUpOpen());
    EXPECT_NE(shownScreen<BattleSelectLayer>(), nullptr);
}

TEST_F(WorldMapTest, ANewlyOpenedChapterPlaysItsUnlockAnimationOnce) {
    TutorialManager::getInstance()->endTutorial(true);
    data->updateMapData(0, "dlv0", "5");
    MapSelectLayer* map = show();
    // The five wins opened chapter 1, which has none of its own and no flag in UserDefault yet.
    ASSERT_EQ(map->getPendingIndex(), 1);
    ASSERT_NE(map->getPendingBar(), nullptr);
    auto* button = dynamic_cast<engine::ui::Button*>(map->getPendingButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, buttonOf(map, 1, 2));
    frames(1);
    EXPECT_FALSE(button->isEnabled()) << "not pressable before the animation enabled it";
    EXPECT_LT(map->getPendingBar()->getPercentage(), 100);
    // Three seconds cover the whole sequence: the road fills to 100 percent, and the button is
    // enabled and comes to rest at its normal scale.
    frames(60 * 3);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FLOAT_EQ(map->getPendingBar()->getPercentage(), 100);
    EXPECT_NEAR(button->getScale(), 1.0f, 0.01f);
    // The flag lies in UserDefault and not in the save data, so it is this flag that keeps a
    // second map from playing the animation.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("map_unlock_1", false));
    const std::vector<std::string> played = effects();
    EXPECT_NE(std::find(played.begin(), played.end(), "arms"), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), "flag-drop"), played.end());

    map->removeFromParent();
    // A new map walks the chapters again from the same save, so only the stored flag can make the
    // difference here.
    MapSelectLayer* again = show();
    EXPECT_EQ(again->getPendingBar(), nullptr) << "the animation does not repeat";
    EXPECT_TRUE(buttonOf(again, 1, 2)->isEnabled());
}

TEST_F(WorldMapTest, OnlyAHorizontalDragBeyondTenPixelsScrollsAndTheReleaseGlides) {
    TutorialManager::getInstance()->endTutorial(true);
    MapSelectLayer* map = show();
    frames(2);
    const float x0 = map->getMapNode()->getPositionX();
    // Moves 8 pixels sideways and 300 down. The sideways part stays under the threshold of ten, so
    // the map must not move at all.
    drag(engine::Vec2(700, 500), engine::Vec2(708, 200));
    frames(5);
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionX(), x0) << "a vertical drag never scrolls";
    drag(engine::Vec2(700, 500), engine::Vec2(500, 500), 8);
    const float afterDrag = map->getMapNode()->getPositionX();
    EXPECT_LT(afterDrag, x0);
    // The offset is static and counted from the map's starting position, so it can be read without
    // a map object.
    EXPECT_FLOAT_EQ(MapSelectLayer::getOffset(), afterDrag - map->getInitialMapX());
    frames(10);
    // No finger is down during these ten frames, so any further movement comes from the glide.
    EXPECT_LT(map->getMapNode()->getPositionX(), afterDrag) << "the glide goes on after the release";
}

TEST_F(WorldMapTest, TheTutorialFingerPointsAtTheFirstChapterAndOpensIt) {
    // This test leaves the tutorial running, so the finger is expected at z order 10000 and the
    // main music plays instead of the world map's.
    MapSelectLayer* map = show();
    engine::ui::Widget* finger = nullptr;
    for (engine::Node* child : map->getChildren())
        if (child->getLocalZOrder() == 10000) finger = dynamic_cast<engine::ui::Widget*>(child);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicMain);
    tap(finger->getParent()->convertToWorldSpace(finger->getPosition()));
    EXPECT_EQ(finger->getParent(), nullptr);
    EXPECT_NE(shownScreen<BattleSelectLayer>(), nullptr);
}

TEST_F(WorldMapTest, BackGoesToTheMainMenu) {
    TutorialManager::getInstance()->endTutorial(true);
    MapSelectLayer* map = show();
    EXPECT_EQ(QXAudioManager::getInstance()->playingBackgroundMusic(), QXAudioManager::kMusicWorldMap);
    // Calls the exit handler directly with a null sender, so it has to work without knowing which
    // button was pressed.
    map->exit(nullptr, 32);
    EXPECT_NE(shownScreen<MenuLayer>(), nullptr);
}

TEST_F(WorldMapTest, AnUnreadableConfigurationGivesTheMapWithoutChapters) {
    // Written before the map is created, because the chapters are read while it is being built.
    // Creation must still succeed and leave the map without buttons or cities.
    writeOverlayText("ui_config/mapConfig.plist", "not a property list");
    MapSelectLayer* map = show();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(buttonOf(map, 0, 2), nullptr);
    EXPECT_EQ(map->getOpenCityCount(), 0);
    // Runs a second of updates with no chapter selected, so that a step relying on one would show
    // up here.
    frames(60);
    EXPECT_EQ(bottomText(map, "text_city_count"), "0");
}

} // namespace
