// The hero upgrade popup: costs and the confirmation box, one box at a time, a confirmed
// level-up in the save with its events and result panel, the caps, a locked hero, the unlock
// events, and a level raised elsewhere while the popup is open.
#include "HeroScreensTestSupport.h"

#include "foundation/CommonUtiles.h"
#include "foundation/GameData.h"
#include "foundation/ui/CusAlertBox.h"
#include "foundation/ui/RQScrollLabel.h"
#include "render/Label.h"
#include "screens/heroes/HeroUpAlertView.h"
#include "screens/heroes/HeroUpLayer.h"
#include "screens/heroes/LvLabel.h"
#include "screens/heroes/ShopView.h"
#include "ui/Menu.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using heroestest::HeroScreenTest;

namespace {

// Drives the upgrade popup over a fresh save and compares three things after each step: the saved
// rows, the popup's own model and labels, and the custom events sent. A test seeds level and
// balance first, opens the popup, taps a button and then answers the box that appears. Events are
// collected only from the moment recordEvents is called, so tests call it after their seeding and
// the list holds just what the step under test causes. Taps take the same dispatcher path as a
// player's touch.
class HeroUpgradeTest : public HeroScreenTest {
  protected:
    // Puts the popup at the centre of the 960 x 640 view and steps one frame before handing it
    // out. The scene holds it, so callers do not release it; a test that needs the pointer after
    // the popup leaves the scene has to retain it first.
    HeroUpLayer* open(int hero) {
        HeroUpLayer* popup = HeroUpLayer::create(hero);
        EXPECT_NE(popup, nullptr);
        popup->setPosition(480, 320);
        scene->addChild(popup, 10000);
        frames(1);
        return popup;
    }
    // Looks at direct children only, in child order, and gives an empty vector when no box is
    // open. Tests can therefore count boxes, and at(0) throws and fails the test if a press opened
    // none.
    static std::vector<CusAlertBox*> boxes(HeroUpLayer* popup) {
        std::vector<CusAlertBox*> out;
        for (engine::Node* n : popup->getChildren())
            if (auto* box = dynamic_cast<CusAlertBox*>(n)) out.push_back(box);
        return out;
    }
    static std::string message(CusAlertBox* box) { return box->getMessageBox()->getLabel()->getString(); }
    // Taps button `index` of the box through the dispatcher.
    void press(CusAlertBox* box, int index) {
        // The index is the tag of the menu item: 0 confirms, 1 cancels. The assertion below
        // returns from this helper only, so the calling test runs on after a failure here.
        engine::Node* item = box->getMenu()->getChildByTag(index);
        ASSERT_NE(item, nullptr);
        tapNode(item);
    }
    // Records the custom events the popup sends, with the hero of their payload (-1 none).
    std::vector<std::string> events;
    // Call it once per test: each call adds another set of listeners, and a second set would
    // record every event twice. The listeners capture the fixture, whose TearDown destroys the
    // director before the event list itself goes away.
    void recordEvents() {
        for (const char* name :
             {"UpdateMerShowNotification", "hero upgrade notification", "hero unlock notification"}) {
            director->getEventDispatcher()->addEventListenerWithFixedPriority(
                engine::EventListenerCustom::create(
                    name,
                    [this, name](engine::EventCustom* e) {
                        // The payload is a pointer to the hero's number, or null for an event
                        // about no hero. Hero 4 levelling up gives "hero upgrade notification 4",
                        // while the balance event gives "UpdateMerShowNotification -1".
                        const int* hero = static_cast<const int*>(e->getUserData());
                        events.push_back(std::string(name) + " " + std::to_string(hero ? *hero : -1));
                    }),
                1);
        }
    }
};

// Rows come in pairs around a price: a balance equal to the cost is enough, and one less opens the
// shortage box instead. The level cost steps from 100 at level 9 to 300 at level 10; the skill
// costs 400 at level 0 and 500 at level 1.
TEST_F(HeroUpgradeTest, CostsAndTheBoxTheyOpen) {
    struct Case {
        const char* column;
        int level, balance;
        int tag;
        std::string text;
    } cases[] = {
        {"lv", 9, 100, HeroUpLayer::kAlertLvUp, "Spend 100 honor to level up?"},
        {"lv", 9, 99, HeroUpLayer::kAlertShortOfHonour, "You need 100 honor"},
        {"lv", 10, 300, HeroUpLayer::kAlertLvUp, "Spend 300 honor to level up?"},
        {"lv", 10, 299, HeroUpLayer::kAlertShortOfHonour, "You need 300 honor"},
        {"slv", 0, 400, HeroUpLayer::kAlertSlvUp, "Spend 400 honor on the skill?"},
        {"slv", 1, 500, HeroUpLayer::kAlertSlvUp, "Spend 500 honor on the skill?"},
        {"slv", 1, 499, HeroUpLayer::kAlertShortOfHonour, "You need 500 honor"},
    };
    GameData* data = GameData::shareData();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.level) + " with " +
                     std::to_string(c.balance));
        // Both values are written before the popup opens, because an open popup keeps the model it
        // has loaded until something makes it reload. Writing them for each row also undoes the
        // charge and level-up of the row before.
        data->updateHeroData(25, c.column, std::to_string(c.level));
        data->setMer(c.balance);
        HeroUpLayer* popup = open(25);
        // Wrapping one side in std::string makes this compare the text and not the two pointers.
        engine::ui::Button* button =
            c.column == std::string("lv") ? popup->getLvUpBtn() : popup->getSlvUpBtn();
        tapNode(button);
        // A second press while the box is open opens nothing (called directly: the box covers
        // the button).
        if (button == popup->getLvUpBtn())
            popup->lvUpBtnPressed(button);
        else
            popup->slvUpBtnPressed(button);
        // Exactly one box after two presses shows that the second was ignored while the first box
        // stood open.
        ASSERT_EQ(boxes(popup).size(), 1u);
        CusAlertBox* box = boxes(popup)[0];
        EXPECT_EQ(box->getTag(), c.tag);
        EXPECT_EQ(message(box), c.text);
        EXPECT_TRUE(popup->isAlertOpen());
        press(box, 0);
        EXPECT_FALSE(popup->isAlertOpen());
        // "Spend " is six characters long, so substr(6) starts at the number and stoi stops at the
        // space after it: "Spend 300 honor..." gives 300. The shortage box charges nothing, so its
        // cost is 0, and below that zero also means the level must not move.
        const int cost = c.tag == HeroUpLayer::kAlertShortOfHonour ? 0 : std::stoi(c.text.substr(6));
        EXPECT_EQ(one("select value from game_data where key='game_mer'"), std::to_string(c.balance - cost));
        EXPECT_EQ(one(std::string("select ") + c.column + " from heroData where tag=25"),
                  std::to_string(c.level + (cost ? 1 : 0)));
        popup->removeFromParent();
        frames(1);
    }
}

