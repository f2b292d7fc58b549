// What a battle's end leaves in the save file: a won battle changes exactly its victory rows
// (count, progress, unlocks, stories, achievements, best score); a lost or quit battle changes
// nothing but the stored volumes. Every battle ends through the game's own HUD: its victory
// screen, its failure box after the grey-out, its pause box. Every diff is printed.
#include <algorithm>
#include <cstdio>

#include "BattleFlowTest.h"
#include "base/Random.h"
#include "ui/MenuItem.h"
#include "ui/ControlSlider.h"

namespace {

using flowtest::BattleFlowTest;
using Lines = std::vector<std::string>;

class VictorySaveTest : public BattleFlowTest {
  protected:
    VictorySaveTest() : BattleFlowTest(battletest::BattleHarness::withRealParts()) {}
    // The HUD's child of that class, once it shows one (null after a few seconds).
    template <class T> T* onHud(float seconds = 3) {
        T* found = nullptr;
        secondsUntil(
            [&] {
                for (engine::Node* child : h.realHud()->getChildren())
                    if (auto* t = dynamic_cast<T*>(child)) found = t;
                return found != nullptr;
            },
            seconds);
        return found;
    }
    void SetUp() override {
        // The real achievement and story records behind the save data's hooks.
        AchievementData::installHook();
        StoryDialogManager::installHook();
        startBattle();
    }
    // Wins the running battle with `castle` of its 20 castle points kept, the battle selected
    // in GameData: the HUD shows the victory screen; returns the save's diff, sorted.
    Lines win(int castle) {
        h.layer->reduceHp(h.layer->getCastleHp() - castle);
        const SaveDump before = dumpSave();
        h.layer->gameWin();
        VictoryLayer* v = onHud<VictoryLayer>();
        EXPECT_NE(v, nullptr);
        h.frames(2);
        Lines diff = sorted(saveDiff(before, dumpSave()));
        for (const std::string& line : diff)
            std::printf("    %s\n", line.c_str());
        if (v) v->removeFromParent();
        return diff;
    }
    static Lines sorted(Lines lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The diff without the stored volumes.
    static Lines withoutVolumes(const Lines& lines) {
        Lines out;
        for (const std::string& line : lines)
            if (line.rfind("game_data[music_value]", 0) != 0 && line.rfind("game_data[sound_value]", 0) != 0)
                out.push_back(line);
        return out;
    }
    static std::string story(int id) {
        return "story_dialog[" + std::to_string(id) + "] + tag=" + std::to_string(id) +
               " play_count=0 need_to_play=1 exten={}";
    }
    // Loses the running battle (an enemy killed first) and takes a choice of the failure box;
    // returns the save's diff once the next screen runs.
    Lines loseAndChoose(int choice) {
        const SaveDump before = dumpSave();
        killAnEnemyWithoutDrops();
        h.layer->reduceHp(h.layer->getCastleHp());
        h.frames(2);
        // Over, and paused under the grey-out.
        EXPECT_TRUE(h.layer->gameIsStop());
        EXPECT_EQ(h.layer->getPreviousGameState(), kGameStateOver);
        FailLayer* box = onHud<FailLayer>();
        if (!box) return {"no failure box"};
        h.frames(30);
        box->btnPressed(box->getChildByTag(choice), engine::extension::Control::EventType::TOUCH_UP_INSIDE);
        h.frames(240);
        Lines diff = saveDiff(before, dumpSave());
        for (const std::string& line : diff)
            std::printf("    %s\n", line.c_str());
        return diff;
    }
    // Quits the running battle through the HUD's pause box (the music slider moved first).
    Lines quitThroughThePauseBox(int event, float music) {
        const SaveDump before = dumpSave();
        killAnEnemyWithoutDrops();
        tapNode(h.realHud()->getBackItem());
        PauseBox* box = h.realHud()->getPauseBox();
        if (!box) return {"no pause box"};
        h.frames(45);
        dynamic_cast<engine::extension::ControlSlider*>(box->getChildByName("music"))->setValue(music);
        tapNode(box->getLayout()->findChildByNameRecursive(event == PauseBox::kEventRestart ? "btn_restart"
                                                                                             : "btn_back_home"));
        h.frames(240);
        Lines diff = saveDiff(before, dumpSave());
        for (const std::string& line : diff)
            std::printf("    %s\n", line.c_str());
        return diff;
    }
    // A standing enemy on the battle's list, killed by the controlled hero with no drop drawn.
    void killAnEnemyWithoutDrops() {
        battletest::FakeEnemy* e = battletest::FakeEnemy::create(0, false);
        e->setPosition(900, 600);
        h.layer->getTiledMap()->addChild(e);
        h.layer->getEnemys()->addObject(e);
        engine::RandomSource::getInstance()->setScriptedSequence({0x7F000000u});
        e->reduceHp(e->hp, 4);
    }
};

TEST_F(VictorySaveTest, AWonCampaignBattleChangesExactlyItsVictoryRows) {
    const struct {
        int map, battle, difficulty, castle;
        std::vector<int> attack, defence;
        Lines diff;
    } cases[] = {
        {1,
         2,
         1,
         20,
         {4},
         {11},
         {"game_data[victory_times].value: 0 -> 1", "mapData[1].dlv1: 0 -> 3",
          R"(mapData[1].exten: {} -> {"battle":{"2":{"1":{"score":"3"}}}})", story(1007)}},
        // The last battle of a map opens the next map and its house story.
        {3,
         4,
         2,
         18,
         {4},
         {11},
         {"game_data[victory_times].value: 0 -> 1", "mapData[3].dlv2: 0 -> 5",
          R"(mapData[3].exten: {} -> {"battle":{"4":{"2":{"score":"1"}}}})", "mapData[4].unlock: 0 -> 1",
          story(1019), story(404)}},
        // The last map's last battle: its difficulty achievement, no map after it; its story is 1052.
        {10,
         4,
         0,
         19,
         {4},
         {11},
         {"achievementTable[6].get: -1 -> 0", "game_data[victory_times].value: 0 -> 1",
          "mapData[10].dlv0: 0 -> 5", R"(mapData[10].exten: {} -> {"battle":{"4":{"0":{"score":"2"}}}})",
          story(1052), story(411)}},
        // Hero 20 on map 2 and hero 0 on map 4 count for their records.
        {2,
         4,
         2,
         20,
         {4},
         {20},
         {"achievementTable[9].get: -1 -> 0", "game_data[victory_times].value: 0 -> 1",
          "mapData[2].dlv2: 0 -> 5", R"(mapData[2].exten: {} -> {"battle":{"4":{"2":{"score":"3"}}}})",
          "mapData[3].unlock: 0 -> 1",
          R"(record_table[jyg] + tag=jyg info={"difficulty_0":[],"difficulty_1":[],"difficulty_2":[4]})",
          story(1014), story(403)}},
        {4,
         1,
         0,
         14,
         {0},
         {11},
         {"game_data[victory_times].value: 0 -> 1", "mapData[4].dlv0: 0 -> 2",
          R"(mapData[4].exten: {} -> {"battle":{"1":{"0":{"score":"0"}}}})",
          R"(record_table[yzl] + tag=yzl info={"difficulty_0":[1],"difficulty_1":[],"difficulty_2":[]})",
          story(1021)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "map " << c.map << " battle " << c.battle << " difficulty " << c.difficulty);
        std::printf("map %d, battle %d, difficulty %d, %d of 20 kept:\n", c.map, c.battle, c.difficulty,
                    c.castle);
        h.lineUp(c.attack, c.defence);
        h.select(c.map, c.battle, c.difficulty);
        h.layer->reduceHp(h.layer->getCastleHp() - 20);
        // Each case on a fresh save: undo the victory count of the case before.
        GameData::shareData()->setIntForKey(0, "victory_times");
        EXPECT_EQ(win(c.castle), sorted(c.diff));
    }
}

TEST_F(VictorySaveTest, ABestScoreIsOnlyRaisedAndARepeatedBattleCountsOnlyTheVictory) {
    h.select(1, 2, 1);
    win(20);
    std::printf("the same battle again, one star:\n");
    EXPECT_EQ(win(18), Lines{"game_data[victory_times].value: 1 -> 2"});
    EXPECT_EQ(GameData::shareData()->getBattleScore(1, 2, 1), 3);
    // An earlier battle of a map already further on leaves the progress alone.
    h.select(1, 0, 1);
    std::printf("an earlier battle of the same map, two stars:\n");
    EXPECT_EQ(win(19), sorted({"game_data[victory_times].value: 2 -> 3",
                               R"(mapData[1].exten: {"battle":{"2":{"1":{"score":"3"}}}} -> )"
                               R"({"battle":{"0":{"1":{"score":"2"}},"2":{"1":{"score":"3"}}}})",
                               story(1005)}));
}

TEST_F(VictorySaveTest, AWonChallengeRaisesItsRewardFromZeroOnlyAndItsScore) {
    GameData* data = GameData::shareData();
    const struct {
        int reward, score, castle;
        Lines diff;
    } cases[] = {
        {0, -1, 20, {"cMapData[0,1].reward: 0 -> 1", "cMapData[0,1].score: -1 -> 3"}},
        {1, 1, 19, {"cMapData[0,1].score: 1 -> 2"}},
        {2, 3, 18, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        data->getCMapData(0, 1);
        data->selSelectCMap(0, 1);
        data->setGameMode(1);
        data->updateCMapData(0, 1, "reward", std::to_string(c.reward));
        data->updateCMapData(0, 1, "score", std::to_string(c.score));
        data->setIntForKey(0, "victory_times");
        std::printf("challenge city 0 tag 1, reward %d, score %d, %d of 20 kept:\n", c.reward, c.score,
                    c.castle);
        Lines want = c.diff;
        want.push_back("game_data[victory_times].value: 0 -> 1");
        h.layer->reduceHp(h.layer->getCastleHp() - 20);
        EXPECT_EQ(win(c.castle), sorted(want));
    }
}

TEST_F(VictorySaveTest, ALostBattleRetriedChangesNothing) {
    EXPECT_EQ(loseAndChoose(FailLayer::kTagRetry), Lines{});
    ASSERT_NE(GameLayer::currentLayer(), nullptr);
    EXPECT_EQ(GameLayer::currentLayer()->getCastleHp(), 20);
}

TEST_F(VictorySaveTest, ALostBattleLeftForTheCityChangesNothing) {
    EXPECT_EQ(loseAndChoose(FailLayer::kTagMain), Lines{});
    EXPECT_EQ(runningScreen(), "city");
}

TEST_F(VictorySaveTest, ABattleQuitThroughThePauseBoxChangesNothingButTheVolumes) {
    const struct {
        int event;
        float music;
        const char* change;
    } cases[] = {{PauseBox::kEventRestart, 0.25f, "1.00 -> 0.25"},
                 {PauseBox::kEventHome, 0.5f, "0.25 -> 0.50"}};
    for (const auto& c : cases) {
        const int event = c.event;
        SCOPED_TRACE(event);
        Lines diff = quitThroughThePauseBox(event, c.music);
        EXPECT_EQ(withoutVolumes(diff), Lines{});
        EXPECT_EQ(diff, Lines{std::string("game_data[music_value].value: ") + c.change});
        if (event == PauseBox::kEventRestart) {
            // The restarted battle runs on the same test: quit that one too.
            ASSERT_NE(GameLayer::currentLayer(), nullptr);
            h.layer = GameLayer::currentLayer();
            ASSERT_TRUE(h.runToBattle());
        } else {
            EXPECT_EQ(runningScreen(), "city");
        }
    }
}

} // namespace
