// EditorMonster: one monster type as the wave order editor shows it: the frame
// "equip_horse.png", the type's icon "enemy<type>.png" and its name ("怪 1" to "怪 17"). Kind 1
// is built from plain sprites and a label (the palette), kind 2 from the editor's own widget
// classes (the wave rows); kind 0 puts the icon under the frame; any other kind shows nothing.
#pragma once

#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

// The names of types 0 to 16.
extern const char* const EditorMonsterName[17];

class EditorMonster : public engine::Node {
  public:
    static EditorMonster* myCreate(int type, int kind);
    bool myInit(int type, int kind);
    void onTimer(float dt);

    int getType() const { return _type; }
    int getKind() const { return _kind; }
    engine::Label* getNameLabel() const { return _name; }

  private:
    int _type = 0;
    int _kind = 0;
    engine::Sprite* _frame = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Label* _name = nullptr;
};
