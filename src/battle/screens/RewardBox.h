// RewardBox: one reward box of the victory's reward view, built by the layout loader (its
// reader is RewardBoxReader). Its button reports every touch event to the pressed callback
// while the box is openable, so the first one is the only one. It shows a lock while locked,
// wobbles when a locked box is pressed, lifts its lock when unlocked and plays its opening.
#pragma once

#include <functional>

#include "foundation/ui/CSBInterface.h"
#include "scene/Node.h"

namespace engine {
class Sprite;
}

class RewardBox : public engine::Node, public CSBInterface {
  public:
    using PressedCallback = std::function<void(RewardBox* box)>;

    RewardBox() = default;
    static RewardBox* create();
    // A box made alone from its own layout (csb/qx_victory_reward_item.csb); null when that
    // cannot be loaded.
    static RewardBox* csCreate();
    bool init() override;
    // Finds the named children and binds the button's touches.
    void construct() override;

    bool isLocked() const { return _locked; }
    // "spt_flag_lock" shows exactly while locked, "spt_flag" exactly while not.
    void setIsLock(bool locked);
    bool isOpenable() const { return _openable; }
    void setOpenable(bool openable) { _openable = openable; }
    void setPressedCallback(PressedCallback callback) { _pressed = std::move(callback); }

    // The wobble of a locked box.
    void showRejectEffect();
    // The lock wobbles, rises by half the box's height and its plate fades; then `done`.
    void showUnlockEffect(const std::function<void()>& done);
    // Frames 0-5 of "gv_reward_box_", then `done` with the box, then frames 6-8.
    void showOpenEffect(const std::function<void(RewardBox*)>& done);

  protected:
    void buttonTouched();

    bool _locked = false;
    bool _openable = true;
    PressedCallback _pressed;
    engine::Node* _button = nullptr;
    engine::Node* _flagLock = nullptr;
    engine::Node* _lock = nullptr;
    engine::Sprite* _flag = nullptr;
};
