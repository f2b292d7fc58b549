// The first editor's whole road, by taps and typing only, for a shipped level, the fixture
// level and a new one at two view sizes: the base values, a wave added and filled from the
// palette, an enemy deleted, wave fields edited, barriers taken out of the palette, moved and
// binned, each view saved; then the battle loads the level the editor wrote and finds what the
// editor showed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorTestSupport.h"
#include "battle/BattleLevel.h"
#include "battle/Wave.h"
#include "render/Sprite.h"

namespace {

// Sends six cases, three kinds of level at two view sizes, through one long chain of taps in which
// each stage builds on what the one before left. The base values, waves and barriers are edited
// and saved in their own views, and view() fetches and checks the layer after a change of view.
// The edited waves and barriers are copied out of the layer. BattleLevel::load then gets the same
// scene and level numbers, and its result is held against those copies.
struct Case {
    const char* name;
    float width, height;
    int scene, level;
    bool fixtureLevel; // the fixture level file and map stand in the content
    bool fixtureMap;   // the fixture map stands in for the level's own
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RoundTripTest : public editortest::EditorTest, public testing::WithParamInterface<Case> {
  protected:
    RoundTripTest() : EditorTest(GetParam().width, GetParam().height) {}

    // Both checks are non-fatal because the function returns a value, and a layer showing the
    // wrong view is returned all the same. The callers' ASSERT_NE therefore stops the test only
    // when no layer is shown.
    Editor_Enter_Layer* view(int id) {
        frames(2);
        Editor_Enter_Layer* layer = shown<Editor_Enter_Layer>();
        EXPECT_NE(layer, nullptr);
        EXPECT_EQ(layer ? layer->getView() : 0, id);
        return layer;
    }
    // Takes palette picture `c` straight up out of the palette and drops it at `to`.
    void takeBarrier(int c, const engine::Vec2& to) {
        // Pictures stand 140 design units apart from x 100, so c = 2 is touched at 380 and c = 4
        // at 660.
        const engine::Vec2 at = design(100 + 140.0f * c, 30);
        injector->touchBegan(0, at);
        injector->touchMoved(0, engine::Vec2(at.x, design(0, 150).y));
        injector->touchMoved(0, to);
        injector->touchEnded(0, to);
    }
    void swipeUp() {
        drag(design(800, 300), design(800, 380));
        frames(10);
    }
};

TEST_P(RoundTripTest, TheBattleLoadsWhatTheEditorShowedAndSaved) {
    const Case& c = GetParam();
    // Five levels to a scene, both counted from zero: scene 1 level 1 is 6, scene 12 level 0 is 60
    // and scene 12 level 1 is 61. The battle has to arrive at the same number from its request.
    const int index = c.scene * 5 + c.level;
    if (c.fixtureLevel)
        writeOverlay("data/levelData/levelData" + std::to_string(index) + ".plist",
                     editortest::readText(editortest::fixture("editor_level.plist")));
    if (c.fixtureMap) useFixtureMap(index);

    // Choice, then the base values.
    Editor_Enter_Layer* layer = openFirst(Editor_Enter_Layer::kChoiceView);
    ASSERT_NE(layer, nullptr);
    typeInto(layer->getSceneField(), design(550, 380), std::to_string(c.scene));
    typeInto(layer->getLevelField(), design(550, 280), std::to_string(c.level));
    tap(design(610, 120));
    ASSERT_NE(view(Editor_Enter_Layer::kMenuView), nullptr);
    tap(design(480, 420));
    layer = view(Editor_Enter_Layer::kBaseView);
    ASSERT_NE(layer, nullptr);
    // In row order: castle hp, gold, barrier gold factor, barrier hp factor and enemy factor, as
    // the checks on the loaded level show. The five differ, so two swapped rows would be noticed.
    const char* const values[] = {"25", "800", "0.5", "2", "1.5"};
    for (int row = 0; row < 5; ++row)
        typeInto(layer->getBaseFields()[row], design(450, 450 - 100.0f * row), values[row]);
    tap(design(700, 400));
    frames(1);
    EXPECT_EQ(bannerOn(layer), "保存成功");
    tap(design(700, 240));
    ASSERT_NE(view(Editor_Enter_Layer::kMenuView), nullptr);

    // The waves.
    tap(design(480, 340));
    layer = view(Editor_Enter_Layer::kWaveView);
    ASSERT_NE(layer, nullptr);
    const int before = layer->getLevel().waveCount();
    tap(design(760, 610)); // add a wave
    tap(design(360, 40));  // palette type 3 and type 5 into it
    tap(design(560, 40));
    ASSERT_EQ(layer->getLevel().waveCount(), before + 1);
    EXPECT_EQ(layer->getLevel().enemyLists.back(), (std::vector<std::string>{"3", "5"}));
    // A copy, since the next tap changes the list itself. It is read after the wave was added, so
    // index 0 exists even for a level that began without waves.
    const std::vector<std::string> firstWave = layer->getLevel().enemyLists[0];
    tap(design(140, 510)); // the first enemy of wave 1
    // Adding one on the left avoids an unsigned subtraction that would wrap round if firstWave
    // were empty.
    ASSERT_EQ(layer->getLevel().enemyLists[0].size() + 1, firstWave.size());
    typeInto(layer->getIntervalFields()[0], design(630, 510), "2.5");
    typeInto(layer->getGoldFields()[0], design(695, 510), "3");
    typeInto(layer->getStrengthFields()[0], design(760, 510), "1.2");
    typeInto(layer->getRouteFields()[0], design(825, 510), "1,7");
    tap(design(200, 600));
    EXPECT_EQ(bannerOn(layer), "保存成功");
    const EditorLevelData& waves = layer->getLevel();
    // The name waves refers into the layer, so the lists are copied here, before the tap that
    // leaves the view.
    const std::vector<std::vector<std::string>> enemies = waves.enemyLists;
    const std::vector<std::string> durations = waves.durations, scales = waves.scales,
                                   golds = waves.goldScales, ways = waves.ways;
    EXPECT_EQ(durations[0], "2.5");
    tap(design(100, 600));
    ASSERT_NE(view(Editor_Enter_Layer::kMenuView), nullptr);

    // The barriers.
    tap(design(480, 260));
    layer = view(Editor_Enter_Layer::kBarrierView);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getTiledMap(), nullptr);
    const int barriersBefore = static_cast<int>(layer->getPlacedBarriers().size());
    takeBarrier(2, design(600, 450));
    swipeUp();
    takeBarrier(4, design(700, 200));
    ASSERT_EQ(static_cast<int>(layer->getPlacedBarriers().size()), barriersBefore + 2);
    // The first barrier moves; the last one goes to the bin.
    const engine::Vec2 first = layer->getPlacedBarriers()[0]->getPosition();
    // The grab point is 10 units above the barrier's position. That offset is vertical only, so x
    // after the drop follows from design(300, 0) alone.
    drag(first + engine::Vec2(0, 10), design(300, 300));
    swipeUp();
    // The position is read again after the swipe. The last barrier is the type 4 one dropped
    // second, so binning it leaves type 2 at the end of the list.
    drag(layer->getPlacedBarriers().back()->getPosition() + engine::Vec2(0, 10), design(480, 580));
    ASSERT_EQ(static_cast<int>(layer->getPlacedBarriers().size()), barriersBefore + 1);
    tap(design(880, 580));
    EXPECT_EQ(bannerOn(layer), "保存成功");
    struct Barrier {
        int id;
        engine::Vec2 at;
        std::string places;
    };
    std::vector<Barrier> barriers;
    for (engine::Ref* r : *layer->getLevel().getBarriers()) {
        auto* record = static_cast<engine::Dictionary*>(r);
        barriers.push_back({record->valueForKey("id")->intValue(),
                            engine::Vec2(record->valueForKey("pos_x")->floatValue(),
                                         record->valueForKey("pos_y")->floatValue()),
                            record->valueForKey("place_id")->str()});
    }
    EXPECT_EQ(barriers.back().id, 2);
    // The saved x is twice the view x once the view's width is scaled back to 960: the divisor is
    // 1 at width 960 and about 1.333 at 1280.
    EXPECT_NEAR(barriers[0].at.x, 2 * design(300, 0).x / (c.width / 960), 1e-3);

