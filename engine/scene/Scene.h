// A scene: the root of a tree shown by the director. It covers the whole window and is
// positioned by its lower-left corner.
#pragma once

#include "scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    // A new scene holding `child`; null when `child` is null (a screen that could not be built
    // gives no scene).
    static Scene* createHolding(Node* child);
    bool init() override;

  protected:
    Scene();
};

} // namespace engine
