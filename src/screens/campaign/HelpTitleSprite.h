// HelpTitleSprite: a tip ticker: a title frame slides in from the left while it grows and
// fades in, a tip text fades in and out under it, the frame slides on out to the right, and
// the next tip follows. HelpTitleLayer drives it every frame. Nothing in the game creates the
// ticker. Engine thread only.
#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class HelpTitleSprite : public engine::Node {
  public:
    enum Phase { kEntering = 0, kShowing = 1, kLeaving = 2, kNextTip = 3 };
    static constexpr int kTips = 30;

    static HelpTitleSprite* create(int tip);
    bool init(int tip);
    // One frame of dt seconds.
    void step(float dt);
    // The tip texts: tip 0 is "青青河边草0" thirteen times, tips 1-29 "青青河边草<n>".
    static const std::string& tipText(int tip);

    int getPhase() const { return _phase; }
    int getTip() const { return _tip; }
    float getX() const { return _x; }
    float getTimer() const { return _timer; }
    engine::Sprite* getFrame() const { return _frame; }
    engine::Label* getTipLabel() const { return _label; }

  private:
    HelpTitleSprite() = default;
    void place();

    int _phase = kEntering;
    float _speed = 0.05f;
    float _baseScale = 1;
    float _scaleFactor = 0;
    float _x = 0, _y = 320;
    float _timer = 0;
    int _tip = 0;
    float _frameOpacity = 0;
    engine::Sprite* _frame = nullptr;
    engine::Label* _label = nullptr;
    float _labelOpacity = 0;
};
