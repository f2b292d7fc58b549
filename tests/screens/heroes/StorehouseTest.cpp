// The storehouse grid: its row arithmetic and free index, the rows it writes to the store
// places, shown-empty indices, and selection across taps and recycled cells.
#include "HeroScreensTestSupport.h"

#include "foundation/GameData.h"
#include "foundation/PersistProxy.h"
#include "render/Sprite.h"
#include "screens/heroes/ProButton.h"
#include "screens/heroes/Storehouse.h"
#include "screens/heroes/StorehouseProtocal.h"

using heroestest::HeroScreenTest;

namespace {

// Values go in as decimal strings, the form the tests read back through valueForKey and intValue.
// A null storetag leaves the key out, which the tests below use for a row that has no store place
// of its own.
engine::Dictionary* row(int slot, int kind, const char* storetag = nullptr) {
    auto* r = engine::Dictionary::create();
    r->setObject(engine::String::createWithFormat("%d", slot), "tag");
    r->setObject(engine::String::createWithFormat("%d", kind), "ptype");
    if (storetag) r->setObject(engine::String::create(storetag), "storetag");
    return r;
}

// Reads the grid's selection inside the callback, so a recorded row shows what was already
// selected when the delegate was called.
struct TapRecorder : StorehouseProtocal {
    std::vector<int> tags;
    std::vector<engine::Dictionary*> rows;
    void storehousePressed(Storehouse* grid, ProButton* button) override {
        tags.push_back(button->getTag());
        rows.push_back(grid->getSelectProData());
    }
};

TEST(StorehouseRules, RowCountsAndTheFirstFreeIndex) {
    // The expected counts fit 96 indices for one type and 384 for type -1, divided by the row
    // width and rounded up: 96 / 5 = 19.2 gives 20, and 384 / 5 = 76.8 gives 77.
    struct Rows {
        int n, type, rows;
    } rowCases[] = {{4, -1, 96}, {4, 0, 24}, {2, 3, 48}, {5, 1, 20}, {5, -1, 77}};
    for (const Rows& c : rowCases)
        EXPECT_EQ(Storehouse::rowCountFor(c.n, c.type), c.rows) << c.n << " " << c.type;

    // The map holds bare pointers, so the pool has to outlast every use of the rows made below.
    engine::AutoreleasePool pool;
    std::map<int, engine::Dictionary*> grid;
    EXPECT_EQ(Storehouse::emptyIndexIn(grid, 0), 0);
    for (int i = 0; i < 96; ++i)
        grid[i] = row(i, 0);
    EXPECT_EQ(Storehouse::emptyIndexIn(grid, 0), -1);
    // With 96 rows the single-type grid is full, yet type -1 reaches up to 384 indices, so its
    // next free one is 96.
    EXPECT_EQ(Storehouse::emptyIndexIn(grid, -1), 96);
    grid[40] = row(40, -1); // a freed slot counts as empty
    EXPECT_EQ(Storehouse::emptyIndexIn(grid, 0), 40);
    // A null entry is as free as a missing one, and the lowest free index wins: 7 comes before the
    // freed 40.
    grid[7] = nullptr;
    EXPECT_EQ(Storehouse::emptyIndexIn(grid, 0), 7);
    for (int i = 0; i < 384; ++i)
        grid[i] = row(i, 1);
    EXPECT_EQ(Storehouse::emptyIndexIn(grid, -1), -1);
}

class StorehouseTest : public HeroScreenTest {
  protected:
    // Builds a grid two buttons wide for type 0 and puts it in the scene. It reads the store while
    // it is being built, so tests store their items first.
    Storehouse* weaponGrid() {
        Storehouse* grid = Storehouse::createWithWideNum(2, engine::Size(224, 295), engine::Size(224, 88), 0);
        EXPECT_NE(grid, nullptr);
        grid->setRowSpacing(120);
        grid->redisplay();
        grid->setPosition(100, 100);
        scene->addChild(grid);
        return grid;
    }
    // Ordered by tag so that two snapshots can be compared directly.
    std::vector<std::vector<std::string>> store() {
        return saveRows("select tag, pslot from proStore order by tag");
    }
};

TEST_F(StorehouseTest, LoadsTheStoredRowsOfItsTypeInStoreOrder) {
    // Kinds 0 and 4 both belong to type 0, so this grid takes the first and third items and skips
    // the second.
    const int a = storeItem(0), b = storeItem(1), c = storeItem(4); // weapon, adorn, weapon
    Storehouse* grid = weaponGrid();
    ASSERT_NE(grid->getBtnDataByTag(0), nullptr);
    EXPECT_EQ(grid->getBtnDataByTag(0)->valueForKey("tag")->intValue(), a);
    EXPECT_EQ(grid->getBtnDataByTag(1)->valueForKey("tag")->intValue(), c);
    // Grid index and store place differ: the second weapon sits at index 1 but keeps place 2,
    // because the adornment occupies place 1.
    EXPECT_EQ(grid->getBtnDataByTag(1)->valueForKey("storetag")->intValue(), 2);
    EXPECT_EQ(grid->getBtnDataByTag(2), nullptr);
    EXPECT_EQ(grid->getBtnDataByTag(-1), nullptr);
    EXPECT_EQ(grid->getEmptyTag(), 2);
    EXPECT_EQ(grid->getTableView()->getViewSize(), engine::Size(224, 295));
    ProButton* second = grid->getBtnByTag(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->storeTag, 2);
    EXPECT_EQ(second->ptype, 4);
    // At two per row, indices 2 and 3 share the second row, so their distance is the spacing set
    // in weaponGrid.
    EXPECT_EQ(grid->getBtnByTag(3)->getPositionX() - grid->getBtnByTag(2)->getPositionX(), 120);
    grid->showType(1);
    EXPECT_EQ(grid->getBtnDataByTag(0)->valueForKey("tag")->intValue(), b);
    grid->showType(-1);
    EXPECT_EQ(grid->getItemRows()->count(), 3);
}

TEST_F(StorehouseTest, SetDataChoosesTheStorePlaceAndWritesOnlyWhenAsked) {
    // The place is chosen in order: the place of the row already at the target index, then the new
    // row's own "storetag", then the free place of the store. The first case shows the target
    // winning over an own place of 3.
    struct Case {
        bool targetHasRow;    // grid index 0 holds the weapon of place 0
        const char* ownPlace; // the new row's own "storetag"
        bool write;
        int place; // the place the new row takes
    } cases[] = {
        {true, "3", true, 0},      {true, nullptr, false, 0},  {false, "2", true, 2},
        {false, nullptr, true, 3}, {false, nullptr, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.targetHasRow) + " " + (c.ownPlace ? c.ownPlace : "-") + " " +
                     std::to_string(c.write));
        GameData* data = GameData::shareData();
        data->getDb()->query("delete from proStore", nullptr);
        // Places 0-2 hold an item (0 a weapon or an adornment, 1 and 2 adornments); 3 is free.
        storeItem(c.targetHasRow ? 0 : 1);
        storeItem(1);
        storeItem(5);
        // Leaves the free fourth place behind; the assertion after it checks that the store now
        // has exactly four rows.
        data->getEmptyStoreTagByType(0);
        ASSERT_EQ(store().size(), 4u);
        Storehouse* grid = weaponGrid();
        const int slot = looseItem(4);
        // Taken before the call, since a case without write must leave this value as it was.
        const std::string before = one("select pslot from proStore where tag=" + std::to_string(c.place));
        engine::Dictionary* incoming = row(slot, 4, c.ownPlace);
        grid->setDataWithTag(0, incoming, c.write);
        EXPECT_EQ(incoming->valueForKey("storetag")->intValue(), c.place);
        EXPECT_EQ(grid->getBtnDataByTag(0), incoming);
        EXPECT_EQ(one("select pslot from proStore where tag=" + std::to_string(c.place)),
                  c.write ? std::to_string(slot) : before);
        // A write updates the row of an existing place and adds none.
        EXPECT_EQ(store().size(), 4u);
        EXPECT_EQ(grid->getBtnByTag(0)->storeTag, c.place);
        // The next case builds its own grid in the same scene.
        grid->removeFromParent();
    }
}

