// EquipProp: a plain record of equipment values read from a dictionary: level, crit, attack
// speed, move speed, attack and owner. Keys that are missing leave their field at 0 (owner -1).
#pragma once

namespace engine {
class Dictionary;
}

class EquipProp {
  public:
    // "attack", "attackspeed", "movespeed", "crip" as floats; "lv" as an integer; "owner" as an
    // integer when present and not empty. A null dictionary gives the defaults.
    explicit EquipProp(engine::Dictionary* dic);

    float crip() const { return _crit; }
    float attackSpeed() const { return _attackSpeed; }
    float moveSpeed() const { return _moveSpeed; }
    float attack() const { return _attack; }
    float level() const { return _level; }
    int owner() const { return _owner; }

  private:
    float _level = 0;
    float _crit = 0;
    float _attackSpeed = 0;
    float _moveSpeed = 0;
    float _attack = 0;
    int _owner = -1;
};
