// GameLayerSkill: the player skill over the paused battle. A deity sweeps in, the drum is
// beaten for five real seconds while the player-skill button counts down backwards, seven
// meteors fall one after another, and at the end the delegate (the HUD) is told the number of
// beats; then the layer removes itself. Every touch is swallowed while it is up. In the first
// tutorial battle the drum waits for the tutorial's finger before the count-down starts.
#pragma once

#include <functional>

#include "battle/hud/QiaoGuDelegate.h"
#include "scene/Layer.h"

class GameSkillProtocol;
class PlayerSKill;
class QiaoGu;

class GameLayerSkill : public engine::LayerColor, private QiaoGuDelegate {
  public:
    static constexpr int kMeteors = 7;
    // Real seconds of drumming, whatever the game speed.
    static constexpr float kDrumSeconds = 5.0f;

    GameLayerSkill() = default;
    static GameLayerSkill* create();
    bool init() override;
    void onEnter() override;

    virtual PlayerSKill* getSkillBtn() { return _skillBtn; }
    virtual void setSkillBtn(PlayerSKill* button) { _skillBtn = button; }
    virtual float getSkillDuration() { return _skillDuration; }
    virtual void setSkillDuration(float seconds) { _skillDuration = seconds; }
    void setDelegate(GameSkillProtocol* delegate) { _delegate = delegate; }

    // The stages, in order.
    void skillComing();
    void jiguBegin();
    void countDown();
    void countDownOver();
    void qiaoGuEvent(QiaoGu* drum, int event);
    void skillBegin();
    void skillEnd();
    // Before the drum: marks the layer as the tutorial's. With the drum: the tutorial's line
    // and its finger on the drum, whose tap beats once and starts the count-down.
    void tutorialQiGu();

    // Where a meteor falls from: the draw kept inside [0.1, 0.9] of the width.
    static float meteorColumn(float draw);
    // How far a meteor falls, as a fraction of the height: a draw below 0.2 is drawn once more
    // (`redraw`), and the result is never below 0.2.
    static float meteorFall(float draw, const std::function<float()>& redraw);

    int getTaps() const { return _taps; }
    bool isTutorial() const { return _tutorial; }
    bool isDrumShown() const { return _drumShown; }
    QiaoGu* getDrum() const { return _drum; }

  private:
    PlayerSKill* _skillBtn = nullptr;
    float _skillDuration = 0;
    bool _tutorial = false;
    bool _drumShown = false;
    QiaoGu* _drum = nullptr; // child while shown
    float _savedCoolDown = 0;
    int _taps = 0;
    GameSkillProtocol* _delegate = nullptr;
};
