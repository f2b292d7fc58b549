// LevelMonsterDataLayer: the second editor's move speed, hit points and kill gold of the 17
// monster types for one level, shown from the enemy table unless the level's file holds all
// three lists. "返回上层" and "下一步" save the three lists ("DataSpeed", "DataValue",
// "DataMoney") and lead back to the choice or on to the base values.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorDataFile.h"
#include "editor/EditorScreenLayer.h"

namespace engine {
class Label;
class TextFieldTTF;
} // namespace engine

class LevelMonsterDataLayer : public EditorScreenLayer {
  public:
    enum Code { kBack = 0, kNext = 2 };
    static constexpr int kMonsterTypes = 17;

    static engine::Scene* scene();
    static LevelMonsterDataLayer* create();
    ~LevelMonsterDataLayer() override;
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Store the number and show it (n + 1) on the screen's label.
    static void setSceneNumber(int n);
    static void setLevelNumber(int n);

    // The enemy table's "movespeed", "hp" and "deathgold" of every type, in the shown values.
    void getDefaultData();
    // The level's file; its three lists replace the shown values when all three are there.
    void readMonsterDataBase();
    // The 17 texts of each column stored in the file, which is written.
    bool saveMonsterDataBase();
    // The first field (row by row: speed, hit points, gold) whose 150 x 40 box holds `p`.
    engine::TextFieldTTF* isHitInput(const engine::Vec2& p) const;

    const std::vector<std::string>& getShownSpeeds() const { return _speeds; }
    const std::vector<std::string>& getShownValues() const { return _values; }
    const std::vector<std::string>& getShownMoney() const { return _money; }
    // Column 0 speed, 1 hit points, 2 gold.
    engine::TextFieldTTF* getField(int column, int type) const;
    engine::Sprite* getButton(int code) const { return code == kBack ? _back : _next; }
    engine::Node* getHighlight() const { return _highlight; }
    const EditorDataFile& getFile() const { return _file; }

  private:
    EditorDataFile _file;
    std::vector<std::string> _speeds, _values, _money;
    std::vector<engine::TextFieldTTF*> _speedFields, _valueFields, _moneyFields;
    engine::Sprite* _back = nullptr;
    engine::Sprite* _next = nullptr;
    engine::Node* _highlight = nullptr;
    engine::Label* _sceneLabel = nullptr;
    engine::Label* _levelLabel = nullptr;
};
