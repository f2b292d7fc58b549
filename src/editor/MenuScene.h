// MenuScene: the second level editor's title menu, its entry (nothing in the game calls it; the
// desktop program opens it for development). "关卡编辑 " leads to the scene and level choice,
// "返  回" to the credits screen, both through a cross-fade. Moving off a pressed button cancels
// it.
#pragma once

#include "editor/EditorScreenLayer.h"

class MenuScene : public EditorScreenLayer {
  public:
    enum Code { kEdit = 0, kBack = 1 };

    static engine::Scene* scene();
    static MenuScene* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* getButton(int code) const { return _buttons[code]; }

  private:
    engine::Sprite* _buttons[2] = {nullptr, nullptr};
};
