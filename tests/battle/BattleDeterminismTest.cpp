// A battle replays exactly: the same seed and the same touches give the same state after a
// minute of play, and moving one touch changes it.
#include <gtest/gtest.h>

#include "BattleHarness.h"

namespace {

using battletest::BattleHarness;
using battletest::FakeEnemy;
using battletest::LevelPlan;
using battletest::MapPlan;
using battletest::smallMap;

// One minute of a battle in which the hero can reach the whole map: the waves called one by one
// every five seconds, the hero sent after enemies and to the ground, a pan and a pinch.
// `groundX` is where the last ground tap lands.
std::string playOneMinute(float groundX) {
    BattleHarness h; // seed 11
    MapPlan map = smallMap();
    map.segments = {{0, 0, 1920, 1280}};
    LevelPlan level;
    level.hp = 60;
    for (int i = 0; i < 8; ++i)
        level.waves.push_back({"0,1,2,3,4,5", "1.5", "0,1"});
    h.useSmallBattle(level, map);
    if (!h.start() || !h.runToBattle()) return "did not start";
    auto tapFirstEnemy = [&] {
        auto list = h.all<FakeEnemy>(h.layer->getEnemys());
        if (!list.empty()) h.tapMap(list.front()->getPosition() + engine::Vec2(0, 10));
    };
    for (int frame = 0; frame < 3600; ++frame) {
        if (frame % 300 == 10 && h.layer->getWaveIndex() < h.layer->getWaveCount() - 1) h.callWave();
        if (frame == 100) h.tapMap(engine::Vec2(900, 600));
        if (frame % 200 == 150) tapFirstEnemy();
        if (frame == 900) h.drag(engine::Vec2(500, 300), engine::Vec2(420, 260));
        if (frame == 1500) h.pinch(engine::Vec2(480, 320), 120, 200);
        if (frame == 3300) h.tapMap(engine::Vec2(groundX, 1000));
        h.frames(1);
    }
    return h.stateDigest();
}

TEST(BattleDeterminismTest, TheSameTouchesGiveTheSameBattleAndAMovedTouchAnother) {
    const std::string first = playOneMinute(900);
    const std::string second = playOneMinute(900);
    EXPECT_EQ(first, second);
    // The run did something worth comparing: kills drew random numbers and cost damage.
    EXPECT_NE(first.find("damage 4 "), std::string::npos) << first;
    EXPECT_EQ(first.find("draws 0\n"), std::string::npos) << first;
    EXPECT_NE(playOneMinute(1000), first);
}

} // namespace
