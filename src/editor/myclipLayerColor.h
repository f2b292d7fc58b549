// jw::myclipLayerColor: a colour layer of the window's size, the second editor's row layers.
#pragma once

#include "scene/Layer.h"

namespace jw {

class myclipLayerColor : public engine::LayerColor {
  public:
    // A window-sized layer filled with `color` (its alpha is the opacity), or null.
    static myclipLayerColor* Mycreate(const engine::Color4B& color);
    ~myclipLayerColor() override;
};

} // namespace jw
