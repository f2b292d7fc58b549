// HeroUpAlertView: the panel shown after a hero level-up: the new level and the hero's
// level-scaled base stats (without equipment) before and after, over a dimmed screen. It
// swallows every touch and goes when one ends.
#pragma once

#include "foundation/HeroModel.h"
#include "scene/Node.h"

class HeroUpAlertView : public engine::Node {
  public:
    HeroUpAlertView() = default;
    // The panel for the hero's current level; null when its layout cannot be loaded.
    static HeroUpAlertView* createWithHeroTag(int hero);
    bool initWithHeroTag(int hero);

    engine::Node* getLayout() const { return _layout; }
    const HeroModel& getModel() const { return _model; }

  protected:
    engine::Node* _layout = nullptr;
    HeroModel _model;
};
