// The game driven through the desktop host without drawing, by touches through the real
// dispatcher on a manual clock: from the launch splash over the main menu and the world map
// into the battle selection, where a flag and the start leave the battle's selection behind;
// and the first run's road through the storyboard and the city's interface tutorial.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "desktop/DesktopHost.h"
#include "foundation/GameData.h"
#include "foundation/TutorialManager.h"
#include "screens/campaign/BattleInfoNode.h"
#include "screens/campaign/BattleSelectLayer.h"
#include "screens/campaign/LaunchLayer.h"
#include "screens/campaign/MapSelectLayer.h"
#include "screens/campaign/MenuLayer.h"
#include "screens/campaign/MenuList.h"
#include "screens/campaign/NestLayer.h"
#include "screens/campaign/StartAnimationLayer.h"
#include "screens/campaign/StoryDialog.h"
#include "ui/ControlButton.h"
#include "ui/Menu.h"
#include "ui/UIButton.h"
#include "ui/UIWidget.h"

namespace {

using apptest::AppTest;

class EndToEndTest : public AppTest {
  protected:
    DesktopOptions options() const {
        DesktopOptions o;
        o.contentDir = savetest::stagedContent();
        o.writableDir = tmp.dir();
        o.headless = true;
        o.frames = 1;
        return o;
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
};

TEST_F(EndToEndTest, FromTheSplashToTheStartOfTheFirstBattle) {
    DesktopHost host(options());
    ASSERT_EQ(host.start(), 0);
    EXPECT_EQ(host.renderMode(), engine::RenderMode::None);

    // The splash shows for exactly 120 frames of 1/60 s.
    host.step(1);
    ASSERT_NE(screen<LaunchLayer>(), nullptr);
    host.step(119);
    EXPECT_NE(screen<LaunchLayer>(), nullptr) << "still the splash after 119 further frames";
    host.step(1);
    MenuLayer* menu = screen<MenuLayer>();
    ASSERT_NE(menu, nullptr) << "the menu replaces the splash on the 120th";

    GameData* data = GameData::shareData();
    data->setSelectMap(1);
    data->setCurLv(3);
    data->setGameMode(1);
    TutorialManager::getInstance()->endTutorial(true);

    MenuList* list = menu->getMenuList();
    for (int i = 0; i < 120 && !list->getItemMenu()->isEnabled(); ++i)
        host.step(1);
    ASSERT_TRUE(list->getItemMenu()->isEnabled()) << "the hanging menu has unfolded";
    engine::Node* start = list->getItemMenu()->getChildByTag(0);
    ASSERT_NE(start, nullptr);
    tap(worldOf(start));

    MapSelectLayer* map = frameUntil<MapSelectLayer>();
    ASSERT_NE(map, nullptr) << "start leads to the world map once the tutorial is over";
    engine::ui::Button* chapter0 = nullptr;
    // The first chapter's button: the first button of tag 0 among the chapter buttons (z 2).
    for (engine::Node* child : map->getMapNode()->getChildren())
        if (!chapter0 && child->getTag() == 0 && child->getLocalZOrder() == 2)
            chapter0 = dynamic_cast<engine::ui::Button*>(child);
    ASSERT_NE(chapter0, nullptr);
    tap(worldOf(chapter0));

    BattleSelectLayer* selection = frameUntil<BattleSelectLayer>();
    ASSERT_NE(selection, nullptr) << "a chapter without five wins opens the battle selection directly";
    engine::extension::ControlButton* fight = selection->getFightFlag();
    ASSERT_NE(fight, nullptr);
    for (int i = 0; i < 60 && !(fight->isVisible() && fight->getScale() > 0.95f); ++i)
        host.step(1);
    EXPECT_EQ(fight->getTag(), 0);
    tap(centreOf(fight));
    host.step(30);
    BattleInfoNode* panel = selection->getInfoNode();
    ASSERT_NE(panel, nullptr) << "the flag slides in the battle's info panel";
    EXPECT_EQ(data->getCurLv(), 0);
    engine::Node* startButton = panel->getLayout()->findChildByNameRecursive("btn_start");
    ASSERT_NE(startButton, nullptr);
    tap(centreOf(startButton));
    host.step(20);

    EXPECT_EQ(data->getGameMode(), 0) << "the start stores the campaign mode";
    EXPECT_EQ(data->getCurLv(), 0);
    const auto selected = saveRows("select tag, curdlv from mapData where isselect=1");
    const std::vector<std::vector<std::string>> expected = {{"0", "0"}};
    EXPECT_EQ(selected, expected);
}

} // namespace

namespace {

// The first node of type T in the tree under `node` (depth first), or null.
template <class T> T* findIn(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findIn<T>(child)) return found;
    return nullptr;
}

// The tutorial finger on the screen, or null.
engine::Node* fingerIn(engine::Node* node) {
    if (!node) return nullptr;
    if (dynamic_cast<engine::ui::Widget*>(node) && node->getChildByName("render")) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = fingerIn(child)) return found;
    return nullptr;
}

