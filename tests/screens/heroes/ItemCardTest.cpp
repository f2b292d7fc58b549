// The item card and the market's item unit: level and owner lines, the close-on-touch switch and
// rebinding.
#include "HeroScreensTestSupport.h"

#include "foundation/GameData.h"
#include "foundation/QXAssetsManager.h"
#include "foundation/ui/vnRichText.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "screens/heroes/ChangeUnit.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/ProInfoView.h"

using heroestest::HeroScreenTest;

namespace {

// The texts of the card's name block, line by line.
std::vector<std::vector<std::string>> nameLines(ProInfoView* card) {
    // Takes the first rich text inside the card's info container; a card without one gives no
    // lines.
    vnRichText* rich =
        heroestest::findNode<vnRichText>(card->getInfoContainer(), [](vnRichText*) { return true; });
    std::vector<std::vector<std::string>> lines;
    if (!rich) return lines;
    // Forces the layout now, so the lines can be read without stepping a frame.
    rich->formatText();
    for (const auto& line : rich->getLaidOutLines()) {
        // The line is added before its labels are looked for, so one without labels stays in the
        // result as an empty entry and the line count remains true.
        lines.emplace_back();
        for (engine::Node* n : line)
            if (auto* label = dynamic_cast<engine::Label*>(n)) lines.back().push_back(label->getString());
    }
    return lines;
}

// Reads direct children only, so labels nested deeper, such as inside a child button, do not
// appear in the result.
std::vector<std::string> labelTexts(engine::Node* root) {
    std::vector<std::string> out;
    for (engine::Node* n : root->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(n)) out.push_back(label->getString());
    return out;
}

// Level 0 adds nothing to the name, level 3 adds a separate "+3" label on the same line, and a
// kind tied to a hero gets a second line naming that hero.
TEST_F(HeroScreenTest, ItemCardShowsLevelOnTheNameLineAndTheOwnerBelow) {
    struct Case {
        int kind, plv;
        std::vector<std::vector<std::string>> lines;
    } cases[] = {
        {26, 0, {{"Gold Sword 26"}}},
        {26, 3, {{"Gold Sword 26", "+3"}}},
        {24, 0, {{"Jade Sword 24"}, {"\xEF\xBC\x88Hero 25Keep\xEF\xBC\x89"}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own item slot, because the card takes both kind and level from the
        // slot it is given.
        ProInfoView* card = ProInfoView::createWithSlotId(looseItem(c.kind, c.plv));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(nameLines(card), c.lines) << c.kind << " +" << c.plv;
        EXPECT_EQ(card->getProButton()->ptype, c.kind);
        EXPECT_EQ(
            card->getGradeFlag()->getSpriteFrame(),
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                "proview_label_" + std::to_string(GameData::shareData()->getProGradeByTag(c.kind)) + ".png"));
    }
    // The stats stand left-aligned, each line right under the one before.
    ProInfoView* card = ProInfoView::create();
    // Binding by kind alone needs no owned item, so no slot is made here.
    card->updateWithType(40);
    engine::Node* stats = nullptr;
    // The container holds the name block and the stats block; whichever child is not rich text is
    // the stats.
    for (engine::Node* n : card->getInfoContainer()->getChildren())
        if (!dynamic_cast<vnRichText*>(n)) stats = n;
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->getChildByName("label_name"), nullptr);
    ASSERT_GE(stats->getChildrenCount(), 2u);
    // Walks down from the top edge: each line must sit at the height left over by the lines before
    // it. Two lines of 20 in a block of 40 would stand at 40 and 20 and leave 0, so the final
    // check also proves that the block is exactly as tall as its lines.
    float y = stats->getContentSize().height;
    for (engine::Node* line : stats->getChildren()) {
        EXPECT_EQ(line->getPositionX(), 0);
        EXPECT_FLOAT_EQ(line->getPositionY(), y);
        y -= line->getContentSize().height;
    }
    EXPECT_NEAR(y, 0, 0.01);
}

TEST_F(HeroScreenTest, ItemCardClosesOnTheNextTouchWithOneListener) {
    ProInfoView* card = ProInfoView::createWithSlotId(looseItem(3));
    card->setPosition(480, 320);
    scene->addChild(card, 10000);
    auto* dispatcher = director->getEventDispatcher();
    card->setTouchEnable(true);
    card->setTouchEnable(true);
    // Switching on twice must not add a second listener, or one switch-off would leave the card
    // still reacting to touches.
    EXPECT_EQ(dispatcher->getListenersForTarget(card).size(), 1u);
    card->setTouchEnable(false);
    EXPECT_TRUE(dispatcher->getListenersForTarget(card).empty());
    card->setTouchEnable(true);

    int below = 0;
    auto* under = engine::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    dispatcher->addEventListenerWithFixedPriority(under, 100);
    injector->touchBegan(0, engine::Vec2(5, 5));
    // Touching down only claims the touch; the card goes when the finger lifts, and the listener
    // behind it hears nothing of either.
    EXPECT_EQ(card->getParent(), scene);
    injector->touchEnded(0, engine::Vec2(5, 5));
    EXPECT_EQ(card->getParent(), nullptr);
    EXPECT_EQ(below, 0);
}

TEST_F(HeroScreenTest, ItemUnitShowsOwnerAndPriceAndRebindsItsNodes) {
    // Loaded before the unit is created, since the unit takes its pictures from this sheet.
    QXAssetsManager::loadAssets(13); // the market's sheet
    ChangeUnit* unit = ChangeUnit::createWithType(25);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getType(), 25);
    EXPECT_EQ(unit->getPrice(), 37500);
    // The unit writes the owner straight after the name in one label, where the item card uses a
    // line of its own.
    EXPECT_EQ(labelTexts(unit), (std::vector<std::string>{"Jade Mail 25(Hero 4)", "37500"}));

