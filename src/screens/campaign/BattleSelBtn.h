// BattleSelBtn: a difficulty button: a nine-slice plate with the difficulty's emblem, its
// localised name on a title plate, and a selection marker. Selected it shows the lit plate and
// a green name, else the plain plate and an orange name. Used inside the difficulty box and,
// alone, as the battle selection's difficulty button.
#pragma once

#include <string>

#include "ui/ControlButton.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class BattleSelBtn : public engine::extension::ControlButton {
  public:
    static BattleSelBtn* create(int difficulty);
    bool init(int difficulty, bool forInterface);
    ~BattleSelBtn() override = default;

    void select(bool on);
    // Zoom on touch down follows the flag.
    void setForUIBtn(bool forInterface);
    bool isForUIBtn() const { return _forInterface; }

    // The localised name of a difficulty (0 easy, 1 normal, 2 hard; empty otherwise).
    static std::string stringWithdif(int difficulty);
    // The emblem frame of a difficulty (empty for other values).
    static std::string flagFileWithDif(int difficulty);

    engine::Sprite* getMarker() const { return _marker; }
    engine::Label* getLabel() const { return _label; }

  private:
    bool _forInterface = false;
    engine::Sprite* _marker = nullptr;
    engine::Label* _label = nullptr;
};
