// LevelInitDataLayer: the second editor's base values of one level (base hit points, start
// money, barrier money and hit-point factors, "homeValueMoney") and its hub: every button saves
// them first, then "返回上层" leads back to the monster data, "出兵编辑" to the wave order editor
// and "场景编辑" to the map editor.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorDataFile.h"
#include "editor/EditorScreenLayer.h"

namespace engine {
class TextFieldTTF;
}

class LevelInitDataLayer : public EditorScreenLayer {
  public:
    enum Code { kBack = 0, kWaves = 2, kMap = 3 };

    // Must be called before scene().
    static void setNumber(int scene, int level);
    static engine::Scene* scene();
    static LevelInitDataLayer* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The level's file and the four texts shown.
    void readFile();
    // The four field texts stored as "homeValueMoney", and the file written.
    bool saveFile();

    // Base hit points, start money, barrier money factor, barrier hit-point factor.
    const std::vector<engine::TextFieldTTF*>& getFields() const { return _fields; }
    engine::Sprite* getButton(int code) const;
    const EditorDataFile& getFile() const { return _file; }

  private:
    EditorDataFile _file;
    std::vector<std::string> _shown;
    std::vector<engine::TextFieldTTF*> _fields;
    engine::Sprite* _buttons[3] = {nullptr, nullptr, nullptr};
    engine::Node* _highlight = nullptr;
};