TEST_F(HeroUpgradeTest, ALevelUpChargesWritesTellsAndShowsTheResult) {
    GameData* data = GameData::shareData();
    // Level 4 costs 100, so confirming must leave 1000 - 100 = 900 and level 5.
    data->updateHeroData(4, "lv", "4");
    data->setMer(1000);
    HeroUpLayer* popup = open(4);
    recordEvents();
    tapNode(popup->getLvUpBtn());
    CusAlertBox* box = boxes(popup).at(0);
    // Cleared once the box is open, so the count below covers only sounds that come from
    // confirming.
    recorder.sounds.clear();
    press(box, 0);
    EXPECT_EQ(one("select value from game_data where key='game_mer'"), "900");
    EXPECT_EQ(one("select lv from heroData where tag=4"), "5");
    // The comparison is ordered: the balance event comes first, then the hero's event with its
    // tag.
    EXPECT_EQ(events,
              (std::vector<std::string>{"UpdateMerShowNotification -1", "hero upgrade notification 4"}));
    EXPECT_EQ(recorder.count("tower-level"), 1);
    EXPECT_EQ(popup->getModel().lv, 5);
    EXPECT_EQ(popup->getLvLabel()->getValueLabel()->getString(), "5");

    HeroUpAlertView* result =
        heroestest::findNode<HeroUpAlertView>(popup, [](HeroUpAlertView*) { return true; });
    ASSERT_NE(result, nullptr);
    auto text = [result](const std::string& name) {
        return static_cast<engine::ui::Text*>(result->getLayout()->findChildByNameRecursive(name))
            ->getString();
    };
    // This label is a TextAtlas and not a Text, so the helper above cannot read it.
    auto* lv =
        dynamic_cast<engine::ui::TextAtlas*>(result->getLayout()->findChildByNameRecursive("label_lv"));
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->getString(), "5");
    // Expected figures come from the panel's own model at levels 4 and 5, which keeps hero stats
    // out of the test. They go through the same cut to whole numbers, or to one decimal for attack
    // speed, as the displayed text.
    const HeroModel& m = result->getModel();
    EXPECT_EQ(text("text_pre_attack"), std::to_string(int(m.baseAttack(4))));
    EXPECT_EQ(text("text_after_attack"), std::to_string(int(m.baseAttack(5))));
    EXPECT_EQ(text("text_after_movespeed"), std::to_string(int(m.baseMoveSpeed(5))));
    EXPECT_EQ(text("text_pre_attackspeed"), CommonUtiles::formatString("%.1f", m.baseAttackSpeed(4)));
    // Without this, a panel showing one level in both columns could pass for a hero whose attack
    // did not grow.
    EXPECT_NE(text("text_pre_attack"), text("text_after_attack"));
    tap(engine::Vec2(20, 20));
    EXPECT_EQ(heroestest::countNodes<HeroUpAlertView>(popup), 0);
    EXPECT_EQ(popup->getParent(), scene);

    // A skill level-up charges and writes, then refreshes the popup itself.
    events.clear();
    // The skill goes from 0 to 1 for 400, so 900 becomes 500. Unlike a level-up it sends no hero
    // event, only the balance one, which is why the label is checked separately.
    tapNode(popup->getSlvUpBtn());
    press(boxes(popup).at(0), 0);
    EXPECT_EQ(one("select slv from heroData where tag=4"), "1");
    EXPECT_EQ(one("select value from game_data where key='game_mer'"), "500");
    EXPECT_EQ(events, (std::vector<std::string>{"UpdateMerShowNotification -1"}));
    EXPECT_EQ(popup->getSlvLabel()->getValueLabel()->getString(), "1");
    // The cancel button closes the box and changes nothing.
    tapNode(popup->getLvUpBtn());
    press(boxes(popup).at(0), 1);
    EXPECT_EQ(one("select lv from heroData where tag=4"), "5");
    EXPECT_FALSE(popup->isAlertOpen());
}