    // A kind whose "owner" is missing or empty belongs to any hero: no suffix.
    for (const char* owner : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        // The row is changed before the unit is created, because the unit builds its name text
        // from it at that point.
        engine::Dictionary* info = GameData::shareData()->getProInfoByTag(9);
        if (owner)
            info->setObject(engine::String::create(owner), "owner");
        else
            info->removeObjectForKey("owner");
        ChangeUnit* plain = ChangeUnit::createWithType(9);
        EXPECT_EQ(labelTexts(plain), (std::vector<std::string>{"Bronze Charm 9", "720"}));
    }

    auto count = [unit]() { return unit->getItemNodes()->count(); };
    // Baseline for the rebinding checks: the number of children must be the same after the kind
    // has changed twice, so a node left behind by either change would show.
    const std::size_t children = unit->getChildrenCount();
    engine::Ref* picture = unit->getItemNodes()->getObjectAtIndex(0);
    unit->updateWithType(25);
    // Binding the kind it already shows keeps the very same picture node and rebuilds nothing.
    EXPECT_EQ(unit->getItemNodes()->getObjectAtIndex(0), picture);
    unit->updateWithType(2);
    unit->updateWithType(40);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(unit->getChildrenCount(), children);
    // The fourth item node may contain sprites of its own, so they are subtracted before counting
    // the unit's fixed parts and its one picture.
    EXPECT_EQ(heroestest::countNodes<engine::Sprite>(unit) -
                  heroestest::countNodes<engine::Sprite>(
                      static_cast<engine::Node*>(unit->getItemNodes()->getObjectAtIndex(3))),
              4); // frame, grade background, title plate, one picture
    EXPECT_EQ(labelTexts(unit), (std::vector<std::string>{"Jade Sword 40", "37500"}));
    // Sets the number only: the labels still show kind 40 until updateWithType is called.
    unit->setType(3);
    EXPECT_EQ(unit->getType(), 3);
    EXPECT_EQ(labelTexts(unit), (std::vector<std::string>{"Jade Sword 40", "37500"}));

    // The time adds up over calls: 0.06 s is not yet a hold, 0.12 s is, so the threshold lies
    // between the two.
    unit->touchHander(0.06f);
    EXPECT_FALSE(unit->isHeld());
    unit->touchHander(0.06f);
    EXPECT_TRUE(unit->isHeld());
}

} // namespace
