// The prototype map and wave editors that nothing opens: the layout-built wave editor and its
// random waves, the wave cell's enemies, the tower and barrier widgets from their records, the
// map editor's file, bar and drag threshold, and the names without extensions that find nothing.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "base/Random.h"
#include "editor/BarrierInfo.h"
#include "editor/EditorWaveLayer.h"
#include "editor/EnemyUnit.h"
#include "editor/MapEditorLayer.h"
#include "editor/ObstacleEditor.h"
#include "editor/TowerEditorBar.h"
#include "editor/TowerInfo.h"
#include "editor/WaveCell.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

namespace {

using editortest::EditorTest;

// Builds the prototype editors and their widgets directly, then checks what they hold after taps,
// drags and record loading. The wave editor comes from its own scene, while the wave cell and the
// map editor are added to the fixture's scene so that injected touches reach them. Widget
// positions are relative to their parents, so each is converted to world space before it is
// touched. The shared random source is rebuilt with a fixed seed for each test, which keeps the
// random waves repeatable.
class PrototypeEditorsTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Dropping the old instance first means no state drawn by an earlier test carries over;
        // the seed must follow, on the new instance.
        engine::RandomSource::destroyInstance();
        engine::RandomSource::getInstance()->seed(11);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the random source goes before the base fixture,
        // and the seeded instance does not leak into other tests.
        engine::RandomSource::destroyInstance();
        EditorTest::TearDown();
    }
};

TEST_F(PrototypeEditorsTest, TheWaveEditorsButtonAddsRowsOfTenRandomEnemies) {
    engine::Scene* scene = EditorWaveLayer::scene();
    ASSERT_NE(scene, nullptr) << "the layout loads with its reader";
    director->replaceScene(scene);
    EditorWaveLayer* layer = shown<EditorWaveLayer>();
    ASSERT_NE(layer, nullptr);
    // No level has been set, so map 0 and battle 1 are the layer's starting values.
    EXPECT_EQ(layer->getMapTag(), 0);
    EXPECT_EQ(layer->getBattleIndex(), 1);
    ASSERT_NE(layer->getWaveList(), nullptr);
    // Looked up by name at any depth, so renaming "btn_add" in the layout breaks this test.
    auto* add = dynamic_cast<engine::ui::Button*>(layer->findChildByNameRecursive("btn_add"));
    ASSERT_NE(add, nullptr);
    // Worked out once for both taps, which relies on the button staying put when a row is added.
    const engine::Vec2 at = add->getParent()->convertToWorldSpace(add->getPosition());
    for (int n = 0; n < 2; ++n) {
        tap(at);
        frames(1);
    }
    const auto& items = layer->getWaveList()->getItems();
    ASSERT_EQ(items.size(), 2u);
    for (int n = 0; n < 2; ++n) {
        auto* cell = dynamic_cast<WaveCell*>(items[n]);
        ASSERT_NE(cell, nullptr);
        // Titles count from 0 here, so the first row reads "第 0 波".
        EXPECT_EQ(cell->getTitle()->getString(), "第 " + std::to_string(n) + " 波");
        EXPECT_TRUE(cell->isClippingEnabled());
        EXPECT_EQ(cell->getEnemyList()->getClippingType(), engine::ui::Layout::ClippingType::SCISSOR);
        const std::vector<EnemyUnit*> units = cell->getAllUnits();
        ASSERT_EQ(units.size(), 10u);
        for (const EnemyUnit* unit : units) {
            // Types run from 0 to 14. Only the range is checked, not the values drawn, so another
            // seed would pass as well.
            EXPECT_GE(unit->getType(), 0);
            EXPECT_LT(unit->getType(), 15);
        }
    }
}

TEST_F(PrototypeEditorsTest, ATapOnAnEnemyOfAWaveCellRemovesIt) {
    WaveCell* cell = WaveCell::csCreate();
    ASSERT_NE(cell, nullptr);
    scene->addChild(cell);
    // A null unit must be ignored, not stored as an empty entry.
    cell->addUnit(nullptr);
    EXPECT_TRUE(cell->getAllUnits().empty());
    for (int type : {3, 7, 9})
        cell->addType(type);
    cell->refreshShow();
    frames(30);
    ASSERT_EQ(cell->getAllUnits().size(), 3u);
    // The middle one of three is used so that the removal has a neighbour on each side: 3, 8, 9
    // must become 3, 9 with the order kept.
    EnemyUnit* middle = cell->getAllUnits()[1];
    EXPECT_EQ(middle->getType(), 7);
    ASSERT_NE(middle->getChildByName("enemy"), nullptr);
    middle->setType(8);
    EXPECT_EQ(middle->getType(), 8);
    EXPECT_EQ(middle->getChildrenCount(), 1u) << "the picture is replaced, not added";
    tap(middle->getParent()->convertToWorldSpace(middle->getPosition()));
    // The cell has dropped the unit after this frame, so `middle` is not used again.
    frames(1);
    ASSERT_EQ(cell->getAllUnits().size(), 2u);
    EXPECT_EQ(cell->getAllUnits()[0]->getType(), 3);
    EXPECT_EQ(cell->getAllUnits()[1]->getType(), 9);
}

