// One pass through every screen of the second editor by taps and typing: each screen's save
// keeps the others' keys, the file holds what was typed, and a level file built from
// jw::Configuration's readers loads in the battle with the same values.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "battle/BattleLevel.h"
#include "battle/Wave.h"
#include "editor/ChooiseSceneDataLayer.h"
#include "editor/EditorDataFile.h"
#include "editor/EditorMapLayer.h"
#include "editor/EditorMonsterOrderLayer.h"
#include "editor/LevelInitDataLayer.h"
#include "editor/LevelMonsterDataLayer.h"
#include "editor/MenuScene.h"

namespace {

// Walks the menu, scene choice, monster data, base values, wave order and map editor in one test,
// so a screen that fails to open stops the rest. After a change of screen the new layer is fetched
// with shown(), and the base values layer is fetched anew when it comes back. The saved file is
// then read directly, and after that through the readers, whose four results are put together as a
// level for BattleLevel::load.
class SecondEditorPassTest : public editortest::EditorTest {};

TEST_F(SecondEditorPassTest, EveryScreenSavesItsOwnKeysAndTheReadersFeedTheBattle) {
    // Scene 2, level 3 on screen: file index 1 x 5 + 2 = 7, over the fixture map.
    useFixtureMap(7);
    director->replaceScene(MenuScene::scene());
    ASSERT_NE(shown<MenuScene>(), nullptr);
    tap(design(480, 450));
    ChooiseSceneDataLayer* choice = shown<ChooiseSceneDataLayer>();
    ASSERT_NE(choice, nullptr);
    typeInto(choice->getSceneField(), design(600, 400), "2");
    typeInto(choice->getLevelField(), design(600, 300), "3");
    tap(design(600, 100));

    LevelMonsterDataLayer* monsters = shown<LevelMonsterDataLayer>();
    ASSERT_NE(monsters, nullptr);
    typeInto(monsters->getField(0, 0), design(190, 480), "55");
    // Column 1 is the hp list and row 16 the 17th and last type, so both ends of the table are
    // typed into.
    typeInto(monsters->getField(1, 16), design(780, 165), "999");
    tap(design(770, 60));

    LevelInitDataLayer* base = shown<LevelInitDataLayer>();
    ASSERT_NE(base, nullptr);
    typeInto(base->getFields()[0], design(450, 450), "30");
    typeInto(base->getFields()[1], design(450, 350), "700");
    tap(design(770, 60)); // the wave order editor

    EditorMonsterOrderLayer* waves = shown<EditorMonsterOrderLayer>();
    ASSERT_NE(waves, nullptr);
    tap(design(900, 595)); // a wave
    frames(1);
    tap(design(900, 595)); // and another
    frames(1);
    ASSERT_EQ(waves->getRows().size(), 2u);
    // Type n sits at x = 90 x n + 50, which puts type 4 at 410. A tap on the palette goes to the
    // last wave; the drag further down is what reaches the earlier one.
    tap(design(90 * 4 + 50, 60)); // type 4 twice into the last wave
    frames(1);
    tap(design(90 * 4 + 50, 60));
    frames(1);
    // Type 2 straight up out of the palette, then onto wave 1's label.
    injector->touchBegan(0, design(90 * 2 + 50, 60));
    // Only y changes here, by 20, before the touch goes sideways to x 60.
    injector->touchMoved(0, design(90 * 2 + 50, 80));
    injector->touchMoved(0, design(60, 510));
    injector->touchEnded(0, design(60, 510));
    frames(2);
    typeInto(waves->getRows()[0].interval, design(850, 500), "2.5");
    tap(design(800, 595)); // back, saving

    base = shown<LevelInitDataLayer>();
    ASSERT_NE(base, nullptr);
    // The layer fetched on return shows the gold typed earlier, so the visit to the wave editor
    // did not lose it.
    EXPECT_EQ(base->getFields()[1]->getString(), "700");
    tap(design(770, 160)); // the map editor
    EditorMapLayer* map = shown<EditorMapLayer>();
    ASSERT_NE(map, nullptr);
    swipe(100);
    // Tower 5 (at design (600, 80)) onto place tower1, whose centre is design (620, 215).
    drag(design(600, 80), design(620, 215));
    frames(2);
    swipe(100);
    swipe(100);                              // the barrier palette
    drag(design(300, 60), design(400, 500)); // barrier 1
    frames(2);
    swipe(-100);
    swipe(100);
    swipe(100); // the towers again, for their save button
    // The tap below is meant for the tower palette's save button, so the test stops here if the
    // swipes ended elsewhere.
    ASSERT_EQ(map->getShownPalette(), EditorMapLayer::kTowerPalette);
    tap(design(900, 80));
    ASSERT_NE(shown<LevelInitDataLayer>(), nullptr);

    // The file holds every screen's keys.
    engine::Dictionary* root = editortest::readPlist(writablePath("Test2levelData7.plist"));
    ASSERT_NE(root, nullptr);
    // One speed was typed, but the save writes the full list of 17, untouched rows included.
    const std::vector<std::string> speeds = EditorDataFile::texts(root->objectForKey("DataSpeed"));
    ASSERT_EQ(speeds.size(), 17u);
    EXPECT_EQ(speeds[0], "55");
    EXPECT_EQ(EditorDataFile::textAt(root->objectForKey("DataValue"), 16, ""), "999");
    EXPECT_EQ(EditorDataFile::texts(root->objectForKey("DataMoney")).size(), 17u);
    // The first two were typed; the others are the screen's defaults.
    EXPECT_EQ(EditorDataFile::texts(root->objectForKey("homeValueMoney")),
              (std::vector<std::string>{"30", "700", "1.0", "1"}));
    auto* data = static_cast<engine::Dictionary*>(root->objectForKey("wavedata"));
    ASSERT_NE(data, nullptr);
    // The key uses the zero-based numbers, unlike the 2 and 3 typed on the choice screen.
    auto* list = static_cast<engine::Array*>(data->objectForKey("scene1level2"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(EditorDataFile::texts(list->getObjectAtIndex(0)), std::vector<std::string>{"2"});
    EXPECT_EQ(EditorDataFile::texts(list->getObjectAtIndex(1)), (std::vector<std::string>{"4", "4"}));
    // Wave 1 has the typed 2.5, wave 2 the default of 10.
    EXPECT_EQ(EditorDataFile::texts(data->objectForKey("timelag")), (std::vector<std::string>{"2.5", "10"}));
    EXPECT_EQ(EditorDataFile::texts(data->objectForKey("timeRaio")), (std::vector<std::string>{"1", "1"}));
    auto* preset = static_cast<engine::Dictionary*>(root->objectForKey("DataPreset"));
    ASSERT_NE(preset, nullptr);
    auto* towers = static_cast<engine::Array*>(preset->objectForKey("DataPresetTown"));
    ASSERT_EQ(towers->count(), 1);
    // Id, level and place name; the battle later turns "tower1" into place id 1.
    EXPECT_EQ(EditorDataFile::texts(towers->getObjectAtIndex(0)),
              (std::vector<std::string>{"5", "0", "tower1"}));
    auto* barriers = static_cast<engine::Array*>(preset->objectForKey("DataPresetBarrier"));
    ASSERT_EQ(barriers->count(), 1);
    // The drop at design (400, 500) is stored doubled, as text with six decimals.
    EXPECT_EQ(EditorDataFile::texts(barriers->getObjectAtIndex(0)),
              (std::vector<std::string>{"1", "800.000000", "1000.000000"}));

    // A level file made of the readers' output, loaded by the battle.
    engine::Dictionary* level = engine::Dictionary::create();
    // The preset readers give null for a file without "DataPreset", so the barrier and tower calls
    // below rely on the asserts on the preset above.
    level->setObject(jw::Configuration::EditorGetDataMap(1, 2), "map");
    level->setObject(jw::Configuration::EditorGetDataSendMonster(1, 2), "wave");
    level->setObject(jw::Configuration::EditorGetDataBarrier(1, 2), "barrier");
    level->setObject(jw::Configuration::EditorGetDataTown(1, 2), "tower");
    // Index 7 again, 1 x 5 + 2, which is the file the battle looks for with mapTag 1 and
    // battleIndex 2.
    ASSERT_TRUE(engine::writeDictionaryToFile(level, writablePath("levelData7.plist")));
    LevelRequest request;
    request.mapTag = 1;
    request.battleIndex = 2;
    std::string error;
    BattleLevel* battle = BattleLevel::load(request, &error);
    ASSERT_NE(battle, nullptr) << error;
    EXPECT_EQ(battle->getCastleHp(), 30);
    EXPECT_EQ(battle->getGold(), 700);
    ASSERT_EQ(battle->getWaveCount(), 2);
    auto* first = static_cast<Wave*>(battle->getWaves()->getObjectAtIndex(0));
    auto* second = static_cast<Wave*>(battle->getWaves()->getObjectAtIndex(1));
    EXPECT_EQ(first->getEnemyTypes(), std::vector<int>{2});
    EXPECT_EQ(second->getEnemyTypes(), (std::vector<int>{4, 4}));
    EXPECT_FLOAT_EQ(first->getSpawnRate(), 2.5f);
    EXPECT_FLOAT_EQ(second->getSpawnRate(), 10);
    EXPECT_FLOAT_EQ(second->getPropertyScale(), 1);
    EXPECT_FLOAT_EQ(second->getGoldScale(), 1);
    EXPECT_EQ(second->getWays(), std::vector<int>{0});
    ASSERT_EQ(battle->getTowers().size(), 1u);
    EXPECT_EQ(battle->getTowers()[0].id, 5);
    EXPECT_EQ(battle->getTowers()[0].lv, 0);
    EXPECT_EQ(battle->getTowers()[0].placeId, 1);
    ASSERT_EQ(battle->getBarriers().size(), 1u);
    EXPECT_EQ(battle->getBarriers()[0].id, 1);
    // Whole numbers of this size are exact in a float, so plain equality works after the trip
    // through text.
    EXPECT_EQ(battle->getBarriers()[0].position, engine::Vec2(800, 1000));
}

} // namespace
