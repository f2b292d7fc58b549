// The equipment screen: the load and unload rules, the exchange between a package position and
// the storehouse with the save rows read back, the selections, and the hero list.
#include "HeroScreensTestSupport.h"

#include "foundation/GameData.h"
#include "foundation/PersistProxy.h"
#include "render/Label.h"
#include "screens/heroes/EquipHeadUnit.h"
#include "screens/heroes/EquipLayer.h"
#include "screens/heroes/InterfaceHelpLayer.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/Storehouse.h"
#include "ui/ControlButton.h"

using heroestest::HeroScreenTest;

namespace {

TEST(EquipRules, LoadAndUnloadFollowTheSelectionsAndTheOwner) {
    using A = EquipLayer::Action;
    const int hero = 25;
    struct Case {
        bool package;
        int kind, owner;
        bool worn, room;
        A load;
        const char *loadFrame, *loadToast;
        A unload;
        const char *unloadFrame, *unloadToast;
    } cases[] = {
        // store item for any hero, worn item, room
        {true, 3, -1, true, true, A::Load, "pb_btn_load.png", "", A::Unload, "pb_btn_unload.png", ""},
        // this hero's own exclusive item, nothing worn
        {true, 24, 25, false, true, A::Load, "pb_btn_load.png", "", A::Toast, "pb_btn_unload_dis.png",
         "equip_layer_alert_select_equip"},
        // another hero's exclusive item, worn item, room: unloading still works
        {true, 25, 4, true, true, A::Toast, "loadEquip_dis.png", "equip_layer_alert_not_owner", A::Unload,
         "pb_btn_unload.png", ""},
        // another hero's item and a full store: the unload toast names the owner
        {true, 25, 4, true, false, A::Toast, "loadEquip_dis.png", "equip_layer_alert_not_owner", A::Toast,
         "pb_btn_unload_dis.png", "equip_layer_alert_not_owner"},
        // a full store with a wearable item selected
        {true, 3, -1, true, false, A::Load, "pb_btn_load.png", "", A::Toast, "pb_btn_unload_dis.png",
         "equip_layer_alert_store_full"},
        // nothing selected in the store (owner -1), worn item, full store
        {true, -1, -1, true, false, A::Toast, "loadEquip_dis.png", "equip_layer_alert_select_equip", A::Toast,
         "pb_btn_unload_dis.png", "equip_layer_alert_store_full"},
        // no package position selected
        {false, 3, -1, false, true, A::Toast, "loadEquip_dis.png", "equip_layer_alert_select_equip", A::Toast,
         "pb_btn_unload_dis.png", "equip_layer_alert_select_equip"},
    };
    for (const Case& c : cases) {
        const EquipLayer::Controls got =
            EquipLayer::controlsFor(c.package, c.kind, c.owner, hero, c.worn, c.room);
        SCOPED_TRACE(std::to_string(c.kind) + " owner " + std::to_string(c.owner) + " worn " +
                     std::to_string(c.worn) + " room " + std::to_string(c.room));
        EXPECT_EQ(got.load, c.load);
        EXPECT_EQ(got.loadFrame, c.loadFrame);
        EXPECT_EQ(got.loadToast, c.loadToast);
        EXPECT_EQ(got.unload, c.unload);
        EXPECT_EQ(got.unloadFrame, c.unloadFrame);
        EXPECT_EQ(got.unloadToast, c.unloadToast);
    }
    struct Type {
        int position, type;
    } types[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 0}, {-1, 0}};
    for (const Type& t : types)
        EXPECT_EQ(EquipLayer::convertHeroProTagToType(t.position), t.type) << t.position;
}

class EquipmentTest : public HeroScreenTest {
  protected:
    EquipLayer* open() {
        EquipLayer* screen = EquipLayer::create();
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen);
        frames(1);
        return screen;
    }
    // Taps the store button of a grid index (its row must be on screen).
    void tapIndex(EquipLayer* s, int index) {
        ProButton* button = s->getStorehouse()->getBtnByTag(index);
        ASSERT_NE(button, nullptr) << index;
        tapNode(button);
    }
    std::string worn(int hero, int position) {
        return one("select p" + std::to_string(position) +
                   "slot from heroPro where tag=" + std::to_string(hero));
    }
    std::string place(int tag) { return one("select pslot from proStore where tag=" + std::to_string(tag)); }
    int wear(int hero, int position, int kind) {
        const int slot = looseItem(kind);
        GameData::shareData()->refProSlotToHeroPackage(slot, hero, position);
        return slot;
    }
};

