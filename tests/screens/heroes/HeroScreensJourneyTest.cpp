// One visit through the hero screens on a fresh first-run save, driven by taps: a hero joins the
// defence line-up, levels up in the popup and puts on a stored item; the save shows all three.
#include "HeroScreensTestSupport.h"

#include "foundation/GameData.h"
#include "foundation/ui/CusAlertBox.h"
#include "screens/heroes/EquipLayer.h"
#include "screens/heroes/HSRightUnit.h"
#include "screens/heroes/HeroSelectLayer.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/Storehouse.h"
#include "ui/ControlButton.h"
#include "ui/ExtScrollView.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/UIButton.h"

using heroestest::HeroScreenTest;

TEST_F(HeroScreenTest, AHeroJoinsTheDefenceLevelsUpAndPutsOnAStoredItem) {
    GameData* data = GameData::shareData();
    data->updateHeroData(7, "unlock", "1"); // recruited earlier, in no line-up
    const int sword = storeItem(4);

    // Line-up: hero 7 takes the third defence place.
    HeroSelectLayer* lineUp = HeroSelectLayer::create();
    scene->addChild(lineUp);
    frames(1);
    tapNode(lineUp->getTypeBtn(1));
    HSRightUnit* card = lineUp->rightUnitWithHeroTag(7);
    ASSERT_NE(card, nullptr);
    tapNode(card);
    auto* third =
        static_cast<engine::extension::ControlButton*>(lineUp->getLoadButtons()->getObjectAtIndex(2));
    ASSERT_TRUE(third->isEnabled());
    tapNode(third);
    seconds(2.2f);

    // Its card's details button opens the popup; a confirmed level-up. The grid scrolls the card
    // into view first.
    lineUp->getScrollView()->setContentOffset(engine::Vec2(0, 412 - card->getPositionY() - 250));
    engine::ui::Button* details =
        heroestest::findNode<engine::ui::Button>(card, [](engine::ui::Button*) { return true; });
    ASSERT_NE(details, nullptr);
    tapNode(details);
    HeroUpLayer* popup = heroestest::findNode<HeroUpLayer>(lineUp, [](HeroUpLayer*) { return true; });
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getHeroTag(), 7);
    tapNode(popup->getLvUpBtn());
    CusAlertBox* box = heroestest::findNode<CusAlertBox>(popup, [](CusAlertBox*) { return true; });
    ASSERT_NE(box, nullptr);
    tapNode(box->getMenu()->getChildByTag(0));
    tap(engine::Vec2(30, 30)); // closes the result panel
    tapNode(popup->getCloseBtn());
    lineUp->removeFromParent();
    frames(1);

    // Equipment: hero 7 is third in the list (after 25 and the defenders in table order).
    EquipLayer* equip = EquipLayer::create();
    scene->addChild(equip);
    frames(1);
    engine::Node* heroWidget = nullptr;
    for (engine::Ref* obj : *equip->getHeroUnits())
        if (static_cast<TableControlBtn*>(obj)->getBtnTag() == 7)
            heroWidget = static_cast<engine::Node*>(obj);
    ASSERT_NE(heroWidget, nullptr);
    tapNode(heroWidget);
    ASSERT_EQ(equip->selectedHero(), 7);
    tapNode(equip->getStorehouse()->getBtnByTag(0));
    tapNode(equip->getLoadButton());

    EXPECT_EQ(saveRows("select isselect, lv from heroData where tag=7"),
              (std::vector<std::vector<std::string>>{{"2", "1"}}));
    EXPECT_EQ(one("select value from game_data where key='game_mer'"), "900");
    EXPECT_EQ(one("select p0slot from heroPro where tag=7"), std::to_string(sword));
    EXPECT_EQ(one("select count(*) from proStore where pslot=" + std::to_string(sword)), "0");
    EXPECT_EQ(saveRows("select tag from heroData where isselect=2 order by tag"),
              (std::vector<std::vector<std::string>>{{"4"}, {"7"}, {"11"}}));
}