TEST_F(PrototypeEditorsTest, WidgetsTakeTheirRecordsAndTheMapEditorMovesOnlyPastTenPixels) {
    // The 6 matches setLevel(1, 1) below, again five battles to a map: 1 * 5 + 1. The file must
    // exist before loadData, and its barrier record carries no level.
    writeOverlay("dddx6.plist",
                 "<plist><dict><key>tower</key><array><dict><key>id</key><integer>3</integer>"
                 "<key>lv</key><integer>2</integer><key>pos_x</key><integer>200</integer>"
                 "<key>pos_y</key><integer>300</integer></dict></array><key>barrier</key><array>"
                 "<dict><key>id</key><integer>5</integer><key>pos_x</key><integer>600</integer>"
                 "<key>pos_y</key><integer>100</integer></dict></array></dict></plist>");
    auto* editor = new MapEditorLayer();
    ASSERT_TRUE(editor->init());
    editor->autorelease();
    // The level is set before loadMap and loadData because both take their file number from it.
    editor->setLevel(1, 1);
    scene->addChild(editor);
    editor->loadMap();
    EXPECT_EQ(editor->getTiledMap(), nullptr) << "\"map_6\" has no extension and finds nothing";
    // The records load even though no map was found, so the widgets do not depend on the map.
    editor->loadData();
    editor->initTowerBar();
    editor->initBarrierBar();
    ASSERT_EQ(editor->getTowers()->count(), 1);
    ASSERT_EQ(editor->getBarriers()->count(), 1);
    auto* tower = static_cast<TowerInfo*>(editor->getTowers()->getObjectAtIndex(0));
    EXPECT_EQ(tower->getKind(), 3);
    EXPECT_EQ(tower->getLevel(), 2);
    EXPECT_EQ(static_cast<engine::Label*>(tower->getChildByName("id"))->getString(), "id:3");
    EXPECT_EQ(static_cast<engine::Label*>(tower->getChildByName("lv"))->getString(), "lv:2");
    EXPECT_EQ(tower->getPosition(), engine::Vec2(200, 300));
    auto* barrier = static_cast<BarrierInfo*>(editor->getBarriers()->getObjectAtIndex(0));
    EXPECT_EQ(barrier->getKind(), 5);
    EXPECT_EQ(barrier->getContentSize(), engine::Size())
        << "\"barrier5\" has no extension: no picture, no size";
    // The whole record stays reachable from the widget, and its integer reads back as text.
    EXPECT_EQ(barrier->getRecord()->valueForKey("pos_x")->str(), "600");

    // The tower bar holds kinds 0-7 side by side.
    ASSERT_NE(editor->getTowerBar(), nullptr);
    ASSERT_EQ(editor->getTowerBar()->getChildrenCount(), 8u);
    const engine::Size w = tower->getContentSize();
    auto* third = static_cast<TowerInfo*>(editor->getTowerBar()->getChildren()[2]);
    EXPECT_EQ(third->getKind(), 2);
    // Kind k is centred at (k + 0.5) widths, so kind 2 stands at 2.5 widths. The width is taken
    // from the loaded tower, which assumes that all kinds are equally wide.
    EXPECT_EQ(third->getPosition(), engine::Vec2(w.width / 2 + 2 * w.width, w.height / 2));

    // A drag moves the widget under the finger only once it is more than 10 pixels away.
    const engine::Vec2 start = tower->getParent()->convertToWorldSpace(tower->getPosition());
    injector->touchBegan(0, start);
    // A move of (6, 6) is about 8.5 pixels long, so it stays under the threshold although both
    // axes changed.
    injector->touchMoved(0, start + engine::Vec2(6, 6));
    EXPECT_FALSE(editor->isMoved());
    EXPECT_EQ(tower->getPosition(), engine::Vec2(200, 300));
    injector->touchMoved(0, start + engine::Vec2(20, 6));
    EXPECT_TRUE(editor->isMoved());
    // The widget follows the step since the last touch point, not since the start: from (6, 6) to
    // (20, 6) is (14, 0), so x goes from 200 to 214. The first 6 pixels, spent under the
    // threshold, are not made up.
    EXPECT_EQ(tower->getPosition(), engine::Vec2(214, 300));
    injector->touchEnded(0, start + engine::Vec2(20, 6));

    // Lives on the stack and is not added to a scene, so init alone has to fill its eight kinds
    // and set its size.
    TowerEditorBar bar;
    ASSERT_TRUE(bar.init());
    EXPECT_EQ(bar.getInner()->getChildrenCount(), 8u);
    EXPECT_EQ(bar.getContentSize(), engine::Size(960, 100));
    // The test writes no file of this name, yet creation succeeds and the name is kept as given.
    ObstacleEditor* stub = ObstacleEditor::create("obstacles.plist");
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->getFileName(), "obstacles.plist");
}

} // namespace
