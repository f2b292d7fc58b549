// EditorTower: a preset tower of the map editor: the frame "equip_horse.png" with its type
// ("id:%d") below and its level ("lv:%d") above the centre.
#pragma once

#include "scene/Node.h"

namespace engine {
class Label;
}

class EditorTower : public engine::Node {
  public:
    static EditorTower* create(int type, int level);
    bool init(int type, int level);

    int getId() const { return _type; }
    int getLevel() const { return _level; }
    // Stores the level; the caller sets the label.
    void setLevel(int level) { _level = level; }
    engine::Label* getIdLabel() const { return _idLabel; }
    engine::Label* getLvLabel() const { return _lvLabel; }

  private:
    int _type = 0;
    int _level = 0;
    engine::Label* _idLabel = nullptr;
    engine::Label* _lvLabel = nullptr;
};
