// jw::myclipLayerColor: its factory.
#include "editor/myclipLayerColor.h"

namespace jw {

// Allocates the layer, fills it through initWithColor, and passes finishCreate the layer with that
// call's result.
myclipLayerColor* myclipLayerColor::Mycreate(const engine::Color4B& color) {
    auto* layer = new myclipLayerColor();
    return engine::finishCreate(layer, layer->initWithColor(color));
}

myclipLayerColor::~myclipLayerColor() = default;

} // namespace jw