TEST_F(EquipmentTest, TheHeroListPutsTheLineUpsFirst) {
    GameData* data = GameData::shareData();
    for (int hero : {1, 9})
        data->updateHeroData(hero, "unlock", "1");
    data->updateHeroData(9, "isselect", "1");
    EquipLayer* s = open();
    std::vector<int> order;
    for (engine::Ref* obj : *s->getHeroUnits())
        order.push_back(static_cast<EquipHeadUnit*>(obj)->getHeroTag());
    EXPECT_EQ(order, (std::vector<int>{9, 25, 4, 11, 1}));
    EXPECT_EQ(s->selectedHero(), 9);
    EXPECT_EQ(s->getNameLabel()->getString(), "Hero 9");
    EXPECT_EQ(s->getSelectedPackageButton(), s->getPackageButton(0));
    EXPECT_EQ(s->getStorehouse()->getShowType(), 0);
}

TEST_F(EquipmentTest, LoadingPutsTheStoreItemOnAndSwapsWithTheWornOne) {
    const int first = storeItem(0), second = storeItem(4); // weapons in places 0 and 1
    EquipLayer* s = open();
    ASSERT_EQ(s->selectedHero(), 25);
    // Into an empty position: the store index and its place are emptied.
    tapIndex(s, 0);
    EXPECT_EQ(s->getLastPressedIndex(), 0);
    tapNode(s->getLoadButton());
    EXPECT_EQ(worn(25, 0), std::to_string(first));
    EXPECT_EQ(place(0), "-1");
    EXPECT_EQ(s->getStorehouse()->getBtnDataByTag(0), nullptr);
    EXPECT_EQ(s->getSelectedPackageButton()->getSlotId(), first);
    EXPECT_EQ(recorder.count("equip-weapon"), 1);
    // A swap by double-tapping the other weapon: the worn one takes its index and place.
    tapIndex(s, 1);
    tapIndex(s, 1);
    EXPECT_EQ(worn(25, 0), std::to_string(second));
    EXPECT_EQ(place(1), std::to_string(first));
    EXPECT_EQ(s->getStorehouse()->getBtnDataByTag(1)->valueForKey("tag")->intValue(), first);
    EXPECT_EQ(s->getStorehouse()->getShiningIndex(), 1);
    EXPECT_EQ(saveRows("select count(*) from proStore where pslot!=-1")[0][0], "1");
    // The hero widget shows the new stats.
    EXPECT_EQ(s->getSelectedHeroUnit()->getModel().heroTag, 25);
    // Pressing the selected position again takes the worn weapon off onto the selected index.
    tapIndex(s, 2);
    tapNode(s->getSelectedPackageButton());
    EXPECT_EQ(worn(25, 0), "-1");
    EXPECT_EQ(s->getStorehouse()->getBtnDataByTag(2)->valueForKey("tag")->intValue(), second);
    EXPECT_EQ(place(0), std::to_string(second));
}

TEST_F(EquipmentTest, UnloadingFindsTheFreeOrSelectedIndexAndRefusesAFullStore) {
    struct Case {
        const char* name;
        int selectIndex; // -1: nothing selected in the grid
        int storeKind;   // an item put in the store first (-1 none)
        int hero;        // the hero whose weapon is taken off (list position)
        bool moved;
        int freeIndexUsed; // the grid index the worn item lands on
    } cases[] = {
        {"nothing selected: the first free index", -1, 3 * 0, 0, true, 1},
        {"an empty index selected", 4, 0, 0, true, 4},
        {"another hero's exclusive weapon selected", 0, 24, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData* data = GameData::shareData();
        data->getDb()->query("delete from proStore", nullptr);
        data->getDb()->query("delete from heroPro", nullptr);
        storeItem(c.storeKind);
        EquipLayer* s = open();
        if (c.hero != 0) tapNode(static_cast<EquipHeadUnit*>(s->getHeroUnits()->getObjectAtIndex(c.hero)));
        const int hero = s->selectedHero();
        const int slot = wear(hero, 0, 8); // a grade-1 weapon on the weapon position
        s->updateMiddle();
        s->updateControlBtn();
        if (c.selectIndex != -1) tapIndex(s, c.selectIndex);
        tapNode(s->getUnloadButton());
        EXPECT_EQ(worn(hero, 0), "-1");
        engine::Dictionary* row = s->getStorehouse()->getBtnDataByTag(c.freeIndexUsed);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->valueForKey("tag")->intValue(), slot);
        EXPECT_EQ(place(row->valueForKey("storetag")->intValue()), std::to_string(slot));
        EXPECT_EQ(s->getSelectedPackageButton()->ptype, -1);
        s->removeFromParent();
        frames(1);
    }
}

