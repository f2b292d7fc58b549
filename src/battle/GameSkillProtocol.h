// GameSkillProtocol: told when the player skill has finished, with its number of drum taps.
// Does nothing by default.
#pragma once

class GameLayerSkill;

class GameSkillProtocol {
  public:
    virtual ~GameSkillProtocol() = default;
    virtual void gameSkillEnd(GameLayerSkill* skill, int taps) {
        (void)skill;
        (void)taps;
    }
};
