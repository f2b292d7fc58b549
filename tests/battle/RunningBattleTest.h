// The fixture of the battle layer's tests: the harness with enemies that stand where they
// spawn, a start on the small fixture battle that runs to the end of the count-down, and
// enemies put straight onto the battle's list.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "BattleHarness.h"

class RunningBattleTest : public ::testing::Test {
  protected:
    RunningBattleTest() : h(battletest::BattleHarness::inert()) {}
    explicit RunningBattleTest(const battletest::BattleHarness::Options& options) : h(options) {}

    void startRunning(const battletest::LevelPlan& level = battletest::smallLevel(),
                      const battletest::MapPlan& map = battletest::smallMap()) {
        h.useSmallBattle(level, map);
        ASSERT_NE(h.start(), nullptr);
        ASSERT_TRUE(h.runToBattle());
    }
    // A standing enemy of the type worth `gold`, on the map and the battle's list.
    battletest::FakeEnemy* addEnemy(const engine::Vec2& at, int type = 0, int gold = 10) {
        battletest::FakeEnemy* e = battletest::FakeEnemy::create(type, false);
        e->gold = gold;
        e->setPosition(at);
        h.layer->getTiledMap()->addChild(e);
        h.layer->getEnemys()->addObject(e);
        return e;
    }
    std::vector<battletest::FakeEnemy*> enemies() const {
        return h.all<battletest::FakeEnemy>(h.layer->getEnemys());
    }

    battletest::BattleHarness h;
};
