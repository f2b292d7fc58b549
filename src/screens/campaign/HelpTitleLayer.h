// HelpTitleLayer: a layer that runs the tip ticker (HelpTitleSprite) every frame, starting on
// a random tip. Nothing in the game creates it. Engine thread only.
#pragma once

#include "scene/Layer.h"

class HelpTitleSprite;

class HelpTitleLayer : public engine::Layer {
  public:
    static HelpTitleLayer* myCreate();
    bool init() override;
    void update(float dt) override;
    HelpTitleSprite* getTicker() const { return _ticker; }

  private:
    HelpTitleSprite* _ticker = nullptr;
};
