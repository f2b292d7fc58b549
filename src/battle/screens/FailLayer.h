// FailLayer: the box shown when a battle is lost, with exactly two choices: back to the city
// ("main") or the same battle again ("retry"). The battle's HUD adds it, centred and scaled,
// and fades it in; the box plays "battleFail" when it enters the scene.
#pragma once

#include "scene/Node.h"
#include "ui/Control.h"

namespace engine {
namespace extension {
class ControlButton;
}
} // namespace engine

class FailLayer : public engine::Node {
  public:
    enum ButtonTag { kTagMain = 0, kTagRetry = 1 };

    FailLayer() = default;
    // Null when the layout cannot be loaded.
    static FailLayer* create();
    bool init() override;

    // A push button on the "pb_btn_0.png" plate with the text centred on it.
    static engine::extension::ControlButton* btnWithLabelStr(const char* text);
    // Acts on touch-up-inside only: retry fades (black, 1 s) to a new loading screen of the
    // same battle; main fades (white, 0.5 s) to the first city with its name plate.
    void btnPressed(engine::Ref* sender, engine::extension::Control::EventType event);
};