TEST_F(EquipmentTest, AFullStoreMovesNothingAndSaysSo) {
    for (int i = 0; i < 96; ++i)
        storeItem(i % 2 ? 0 : 4);
    EquipLayer* s = open();
    const int slot = wear(25, 0, 8);
    s->updateMiddle();
    s->updateControlBtn();
    const auto before = saveRows("select tag, pslot from proStore order by tag");
    tapNode(s->getUnloadButton());
    EXPECT_EQ(toastText(), "The store is full");
    EXPECT_EQ(worn(25, 0), std::to_string(slot));
    EXPECT_EQ(saveRows("select tag, pslot from proStore order by tag"), before);
    // Pressing the selected position again runs the same refusal.
    ToastView::clear();
    tapNode(s->getSelectedPackageButton());
    EXPECT_EQ(toastText(), "The store is full");
    EXPECT_EQ(worn(25, 0), std::to_string(slot));
}

TEST_F(EquipmentTest, ToastsWhenNothingCanBeLoaded) {
    storeItem(25); // hero 4's exclusive armour
    EquipLayer* s = open();
    tapNode(s->getLoadButton());
    EXPECT_EQ(toastText(), "Choose an item");
    tapNode(s->getPackageButton(2)); // armour position: the grid shows armour
    EXPECT_EQ(s->getStorehouse()->getShowType(), 2);
    EXPECT_EQ(s->getStoreTitle()->getString(), "Armor");
    tapIndex(s, 0);
    tapNode(s->getLoadButton());
    EXPECT_EQ(toastText(), "Only its owner can wear this");
    EXPECT_EQ(worn(25, 2), "-1");
    // Its owner wears it; changing hero brings the weapon position back.
    tapNode(static_cast<EquipHeadUnit*>(s->getHeroUnits()->getObjectAtIndex(1)));
    EXPECT_EQ(s->selectedHero(), 4);
    EXPECT_EQ(s->getSelectedPackageButton(), s->getPackageButton(0));
    EXPECT_EQ(s->getStorehouse()->getShowType(), 0);
    tapNode(s->getPackageButton(2));
    tapIndex(s, 0);
    tapIndex(s, 0);
    EXPECT_NE(worn(4, 2), "-1");
}

TEST_F(EquipmentTest, AKindWithoutAnOwnerEntryFitsEveryHero) {
    // Hero 25's exclusive weapon loses its "owner" entry: hero 4 may wear it.
    GameData::shareData()->getProInfoByTag(24)->removeObjectForKey("owner");
    EXPECT_EQ(EquipLayer::getProOwner(24), -1);
    const int slot = storeItem(24);
    EquipLayer* s = open();
    tapNode(static_cast<EquipHeadUnit*>(s->getHeroUnits()->getObjectAtIndex(1)));
    ASSERT_EQ(s->selectedHero(), 4);
    tapIndex(s, 0);
    tapNode(s->getLoadButton());
    EXPECT_EQ(worn(4, 0), std::to_string(slot));
    s->removeFromParent();
    pool.drain(); // the screen goes
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("equip_bg0.png"), nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("headBg.png"), nullptr);
}

TEST_F(EquipmentTest, HelpShowsFivePictures) {
    EquipLayer* s = open();
    s->help();
    InterfaceHelpLayer* help =
        heroestest::findNode<InterfaceHelpLayer>(s, [](InterfaceHelpLayer*) { return true; });
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getChildrenCount(), 6u);
    EXPECT_EQ(help->getLocalZOrder(), 10000);
}

} // namespace