    // The battle's reading of the writable copy.
    LevelRequest request;
    request.mapTag = c.scene;
    request.battleIndex = c.level;
    std::string error;
    BattleLevel* level = BattleLevel::load(request, &error);
    ASSERT_NE(level, nullptr) << error;
    // The battle must pick the copy in the writable folder over a level file of the same number in
    // the content.
    EXPECT_EQ(level->getLevelFile(), writablePath("levelData" + std::to_string(index) + ".plist"));
    EXPECT_EQ(level->getCastleHp(), 25);
    EXPECT_EQ(level->getGold(), 800);
    EXPECT_FLOAT_EQ(level->getEnemyScale(), 1.5f);
    EXPECT_FLOAT_EQ(level->getBarrierGoldScale(), 0.5f);
    EXPECT_FLOAT_EQ(level->getBarrierHpScale(), 2);
    ASSERT_EQ(level->getWaveCount(), static_cast<int>(enemies.size()));
    const int routes = static_cast<int>(level->getRoutes()->count());
    for (int i = 0; i < level->getWaveCount(); ++i) {
        SCOPED_TRACE(i);
        auto* wave = static_cast<Wave*>(level->getWaves()->getObjectAtIndex(i));
        std::vector<int> types;
        for (const auto& t : enemies[i])
            types.push_back(std::atoi(t.c_str()));
        EXPECT_EQ(wave->getEnemyTypes(), types);
        EXPECT_FLOAT_EQ(wave->getSpawnRate(), std::stof(durations[i]));
        // The level's enemy factor is multiplied into the wave's own scale: wave 1 was typed as
        // 1.2, so 1.2 x 1.5 = 1.8 is expected.
        EXPECT_FLOAT_EQ(wave->getPropertyScale(), std::stof(scales[i]) * 1.5f);
        EXPECT_FLOAT_EQ(wave->getGoldScale(), std::stof(golds[i]));
        std::vector<std::string> pieces;
        Editor_Enter_Layer::splitString(ways[i], ",", pieces);
        std::vector<int> expected;
        // Numbers at or past the route count are left out. With two routes "1,7" gives {1}; with
        // one route nothing is left and the fallback below makes it {0}.
        for (const auto& p : pieces)
            if (std::atoi(p.c_str()) < routes) expected.push_back(std::atoi(p.c_str()));
        if (expected.empty()) expected.push_back(0);
        EXPECT_EQ(wave->getWays(), expected);
    }
    EXPECT_EQ(ways[0], "1,7") << "the routes as typed; the battle drops those that name no route";
    ASSERT_EQ(level->getBarriers().size(), barriers.size());
    for (std::size_t i = 0; i < barriers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(level->getBarriers()[i].id, barriers[i].id);
        EXPECT_NEAR(level->getBarriers()[i].position.x, barriers[i].at.x, 1e-3);
        EXPECT_NEAR(level->getBarriers()[i].position.y, barriers[i].at.y, 1e-3);
        std::vector<int> places;
        std::vector<std::string> pieces;
        Editor_Enter_Layer::splitString(barriers[i].places, ",", pieces);
        for (const auto& p : pieces)
            places.push_back(std::atoi(p.c_str()));
        EXPECT_EQ(level->getBarriers()[i].placeIds, places);
    }
    EXPECT_TRUE(level->getTowers().empty()) << "the editor writes no preset towers";
}

// Scene 12 level 0 gets both the level file and the map from the fixture. Level 1 gets the map
// alone, so no level file is laid down for the editor to start from.
const Case kCases[] = {
    {"shipped", 960, 640, 1, 1, false, false},  {"shippedWide", 1280, 720, 1, 1, false, false},
    {"fixture", 960, 640, 12, 0, true, true},   {"fixtureWide", 1280, 720, 12, 0, true, true},
    {"newLevel", 960, 640, 12, 1, false, true}, {"newLevelWide", 1280, 720, 12, 1, false, true},
};
INSTANTIATE_TEST_SUITE_P(Levels, RoundTripTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
