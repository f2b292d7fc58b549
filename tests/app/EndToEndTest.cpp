// The game driven through the desktop host without drawing, by touches through the real
// dispatcher on a manual clock: from the launch splash over the main menu and the world map
// into the battle selection, where a flag and the start leave the battle's selection behind.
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
#include "ui/ControlButton.h"
#include "ui/Menu.h"
#include "ui/UIButton.h"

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
        return node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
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
    for (int i = 0; i < 120 && !list->getItemMenu()->isEnabled(); ++i) host.step(1);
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
    for (int i = 0; i < 60 && !(fight->isVisible() && fight->getScale() > 0.95f); ++i) host.step(1);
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
