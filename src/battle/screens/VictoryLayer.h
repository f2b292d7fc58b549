// VictoryLayer: the screen over a won battle. Its score view grades the battle with up to three
// stars from the castle points kept, shows the hero that dealt the most damage and the damage
// totals; its creation writes the victory into the save data (victory count, progress, unlocks,
// stories, achievements, best score) in one transaction, so a victory is in the file whole or
// not at all. In campaign battles the score view gives way to the reward view of three reward
// boxes (VictoryLayerRewards.cpp), after which a rate-us prompt may follow; other buttons lead
// to the city, the battle selection or the city's challenge box, and a share button sends a
// screenshot to WeChat for 50 honour once per successful share.
//
// The battle is read from GameLayer::currentLayer() (castle points, damage records), the
// selection from GameData (map, battle, difficulty, game mode).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include <json/json.h>

#include "platform/WxManagerProtocal.h"
#include "scene/Node.h"

namespace engine {
namespace ui {
class Button;
}
} // namespace engine

class CusAlertBox;
class RewardBox;

class VictoryLayer : public engine::Node, public WxManagerProtocal {
  public:
    // Button tags of the score view.
    enum ButtonTag { kTagCity = 0, kTagBattleSelect = 1, kTagShare = 2, kTagChallengeBox = 3 };
    // The honour of the score view and of a successful share.
    static constexpr int kShareHonour = 50;
    // The reward of one box: kind 0 honour (value the amount), kind 1-5 an item of grade
    // kind - 1 (value its kind); kind -1 nothing.
    using RewardData = std::pair<int, int>;

    VictoryLayer() = default;
    ~VictoryLayer() override;
    // Null when the score view's layout cannot be loaded (nothing is written then).
    static VictoryLayer* create();
    bool init() override;

    // A share ended; on success 50 honour.
    void sendSuccuse(bool success, const char* message) override;

    // ---- score and records --------------------------------------------------------------------
    // Stars of the current battle (0 without one).
    int getScore() const;
    // Stars from castle points kept: r = kept / maximum (double, then single precision); 3 when
    // r > 0.999999, 2 when r > 0.9, 1 when r > 0.7, else 0. Exactly 90 % gives 1, 70 % gives 0.
    static int getScore(int castleHp, int maxCastleHp);
    // "pb_score_c/b/a/s.png" for 0-3 stars.
    static std::string getScoreString(int stars);
    int getMer() const { return kShareHonour; }
    // Every write of a victory of `stars` stars on the selected battle, in order: the victory
    // count, the progress and its unlocks, stories and achievements (updateGameData), the best
    // score. init runs it inside one GameData::Transaction.
    static void writeVictory(int stars);
    static void updateGameData();
    // Raises the selected battle's best score to `stars` (never lowers it).
    static void updateBestScore(int stars);

    // ---- the score view -----------------------------------------------------------------------
    static engine::ui::Button* btnWithLabelStr(const std::string& text);
    void showWithAnimate();
    void showScore();
    void showBestHero();
    void initButton();
    void btnPressed(engine::Ref* sender);
    void runShowAction(const std::function<void()>& done);
    void runHideAction(const std::function<void()>& done);
    // The row "weixin icon, Share, +50 , honor" centred on the share button.
    engine::Node* shareNode(int honour);
    void loadViewModel() {}

    // ---- rate-us prompt -----------------------------------------------------------------------
    bool canRateUs();
    // False on map 0 at difficulty 0, without the channel's rating, once rated; otherwise true
    // when the last refusal (-10 when none) is below victories - 9.
    static bool canRateUs(int mapTag, int difficulty, bool channelRates, int rated, int refusedAt,
                          int victories);
    void showRateUs();
    void rateUs();
    void cancelRate();

    // ---- the reward view (VictoryLayerRewards.cpp) ----------------------------------------------
    void loadRewardView();
    // "btn_resume" is enabled once no box is openable and unlocked.
    void updateGoBtn();
    void rewardBoxPressed(RewardBox* box);
    void rewardBoxOpened(int index);
    // The reward of box `index` for the current battle, drawn from "data/victory_chest_reward.json".
    RewardData getRewardDataWithRewardLv(int index);
    // The draw itself, from the reward document, the map tag, the difficulty, the stars, the box,
    // and whether it is a tutorial battle; random numbers from CommonUtiles::myRand_0_1 (the
    // item kind through Config's random item picks).
    static RewardData getRewardDataWithRewardLv(const Json::Value& document, int mapTag, int difficulty,
                                                int stars, int box, bool tutorial);
    void unlockRewardBox(RewardBox* box);
    void unlockRewardBox(int index);
    void freeBtnPressed();
    int generatePro() { return 1; }

    // ---- inspection ---------------------------------------------------------------------------
    engine::Node* getCurrentView() const { return _curView; }
    bool isRewardViewLoaded() const { return _rewardViewLoaded; }
    int getOpenedCount() const { return _openedCount; }

  protected:
    // The share service's outcome (one engine-thread turn after the share).
    void shareEnded(bool success, const std::string& error);
    // Grants the reward drawn for box `index` once its opening reaches the handler.
    void grantReward(RewardBox* box, int index);
    engine::Node* viewChild(const std::string& name) const;

    engine::Node* _curView = nullptr; // child
    bool _rewardViewLoaded = false;
    int _openedCount = 0;
};