class FirstRunTest : public EndToEndTest {
  protected:
    engine::Scene* running() { return director()->getRunningScene(); }
    // Taps through the story on the screen; its id, or -1 when none came within `wait` frames.
    int playStory(int wait = 120) {
        StoryDialog* story = nullptr;
        for (int i = 0; i < wait && !(story = findIn<StoryDialog>(running())); ++i)
            frames(1);
        if (!story) return -1;
        const int id = story->getStoryId();
        for (int i = 0; i < 200 && findIn<StoryDialog>(running()) == story; ++i) {
            tap({480, 600});
            frames(3);
        }
        return id;
    }
    // Waits for the tutorial finger and taps it.
    bool tapFinger() {
        engine::Node* finger = nullptr;
        for (int i = 0; i < 120 && !(finger = fingerIn(running())); ++i)
            frames(1);
        if (!finger) return false;
        tap(worldOf(finger));
        frames(1);
        return true;
    }
};

} // namespace

TEST_F(FirstRunTest, TheFirstRunRoadFromTheMenuThroughTheCityToTheFirstBattle) {
    DesktopHost host(options());
    ASSERT_EQ(host.start(), 0);
    host.step(121);
    MenuLayer* menu = screen<MenuLayer>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(TutorialManager::getInstance()->isTutorialEnable());
    MenuList* list = menu->getMenuList();
    for (int i = 0; i < 120 && !list->getItemMenu()->isEnabled(); ++i)
        host.step(1);
    tap(worldOf(list->getItemMenu()->getChildByTag(0)));

    // The storyboard's pages by taps, story 550 on its fifth page, then the city of Liangshan.
    StartAnimationLayer* board = frameUntil<StartAnimationLayer>();
    ASSERT_NE(board, nullptr) << "the start leads to the storyboard while the tutorial runs";
    int storyboardStory = -1;
    for (int i = 0; i < 600 && !screen<NestLayer>(); ++i) {
        if (findIn<StoryDialog>(running())) {
            storyboardStory = playStory();
            continue;
        }
        if (StartAnimationLayer* page = screen<StartAnimationLayer>(); page && !page->isBusy())
            tap({480, 320});
        frames(5);
    }
    EXPECT_EQ(storyboardStory, 550);
    NestLayer* city = frameUntil<NestLayer>();
    ASSERT_NE(city, nullptr) << "the storyboard's last page leads to the city";
    EXPECT_EQ(city->getCity(), 0);

    // The interface tutorial of the city: story 0, the house finger, stories 401 and 505, the
    // back finger.
    EXPECT_EQ(playStory(), 0);
    ASSERT_TRUE(tapFinger()) << "a finger on the house button";
    EXPECT_EQ(playStory(), 401);
    EXPECT_EQ(playStory(), 505);
    ASSERT_TRUE(tapFinger()) << "a finger on the back button";
    MapSelectLayer* map = frameUntil<MapSelectLayer>();
    ASSERT_NE(map, nullptr) << "the back finger leads to the world map";

    // The world map's finger points at the first chapter; the battle selection's fingers at the
    // first flag and at the start.
    ASSERT_TRUE(tapFinger()) << "a finger on the first chapter";
    BattleSelectLayer* selection = frameUntil<BattleSelectLayer>();
    ASSERT_NE(selection, nullptr);
    host.step(60);
    ASSERT_TRUE(tapFinger()) << "a finger on the first flag";
    host.step(30);
    ASSERT_NE(selection->getInfoNode(), nullptr);
    ASSERT_TRUE(tapFinger()) << "a finger on the start";
    host.step(20);

    const auto plays =
        saveRows("select tag, play_count from story_dialog where tag in (0, 401, 505, 550) order by tag");
    const std::vector<std::vector<std::string>> played = {
        {"0", "1"}, {"401", "1"}, {"505", "1"}, {"550", "1"}};
    EXPECT_EQ(plays, played);
    const auto tutorial = saveRows("select value from game_data where key='interface_tutorial'");
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial[0][0], "1");
    EXPECT_EQ(GameData::shareData()->getGameMode(), 0);
}
