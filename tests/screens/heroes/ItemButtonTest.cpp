// The item button: the press rule, its bindings and backgrounds, the overlay pulse; and the help
// overlay that the screens show their help pictures on.
#include "HeroScreensTestSupport.h"

#include "actions/Action.h"
#include "foundation/GameData.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/ProButtonProtocal.h"

using heroestest::HeroScreenTest;

namespace {

// Checks an item button from two sides: touches sent through the injector, whose accepted presses
// this delegate collects in order, and bindings to a store place, a hero's place, a row or a bare
// kind, read back from the button's fields and background. Backgrounds are compared as sprite
// frame pointers from the shared cache. A binding is a snapshot: a later change in the save shows
// only after a reload or a new binding. The last test covers the help overlay and needs no button.
struct PressRecorder : ProButtonProtocal {
    std::vector<ProButton*> pressed;
    void proBtnPressed(ProButton* button) override { pressed.push_back(button); }
};

// Gives the frame object held by the cache, so a sprite made from the same name compares equal by
// pointer.
engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}
engine::SpriteFrame* normalFrame(ProButton* b) {
    return b->getBackgroundSpriteForState(engine::extension::Control::State::NORMAL)->getSpriteFrame();
}

class ItemButtonTest : public HeroScreenTest {
  protected:
    // A kind of -1 gives an empty button without a picture. The scene keeps the button, so it
    // stays there until a test removes it.
    ProButton* placed(int kind) {
        ProButton* b = ProButton::createWithType(kind);
        EXPECT_NE(b, nullptr);
        b->setPosition(300, 300);
        scene->addChild(b);
        return b;
    }
};

