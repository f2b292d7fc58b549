// HSRightUnit: one hero card of the line-up grid: the hero's front picture, its name (shown in
// simplified Chinese only), its four main stats and line-up badge when owned, or a lock and
// greyed art when not, and a button that opens the hero's details. A tap that stays within
// five drag moves calls the card's action, so the grid beneath still scrolls.
#pragma once

#include "foundation/HeroModel.h"
#include "foundation/ui/TableControlBtn.h"

namespace engine {
class Scale9Sprite;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

class HSRightUnit : public TableControlBtn {
  public:
    HSRightUnit() = default;
    static HSRightUnit* create(int hero);
    bool init() override;

    // Rebuilds the card's content for a hero.
    void updateWithType(int hero);
    void showActiveBg(bool shown);
    // Wobbles the lock icon.
    void runRejectAnimate();
    template <class T> void setPropertyTargetAndMethod(T* target, void (T::*method)(engine::Ref*)) {
        _propertyTarget = target;
        _propertyAction =
            target && method ? Action([target, method](engine::Ref* s) { (target->*method)(s); }) : Action();
    }
    // The line-up badge of line-up 1 (attack) or any other value (defence).
    static engine::Node* fightFlagWithSelect(int select);
    // The details button, titled for an owned (1) or a locked hero.
    engine::ui::Button* btnWithLockNum(int unlock);
    void propertyBtnPressed(engine::Ref* sender);

    void touchDown(engine::Ref* sender, EventType event) override;
    void dragInside(engine::Ref* sender, EventType event) override;
    void upInside(engine::Ref* sender, EventType event) override;

    int getHeroTag() const { return getBtnTag(); }
    bool isUnlocked() const { return _unlock; }
    // The line-up value (isselect) as last shown; kept for owned heroes only.
    int getSelect() const { return _select; }
    engine::Node* getContentNode() const { return _contentNode; }
    engine::Sprite* getFrontSprite() const { return _frontSprite; }
    engine::Scale9Sprite* getBg() const { return _bg; }
    const HeroModel& getModel() const { return _model; }

  protected:
    engine::Ref* _propertyTarget = nullptr;
    Action _propertyAction;
    int _select = 0;
    engine::Node* _contentNode = nullptr;
    engine::Scale9Sprite* _bg = nullptr;
    engine::Sprite* _frontSprite = nullptr;
    HeroModel _model;
    bool _unlock = false;
};