TEST_F(StorehouseTest, RowsAlreadyInTheGridOnlyMoveAndEmptyingClearsThePlace) {
    const int a = storeItem(0);
    storeItem(4);
    Storehouse* grid = weaponGrid();
    engine::Dictionary* first = grid->getBtnDataByTag(0);
    const auto before = store();
    // Write is asked for, but the row already has its place in this grid, so the store stays the
    // same and the row is found at both indices.
    grid->setDataWithTag(5, first, true);
    EXPECT_EQ(grid->getBtnDataByTag(5), first);
    EXPECT_EQ(grid->getBtnDataByTag(0), first);
    EXPECT_EQ(first->valueForKey("storetag")->intValue(), 0);
    EXPECT_EQ(store(), before);
    EXPECT_EQ(grid->getItemRows()->count(), 2);

    // Without write, emptying index 0 touches the grid alone; the second call, with write, sets
    // the pslot of the row's place to -1.
    grid->setDataWithTag(0, nullptr, false);
    EXPECT_EQ(store(), before);
    grid->setDataWithTag(5, nullptr, true);
    EXPECT_EQ(one("select pslot from proStore where tag=0"), "-1");
    EXPECT_EQ(one("select ptype from proTable where tag=" + std::to_string(a)), "0"); // the item stays
    EXPECT_EQ(grid->getItemRows()->count(), 2);
    EXPECT_EQ(grid->getEmptyTag(), 0);
    EXPECT_EQ(grid->getBtnByTag(5)->ptype, -1);
}