// Five moves still count as a press and a sixth turns the touch into a drag. Leaving the button
// cancels the press for good, even when the finger comes back before lifting.
TEST_F(ItemButtonTest, APressFiresWithinFiveDragMovesAndNotAfterLeaving) {
    struct Case {
        int moves;
        bool leaveAndReturn;
        bool fires;
    } cases[] = {{0, false, true}, {5, false, true}, {6, false, false}, {9, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        ProButton* b = placed(0);
        PressRecorder rec;
        // The button is given the address of a local recorder, so the delegate is reset below
        // before that recorder goes out of scope.
        b->delegate = &rec;
        const engine::Vec2 inside = centreOf(b);
        recorder.sounds.clear();
        injector->touchBegan(0, inside);
        // The click sounds on touch down, before it is known whether the press will count.
        EXPECT_EQ(recorder.sounds, std::vector<std::string>{"button"});
        // The offset switches between 0 and 1 point, so the number of moves grows while the finger
        // stays inside.
        for (int i = 0; i < c.moves; ++i)
            injector->touchMoved(0, inside + engine::Vec2(0, i % 2));
        // With its one move inside, this case makes four moves in all, under the limit of five, so
        // only the leaving can be what stops the press.
        if (c.leaveAndReturn) {
            // The first move out only leaves; the next one is a drag outside.
            injector->touchMoved(0, inside + engine::Vec2(400, 0));
            injector->touchMoved(0, inside + engine::Vec2(410, 0));
            injector->touchMoved(0, inside);
        }
        injector->touchEnded(0, inside);
        EXPECT_EQ(rec.pressed.size(), c.fires ? 1u : 0u) << c.moves << " moves, leave " << c.leaveAndReturn;
        EXPECT_FALSE(b->isArmed());
        b->delegate = nullptr;
        b->removeFromParent();
    }
    // Without a delegate the press still clicks and nothing breaks.
    ProButton* lone = placed(0);
    recorder.sounds.clear();
    tapNode(lone);
    EXPECT_EQ(recorder.count("button"), 1);
}

TEST_F(ItemButtonTest, BindingsKeepTheirIdentifiersAndShowTheCurrentSave) {
    GameData* data = GameData::shareData();
    const int slot = storeItem(26); // grade 3 weapon
    const int place = 0;
    // The rest of the test relies on the item having landed in place 0, so it stops here if it did
    // not.
    ASSERT_EQ(data->getProSlotInStoreByTag(place), slot);

    ProButton* b = placed(-1);
    EXPECT_EQ(b->getProSprite(), nullptr);
    EXPECT_EQ(normalFrame(b), frameNamed("pb_proBg.png"));
    // Hero identifiers are set first so that the store binding can be seen to clear them: a button
    // is bound to a store place or to a hero's place, not to both.
    b->setHeroTag(4);
    b->setHeroProTag(2);
    b->setStorePro(place);
    EXPECT_EQ(b->storeTag, place);
    EXPECT_EQ(b->getSlotId(), slot);
    EXPECT_EQ(b->ptype, 26);
    EXPECT_EQ(b->getHeroTag(), -1);
    EXPECT_EQ(b->getHeroProTag(), -1);
    EXPECT_EQ(normalFrame(b), frameNamed("pb_proBg_3.png"));
    ASSERT_NE(b->getProSprite(), nullptr);

    // Hero 4 wears nothing in this place yet, so the binding succeeds but leaves the button empty,
    // with no slot and no picture.
    b->setHeroPro(4, 1);
    EXPECT_EQ(b->storeTag, -1);
    EXPECT_EQ(b->getSlotId(), -1);
    EXPECT_EQ(b->getProSprite(), nullptr);

    // Only the save changes here; the button shows the item after it is bound again on the next
    // line.
    data->refProSlotToHeroPackage(slot, 4, 1);
    b->setHeroPro(4, 1);
    EXPECT_EQ(b->getSlotId(), slot);
    EXPECT_EQ(b->ptype, 26);

    b->setStorePro(-1);
    EXPECT_EQ(b->storeTag, -1);
    EXPECT_EQ(b->getSlotId(), -1);
    EXPECT_EQ(b->ptype, -1);
    EXPECT_EQ(b->getHeroTag(), -1);
    EXPECT_EQ(b->getHeroProTag(), -1);
    EXPECT_EQ(b->getProSprite(), nullptr);
    EXPECT_EQ(normalFrame(b), frameNamed("pb_proBg.png"));

    // A row binds its slot and kind without reading the save.
    auto* row = engine::Dictionary::create();
    row->setObject(engine::String::create("77"), "tag");
    row->setObject(engine::String::create("40"), "ptype");
    b->reloadWithDic(row);
    EXPECT_EQ(b->getSlotId(), 77);
    EXPECT_EQ(normalFrame(b), frameNamed("pb_proBg_4.png"));
    // A null row empties the button, just as -1 does for a store place.
    b->reloadWithDic(nullptr);
    EXPECT_EQ(b->getSlotId(), -1);
    EXPECT_EQ(b->ptype, -1);

    // The same slot again reads nothing; reload shows a changed kind.
    b->updateWithSlotId(slot);
    data->updateProSlot(slot, "ptype=0");
    // Binding the slot it already has returns early, so the button keeps kind 26 although the save
    // now says 0. Code that changes an item in place has to call reload.
    b->updateWithSlotId(slot);
    EXPECT_EQ(b->ptype, 26);
    b->reload();
    EXPECT_EQ(b->ptype, 0);
    EXPECT_EQ(normalFrame(b), frameNamed("pb_proBg_0.png"));

    EXPECT_EQ(ProButton::getProNameByType(26), "pro_26");
    // An unknown kind gives an empty name and not a failure.
    EXPECT_EQ(ProButton::getProNameByType(9999), "");
}

TEST_F(ItemButtonTest, AForcedBackgroundSurvivesBinding) {
    // Has to come before the sprite is created, since its frame is looked up by name among the
    // loaded sheets.
    QXAssetsManager::loadAssets(14); // the equipment screen's slot backgrounds
    ProButton* b = placed(-1);
    b->setForceDefaultBg(true);
    engine::Scale9Sprite* own = engine::Scale9Sprite::createWithSpriteFrameName("equip_weapon.png");
    ASSERT_NE(own, nullptr);
    b->setBackgroundSpriteForState(own, engine::extension::Control::State::NORMAL);
    b->updateWithType(26);
    // Compares the sprite object itself: neither filling nor emptying the button may replace a
    // forced background.
    EXPECT_EQ(b->getBackgroundSpriteForState(engine::extension::Control::State::NORMAL), own);
    ASSERT_NE(b->getProSprite(), nullptr);
    b->updateWithType(-1);
    EXPECT_EQ(b->getProSprite(), nullptr);
    EXPECT_EQ(b->getBackgroundSpriteForState(engine::extension::Control::State::NORMAL), own);

    // Unforced, emptying a filled button restores the empty background; hidden stays hidden.
    ProButton* plain = placed(40);
    plain->showBg(false);
    plain->updateWithType(-1);
    EXPECT_EQ(normalFrame(plain), frameNamed("pb_proBg.png"));
    // Emptying put a different background in place, and that one has to take over the hidden
    // state, shown here as opacity 0.
    EXPECT_EQ(plain->getBackgroundSpriteForState(engine::extension::Control::State::NORMAL)->getOpacity(), 0);
}

TEST_F(ItemButtonTest, TheOverlayPulsesUntilStoppedOpaque) {
    ProButton* b = placed(0);
    engine::Sprite* overlay = b->getActiveBg();
    EXPECT_FALSE(overlay->isVisible());
    b->showActiveBg(true);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->getOpacity(), 0);
    // 0.35 s is 21 frames. The bounds are wide because only a pulse in progress matters, not its
    // exact phase.
    seconds(0.35f);
    EXPECT_GT(overlay->getOpacity(), 60);
    EXPECT_LT(overlay->getOpacity(), 200);
    b->showActiveBg(false);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_NE(overlay->getActionByTag(ProButton::kShineActionTag), nullptr); // hiding keeps the loop
    // Showing it again starts the pulse over from transparent and does not resume where it was
    // hidden.
    b->showActiveBg(true);
    EXPECT_EQ(overlay->getOpacity(), 0);
    b->stopShineAction();
    EXPECT_EQ(overlay->getActionByTag(ProButton::kShineActionTag), nullptr);
    EXPECT_EQ(overlay->getOpacity(), 255);
}

