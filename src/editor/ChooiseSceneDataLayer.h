// ChooiseSceneDataLayer: the second editor's choice of scene and level, typed on screen from 1
// (the file and the other screens count from 0). "下一步" stores the choice and opens the
// monster data screen; "返上层" goes back to the menu through a shrink-and-grow transition. A
// choice outside the editable levels (a scene below 1, a level outside 1-5) keeps this screen
// with an error banner.
#pragma once

#include "editor/EditorScreenLayer.h"

namespace engine {
class TextFieldTTF;
}

class ChooiseSceneDataLayer : public EditorScreenLayer {
  public:
    enum Code { kBack = 0, kNext = 1 };

    static engine::Scene* myScene();
    static ChooiseSceneDataLayer* create();
    ~ChooiseSceneDataLayer() override;
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The chosen scene and level, from 0.
    static int getNumberDATA0();
    static int getNumberDATA1();
    // Store the number and show it (n + 1) in the screen's field.
    static void setSceneNumber(int n);
    static void setLevelNumber(int n);
    // A typed number read as the chosen one: v - 1, or 0 when v is 0 (text that is no number
    // reads 0).
    static int chosenNumber(const std::string& text);

    engine::TextFieldTTF* getSceneField() const { return _sceneField; }
    engine::TextFieldTTF* getLevelField() const { return _levelField; }
    engine::Sprite* getButton(int code) const { return _buttons[code]; }

  private:
    engine::TextFieldTTF* _sceneField = nullptr;
    engine::TextFieldTTF* _levelField = nullptr;
    engine::Sprite* _buttons[2] = {nullptr, nullptr};
};
