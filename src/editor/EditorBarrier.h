// EditorBarrier: a barrier of the map editor: its picture "image/barrier/barrier<type>.png" and
// its type ("id:%d"), both standing on the node's position (anchored at their lower middle). A
// type without a picture shows its number only.
#pragma once

#include <cstdint>

#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class EditorBarrier : public engine::Node {
  public:
    static EditorBarrier* create(int type);
    bool init(int type);

    int getId() const { return _type; }
    // The opacity of the picture and the label.
    void setOpial(uint8_t value);
    engine::Sprite* getPicture() const { return _picture; }

  private:
    int _type = 0;
    engine::Sprite* _picture = nullptr;
    engine::Label* _label = nullptr;
};