TEST_F(HeroScreenTest, HelpOverlaySwallowsEveryTouchAndGoesAfterATap) {
    int below = 0;
    auto* under = engine::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(under, 100);

    auto* help = engine::createAndInit<InterfaceHelpLayer>();
    ASSERT_NE(help, nullptr);
    auto* picture = engine::Sprite::createWithSpriteFrameName("pb_proBg.png");
    help->addChild(picture, 10000);
    scene->addChild(help, 10000);
    // The overlay removes itself after the tap, so the test holds a reference to check its parent
    // afterwards.
    help->retain();
    // Three frames are 0.05 s, too short for the fade to finish; the picture's displayed opacity
    // follows that of the overlay.
    frames(3); // still fading in
    EXPECT_LT(help->getOpacity(), 255);
    EXPECT_LT(picture->getDisplayedOpacity(), 255);
    // Neither touching down nor moving closes the overlay; the fade-out starts when the finger
    // lifts.
    injector->touchBegan(0, engine::Vec2(10, 10));
    injector->touchMoved(0, engine::Vec2(700, 500));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(help->getParent(), scene);
    injector->touchEnded(0, engine::Vec2(700, 500));
    seconds(0.1f);
    EXPECT_EQ(help->getParent(), scene); // fading out, still swallowing
    // A second finger during the fade-out, 6 frames in, must still not reach what lies below.
    tap(engine::Vec2(480, 320), 1);
    EXPECT_EQ(below, 0);
    // Seven more frames make 13 since the finger lifted, about 0.22 s, by which time the overlay
    // has left the scene.
    seconds(0.12f);
    EXPECT_EQ(help->getParent(), nullptr);
    tap(engine::Vec2(480, 320), 2);
    EXPECT_EQ(below, 1);
    help->release();
}

} // namespace
