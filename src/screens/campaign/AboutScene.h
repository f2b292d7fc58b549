// AboutScene: the credits screen. A full-screen picture with the game's logo and, when the
// interface language is simplified Chinese, ten credit pictures shown one after another for as
// long as the screen is shown. A tap outside two reserved areas returns to the main menu; taps
// that begin inside them do nothing. A touch only leaves a code behind; the code is acted on in
// the next frame.
#pragma once

#include "foundation/ui/BaseInterfaceLayer.h"

namespace engine {
class Array;
class Scene;
class Sprite;
} // namespace engine
class AboutInfo;

class AboutScene : public BaseInterfaceLayer {
  public:
    enum Code { kNone = -1, kEditor = 100, kMenu = 200, kReserved = 300 };

    static AboutScene* create();
    // A new scene holding a new credits screen, or null when the screen cannot be built.
    static engine::Scene* scene();
    bool init() override;
    ~AboutScene() override;

    void update(float dt) override;

    // The code a touch beginning at `point` (screen pixels) leaves on a screen of `screen`
    // pixels: 300 inside the first reserved area, -1 inside the second, 200 elsewhere.
    static int touchCodeAt(const engine::Vec2& point, const engine::Size& screen);

    int getTouchCode() const { return _touchCode; }
    int getActionCode() const { return _actionCode; }
    int getCurrentIndex() const { return _index; }
    engine::Array* getCredits() const { return _credits; }
    AboutInfo* getCredit(int index) const;
    engine::Sprite* getLogo() const { return _logo; }

  private:
    int _touchCode = kNone;
    int _actionCode = kNone;
    engine::Sprite* _logo = nullptr;
    engine::Array* _credits = nullptr;
    int _index = -1;
    float _elapsed = 0;
};
