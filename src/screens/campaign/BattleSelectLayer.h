// BattleSelectLayer: the battle selection of the selected chapter map. The chapter map shows a
// flag on every battle won at the current difficulty and a fight flag on the next one, joined
// by roads; a chosen flag waves and slides in the battle's info panel, whose start leads to the
// pre-battle loading screen. The difficulty button opens the difficulty box; a new difficulty
// rebuilds the screen. The chapter chest pays once all five battles of a difficulty are won.
// On entry the story of the newest won battle plays, and the newest flag drops in and the road
// to the next battle fills once per map, difficulty and progress. The battle index and the
// game mode are left in GameData memory; the difficulty and the chest live in the save data.
#pragma once

#include <utility>

#include <json/json.h>

#include "scene/Layer.h"
#include "screens/campaign/BattleInfoProtocol.h"
#include "screens/campaign/BattlePopBoxPorotocol.h"
#include "ui/Control.h"

namespace engine {
class Array;
class ProgressTimer;
class Scene;
class Sprite;
namespace extension {
class ControlButton;
}
} // namespace engine
class BattleInfoNode;
class BattleSelBtn;

class BattleSelectLayer : public engine::Layer, public BattlePopBoxPorotocol, public BattleInfoProtocol {
  public:
    enum ChestState { kChestLocked = 0, kChestClaimable = 1, kChestOpened = 2 };
    enum RewardKind { kRewardHonour = 0, kRewardItem = 5 };
    static constexpr int kBattles = 5;

    // What the roads and flags show at a progress (battles won at the current difficulty, 0-5).
    struct WayPlan {
        int roads = 0;          // roads 0 .. roads-1 are drawn
        bool lastRoadIsBar = false;  // the last one fills as a bar (progress below 5)
        int wonFlags = 0;       // won flags with tags 0 .. wonFlags-1
        bool fightFlag = false; // the fight flag stands on the next battle
        int nextTag = 0;        // the tag (and position index) of the fight flag or fifth flag
        int newestFlag = -1;    // tag of the newest won flag, -1 when none
    };
    static WayPlan wayPlan(int progress);
    // 2 when the reward of the finished difficulty was taken, 1 when all five battles are won,
    // else 0.
    static int chestState(int progress, int rewardTaken);

    // A new scene holding a new battle selection, or null when it cannot be built.
    static engine::Scene* scene();
    // Stores the difficulty of the selected map and fades to a new battle selection (0.5 s,
    // black).
    static void openAtDifficulty(int difficulty);
    static BattleSelectLayer* create();
    bool init() override;
    ~BattleSelectLayer() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void battleInfoCall(BattleInfoNode* panel, int event) override;
    void battleBoxEventsCallBack(BattlePopBox* box, int event) override;

    void buttonPressed(engine::Ref* sender, engine::extension::Control::EventType event);
    void showDSBox(engine::Ref* sender, engine::extension::Control::EventType event);
    void layerExit(engine::Ref* sender, engine::extension::Control::EventType event);

    void showInfoNode();
    void hideInfoNode();
    void infoNodeMoveOutDone();

    void showDSBtn();
    void loadBattleMap();
    void showWay();
    static void wayShowType(engine::ProgressTimer* bar, int type);
    // "bs_qizhi0.png" for every battle.
    static std::string qizhiFileWithLv(int battle);
    engine::extension::ControlButton* controlWithBgFile(const std::string& frame);

    bool shouldShowUnlockAnimation();
    void unlockAnimationPlayed();
    void showUnlockAnimation();
    void runFigthFlagAnimation();
    void runQizhiAnimation();
    void stopQizhiAnimation();
    void qizhiAnimation(float dt);

    bool shouldShowRewardAnimation() const { return _chestState == kChestClaimable; }
    void showRewardsAnimation();
    // Grants the chest's reward; false (nothing granted, the chest stays claimable) when the
    // item table offers no item to draw.
    bool getBattleRewards();
    // {kind 5, item kind} or {kind 0, honour} for the selected map and its current difficulty.
    std::pair<int, int> getBattleRewardData();
    void showBoxOpenParticle();
    void showBoxIdleAnimation(float delay);

    void layerFadeOut(const std::function<void()>& done);
    void showTutorial(int step);
    // Not started by anything: plays the battle stories after `storyId` one by one.
    void storyOverCallback(int storyId);
    // Not called by anything.
    engine::Array* genWayPoints(const engine::Vec2& a, const engine::Vec2& b);
    void loadPt() {}
    void gameStart() {}
    void stopBoxIdleAnimation() {}

    int getChestState() const { return _chestState; }
    engine::Sprite* getMapImage() const { return _mapImage; }
    engine::Sprite* getChest() const;
    BattleInfoNode* getInfoNode() const { return _infoNode; }
    BattleSelBtn* getDifficultyButton() const { return _difficultyBtn; }
    engine::extension::ControlButton* getFightFlag() const { return _fightFlag; }
    engine::extension::ControlButton* getWavingFlag() const { return _wavingFlag; }
    engine::extension::ControlButton* getNewestFlag() const { return _newestFlag; }
    engine::ProgressTimer* getRoadBar() const { return _roadBar; }
    bool isPopUpOpen() const { return _popUpOpen; }
    const Json::Value& getMapConfig() const { return _mapConfig; }

  private:
    void chestTapped();
    void finishUnlock();
    void fillRoad();
    void dropEffects();
    std::string unlockKey() const;

    bool _popUpOpen = false;
    int _chestState = kChestLocked;
    engine::Sprite* _mapImage = nullptr;
    BattleInfoNode* _infoNode = nullptr;
    BattleSelBtn* _difficultyBtn = nullptr;
    engine::extension::ControlButton* _fightFlag = nullptr;
    engine::extension::ControlButton* _wavingFlag = nullptr;
    engine::ProgressTimer* _roadBar = nullptr;
    engine::extension::ControlButton* _newestFlag = nullptr;
    int _wavingFrame = 0;
    engine::extension::Control::State _wavingState = engine::extension::Control::State::NORMAL;
    Json::Value _mapConfig;
};
