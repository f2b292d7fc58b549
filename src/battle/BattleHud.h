// BattleHud: the HUD operations the battle layer calls while it assembles, runs and ends a
// battle: counters, the call-next-wave buttons, the enemy warning, the player-skill button, the
// hero-skill prompt, the flights of picked-up tokens, the end screens and the tutorial's HUD
// steps. The HUD layer implements it; its node is added to the battle scene above the map.
#pragma once

class Wave;

namespace engine {
class Node;
}

class BattleHud {
  public:
    virtual ~BattleHud() = default;

    virtual engine::Node* asNode() = 0;

    // Counters: gold (the HUD reads the battle's gold), castle points, wave number (index + 1).
    virtual void updateGold(int gold) = 0;
    virtual void updateCastle(int points) = 0;
    virtual void updateWave(int number) = 0;
    virtual void showCastleHpReduceEffect() = 0;
    // Call-next-wave buttons running for `duration` seconds; their timer or tap calls addWave.
    virtual void showAddWaveBtn(float duration, bool withReward) = 0;
    // Warning icons for the kinds of enemies the wave brings.
    virtual void showEnemyWarning(Wave* wave) = 0;

    // Player-skill button: its cool-down stops and goes on (intro and count-down), or restarts.
    virtual void playerSkillPause() = 0;
    virtual void playerSkillResume() = 0;
    virtual void playerSkillIntoCooling() = 0;
    // The hero-skill prompt.
    virtual void showHeroSkillAlert(const char* text) = 0;
    virtual void hideHeroSkillAlert() = 0;
    // A picked-up honour token or gold pickup flies to its counter.
    virtual void getHornorProShow(engine::Node* pickup) = 0;
    virtual void getGoldProShow(engine::Node* pickup) = 0;

    // End of the battle: the victory screen, the failure box.
    virtual void gameWin() = 0;
    virtual void gameFailWithAnimation() = 0;

    // The tutorial's HUD set-up and steps.
    virtual void tutorialInit() = 0;
    virtual void tutorialQuickGame() = 0;
    virtual void tutorialQuickSpawnEnemy() = 0;
    virtual void tutorialGameSkill() = 0;
};