TEST_F(HeroUpgradeTest, AtTheCapsTheButtonsAreDisabledAndReadMax) {
    // The caps are read from the hero's table row, so the test follows the table when they change.
    engine::Dictionary* info = GameData::shareData()->getHeroInfoByTag(11);
    const std::string maxlv = info->valueForKey("maxlv")->getCString();
    const std::string maxslv = info->valueForKey("maxslv")->getCString();
    GameData::shareData()->updateHeroData(11, "lv", maxlv);
    HeroUpLayer* popup = open(11);
    EXPECT_FALSE(popup->getLvUpBtn()->isEnabled());
    EXPECT_EQ(popup->getLvLabel()->getValueLabel()->getString(), "Max");
    // The two caps are independent: a hero at the top level can still train the skill.
    EXPECT_TRUE(popup->getSlvUpBtn()->isEnabled());
    EXPECT_EQ(popup->getSlvLabel()->getValueLabel()->getString(), "0");
    GameData::shareData()->updateHeroData(11, "slv", maxslv);
    // Called by hand because writing the save sends no event that would make the open popup
    // reload.
    popup->updateLeftShow();
    EXPECT_FALSE(popup->getSlvUpBtn()->isEnabled());
    EXPECT_EQ(popup->getSlvLabel()->getValueLabel()->getString(), "Max");
    EXPECT_FALSE(popup->getUnlockBtn()->isVisible());
}

