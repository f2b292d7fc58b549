// The game driven through the desktop host without drawing, by touches through the real
// dispatcher on a manual clock: from the launch splash over the main menu and the world map
// into the battle selection, where a flag and the start lead through the loading screen into
// the battle, left again through the HUD's pause box for the city; and the first run's road
// through the storyboard and the city's interface tutorial into the first battle, played by
// its tutorial to the victory and its reward boxes, and back to the battle selection.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AppTestSupport.h"
#include "battle/GameLayer.h"
#include "battle/hud/GameHudLayer.h"
#include "battle/hud/GameTutorialLayer.h"
#include "battle/hud/SpriteWithText.h"
#include "battle/screens/FailLayer.h"
#include "battle/screens/PauseBox.h"
#include "battle/screens/VictoryLayer.h"
#include "desktop/DesktopHost.h"
#include "foundation/Config.h"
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
#include "screens/heroes/ProInfoView.h"
#include "ui/ControlButton.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/UIWidget.h"

namespace {

using apptest::AppTest;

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
    engine::Scene* running() { return director()->getRunningScene(); }
    // The battle the loading screen leads into, with its HUD and (the first chapter at the
    // first difficulty) its tutorial overlay; the test fails without them.
    GameLayer* enterBattle() {
        GameLayer* battle = frameUntil<GameLayer>(1800);
        EXPECT_NE(battle, nullptr) << "the loading screen leads into the battle";
        if (!battle) return nullptr;
        hud = screen<GameHudLayer>();
        tutorial = screen<GameTutorialLayer>();
        EXPECT_NE(hud, nullptr);
        EXPECT_NE(tutorial, nullptr);
        return hud && tutorial ? battle : nullptr;
    }
    // Plays the battle as a player following its tutorial: each finger is tapped, and each
    // line's blocker once it takes taps (0.7 s after the line), until `done` holds (bounded by
    // 20 minutes of frames). Returns the tutorial steps met, in order.
    std::vector<int> followTutorial(const std::function<bool()>& done) {
        std::vector<int> steps;
        for (int i = 0; i < 20 * 60 * 60 && !done(); ++i) {
            if (steps.empty() || steps.back() != tutorial->getTutorialIndex())
                steps.push_back(tutorial->getTutorialIndex());
            if (engine::Node* finger = fingerIn(tutorial)) {
                frames(45);
                if (fingerIn(tutorial) == finger) tap(worldOf(finger));
            } else if (tutorial->getDialogRoot()) {
                frames(45);
                tap({480, 450});
            }
            frames(1);
        }
        return steps;
    }
    // The counter's text.
    static std::string shown(SpriteWithText* counter) {
        return counter && counter->getText() ? counter->getText()->getString() : "";
    }

    GameHudLayer* hud = nullptr;
    GameTutorialLayer* tutorial = nullptr;
};

TEST_F(EndToEndTest, FromTheSplashIntoTheFirstBattleAndThroughThePauseBoxToTheCity) {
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

    // The battle: its HUD shows the level's counters; the tutorial talks first and hands the
    // battle over once the first tower stands.
    GameLayer* battle = enterBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(shown(hud->getGoldShow()), std::to_string(battle->getGold()));
    EXPECT_EQ(shown(hud->getCastleShow()), std::to_string(battle->getCastleHp()));
    followTutorial([&] {
        return tutorial->getTutorialIndex() >= 2 && !fingerIn(tutorial) && !tutorial->getDialogRoot();
    });
    ASSERT_EQ(battle->getGameState(), kGameStateRunning);
    EXPECT_EQ(shown(hud->getGoldShow()), std::to_string(battle->getGold()));

    // The back button opens the pause box over the stopped battle; its home button ends the
    // battle and fades to the city.
    tap(centreOf(hud->getBackItem()));
    PauseBox* box = hud->getPauseBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(battle->gameIsStop());
    host.step(45);
    engine::Node* home = box->getLayout()->findChildByNameRecursive("btn_back_home");
    ASSERT_NE(home, nullptr);
    tap(centreOf(home));
    NestLayer* city = frameUntil<NestLayer>(180);
    ASSERT_NE(city, nullptr) << "home leads to the city";
    EXPECT_EQ(city->getCity(), 0);
    EXPECT_EQ(screen<GameLayer>(), nullptr);
    EXPECT_EQ(saveRows("select value from game_data where key='victory_times'"),
              (std::vector<std::vector<std::string>>{{"0"}}))
        << "a battle left for the city is no victory";
}

} // namespace

namespace {

class FirstRunTest : public EndToEndTest {
  protected:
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

TEST_F(FirstRunTest, TheFirstRunRoadThroughTheCityAndTheTutorialBattleToTheBattleSelection) {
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

    // The first battle, played by its tutorial: the towers it has the player build and upgrade,
    // the early wave, the game speed and the player skill win it, and its last line leads to the
    // victory screen.
    GameLayer* battle = enterBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(shown(hud->getWaveShow()), "1/" + std::to_string(battle->getWaveCount()));
    const std::vector<int> steps =
        followTutorial([&] { return findIn<VictoryLayer>(running()) || findIn<FailLayer>(running()); });
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(findIn<FailLayer>(running()), nullptr) << "the tutorial's towers hold the castle";
    VictoryLayer* victory = findIn<VictoryLayer>(running());
    ASSERT_NE(victory, nullptr);
    EXPECT_GT(battle->getCastleHp(), 0);
    EXPECT_EQ(saveRows("select value from game_data where key='victory_times'"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(saveRows("select dlv0 from mapData where tag=0"),
              (std::vector<std::vector<std::string>>{{"1"}}))
        << "the second battle of the chapter opens";

    // The score view's button slides in the reward boxes; each opens with a tap (an item's card
    // closes with another), and the continue button leads to the battle selection.
    frames(90);
    engine::ui::Button* next = nullptr;
    for (engine::Node* child : victory->getCurrentView()->getChildren())
        if (auto* b = dynamic_cast<engine::ui::Button*>(child);
            b && b->getTitleText() == Config::localString("game_over_next"))
            next = b;
    ASSERT_NE(next, nullptr);
    tap(centreOf(next));
    for (int i = 0; i < 120 && !victory->isRewardViewLoaded(); ++i)
        frames(1);
    ASSERT_TRUE(victory->isRewardViewLoaded());
    frames(60);
    for (int i = 0; i < 3; ++i) {
        engine::Node* box = victory->getCurrentView()->findChildByNameRecursive("reward" + std::to_string(i));
        if (!box || !box->isVisible()) continue;
        tap(centreOf(box->getChildByName("btn")));
        frames(120);
        if (findIn<ProInfoView>(running())) {
            tap({480, 320});
            frames(30);
        }
    }
    auto* resume =
        dynamic_cast<engine::ui::Widget*>(victory->getCurrentView()->findChildByNameRecursive("btn_resume"));
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE(resume->isEnabled()) << "every box is open";
    tap(centreOf(resume));
    EXPECT_NE(frameUntil<BattleSelectLayer>(180), nullptr)
        << "the continue button leads to the battle selection";
}