TEST_F(StorehouseTest, ShownEmptyIndicesHideTheirItemUntilRemoved) {
    storeItem(0);
    Storehouse* grid = weaponGrid();
    ProButton* button = grid->getBtnByTag(0);
    grid->setShowEmpty(0);
    // The repeat must not count twice: the single removal below has to bring the item back.
    grid->setShowEmpty(0);
    grid->setShowEmpty(-1);
    EXPECT_TRUE(grid->isInEmptyShow(0));
    EXPECT_EQ(button->ptype, -1);
    // Only the button looks empty; the row behind index 0 is still there.
    EXPECT_NE(grid->getBtnDataByTag(0), nullptr);
    grid->removeFromEmptyShow(0);
    EXPECT_FALSE(grid->isInEmptyShow(0));
    EXPECT_EQ(button->ptype, 0);
    EXPECT_EQ(button->storeTag, 0);
}

TEST_F(StorehouseTest, TapsSelectEvenEmptyButtonsAndTheSelectionSurvivesRecycling) {
    storeItem(0);
    Storehouse* grid = weaponGrid();
    TapRecorder rec;
    grid->delegate = &rec;
    // Drops sounds from the setup so that the count below covers just the two taps.
    recorder.sounds.clear();
    tapNode(grid->getBtnByTag(0));
    tapNode(grid->getBtnByTag(3));
    EXPECT_EQ(rec.tags, (std::vector<int>{0, 3}));
    ASSERT_EQ(rec.rows.size(), 2u);
    EXPECT_NE(rec.rows[0], nullptr);
    // Index 3 holds no item, yet the delegate is called and the selection moves there, with a null
    // row.
    EXPECT_EQ(rec.rows[1], nullptr);
    EXPECT_EQ(recorder.count("button"), 2);
    EXPECT_EQ(grid->getSelectedIndex(), 3);
    EXPECT_FALSE(grid->getBtnByTag(0)->getActiveBg()->isVisible());
    EXPECT_TRUE(grid->getBtnByTag(3)->getActiveBg()->isVisible());

    // Shines an index other than the selected one, to tell the two apart after the cells are
    // recycled.
    grid->runShineAction(2);
    EXPECT_EQ(grid->getShiningIndex(), 2);
    auto* table = grid->getTableView();
    const engine::Vec2 top = table->getContentOffset();
    table->setContentOffset(table->maxContainerOffset()); // the far end of the grid
    frames(1);
    // An index whose cell has scrolled out of view has no button, so the pointer has to be fetched
    // again after scrolling back.
    EXPECT_EQ(grid->getBtnByTag(3), nullptr);
    table->setContentOffset(top);
    frames(1);
    ProButton* back = grid->getBtnByTag(3);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->getActiveBg()->isVisible());
    // The selected button gets both its background and its shine back, while the shine started on
    // index 2 does not return.
    EXPECT_NE(back->getActiveBg()->getActionByTag(ProButton::kShineActionTag), nullptr);
    ProButton* shining = grid->getBtnByTag(2);
    EXPECT_FALSE(shining->getActiveBg()->isVisible());
    EXPECT_EQ(shining->getActiveBg()->getActionByTag(ProButton::kShineActionTag), nullptr);
    // The recorder is a local of this test, so the grid must not keep a pointer to it.
    grid->delegate = nullptr;
}

} // namespace