TEST_F(HeroUpgradeTest, ALockedHeroOpensTheShopAndUnlocksThroughItsEvent) {
    HeroUpLayer* popup = open(2);
    EXPECT_TRUE(popup->getUnlockBtn()->isVisible());
    EXPECT_FALSE(popup->getLvUpBtn()->isEnabled());
    EXPECT_FALSE(popup->getSlvUpBtn()->isEnabled());
    // A locked hero's scroll area holds a single child and cannot be scrolled; after the unlock
    // below it holds six.
    EXPECT_EQ(popup->getScrollNode()->getInnerChildren().size(), 1u); // the lock alone
    EXPECT_EQ(popup->getScrollNode()->getDirection(), engine::ui::ScrollView::Direction::NONE);

    // The unlock button opens the shop at the centre, unscaled, on its lottery tab.
    tapNode(popup->getUnlockBtn());
    ShopView* shop = heroestest::findNode<ShopView>(popup, [](ShopView*) { return true; });
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), popup);
    EXPECT_EQ(shop->getLocalZOrder(), 10000);
    EXPECT_EQ(shop->getScale(), 1.0f);
    EXPECT_EQ(shop->getPosition(),
              engine::Vec2(popup->getContentSize().width / 2, popup->getContentSize().height / 2));
    EXPECT_EQ(shop->getSelectedTab(), shop->getRaffleTab());
    shop->removeFromParent();

    // The lottery recruits another hero: this popup stays locked.
    int other = 3;
    GameData::shareData()->updateHeroData(other, "unlock", "1");
    // The popup compares the payload with its own hero, so 3 leaves hero 2 locked. The payload is
    // the address of a local variable, which has to live until the dispatch returns.
    director->getEventDispatcher()->dispatchCustomEvent("hero unlock notification", &other);
    EXPECT_TRUE(popup->getUnlockBtn()->isVisible());
    EXPECT_FALSE(popup->getLvUpBtn()->isEnabled());
    // It recruits this one.
    int hero = 2;
    GameData::shareData()->updateHeroData(hero, "unlock", "1");
    director->getEventDispatcher()->dispatchCustomEvent("hero unlock notification", &hero);
    EXPECT_FALSE(popup->getUnlockBtn()->isVisible());
    EXPECT_TRUE(popup->getLvUpBtn()->isEnabled());
    EXPECT_EQ(popup->getScrollNode()->getInnerChildren().size(), 6u);

    // The popup's own unlock writes the save and tells the others.
    recordEvents();
    // The recorder was added after the two events sent by hand above, so the single entry expected
    // here can come only from this popup's unlock.
    HeroUpLayer* locked = open(5);
    locked->unlock();
    EXPECT_EQ(one("select unlock from heroData where tag=5"), "1");
    EXPECT_EQ(events, (std::vector<std::string>{"hero unlock notification 5"}));
    EXPECT_FALSE(locked->getUnlockBtn()->isVisible());
}

TEST_F(HeroUpgradeTest, ALevelRaisedElsewhereIsReadBeforeTheNextLevelUp) {
    GameData* data = GameData::shareData();
    data->updateHeroData(25, "lv", "5");
    data->setMer(1000);
    HeroUpLayer* popup = open(25);
    // Levels 5 and 12 have different prices, 100 and 300, so a popup still working from the old
    // level would show itself in the box text and the balance.
    EXPECT_EQ(popup->getModel().upLvCost(), 100);
    // The lottery draws the hero twice: its level rises in the save and the event is sent.
    data->updateHeroData(25, "lv", "12");
    int hero = 25;
    // The save has to be written before the event goes out, because the popup takes the new level
    // from the save and the payload names only the hero. The next level-up then costs 300: 1000
    // becomes 700 and level 12 becomes 13.
    director->getEventDispatcher()->dispatchCustomEvent("hero upgrade notification", &hero);
    EXPECT_EQ(popup->getLvLabel()->getValueLabel()->getString(), "12");
    tapNode(popup->getLvUpBtn());
    EXPECT_EQ(message(boxes(popup).at(0)), "Spend 300 honor to level up?");
    press(boxes(popup).at(0), 0);
    EXPECT_EQ(one("select lv from heroData where tag=25"), "13");
    EXPECT_EQ(one("select value from game_data where key='game_mer'"), "700");
    // Another hero's event changes nothing here.
    data->updateHeroData(25, "lv", "30");
    int other = 4;
    director->getEventDispatcher()->dispatchCustomEvent("hero upgrade notification", &other);
    // The save says 30 by now, but the event named hero 4, so this popup did not reload and keeps
    // 13.
    EXPECT_EQ(popup->getModel().lv, 13);
}

TEST_F(HeroUpgradeTest, CloseButtonRemovesThePopupAndTouchesStayInIt) {
    HeroUpLayer* popup = open(25);
    int below = 0;
    auto* under = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it.
    under->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    // A positive fixed priority puts this listener behind the nodes in the scene, so it hears a
    // touch only when none of them swallowed it.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(under, 100);
    tap(engine::Vec2(5, 5));
    EXPECT_EQ(below, 0);
    // Closing takes the popup out of the scene, which may drop the last reference; the retain
    // keeps the pointer valid for the parent check, and the release below balances it.
    popup->retain();
    tapNode(popup->getCloseBtn());
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    tap(engine::Vec2(5, 5));
    // The same tap now gets through, which proves that the zero above was the popup's doing and
    // not a deaf listener.
    EXPECT_EQ(below, 1);
}

} // namespace
