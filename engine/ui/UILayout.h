// ui::Layout: a panel widget with a size, an optional solid background colour with its own
// opacity, and optional clipping of its children to its rectangle (scissor; a stencil request
// clips the same way because the panel's stencil is its own rectangle). Children are placed
// by their absolute positions.
#pragma once

#include <vector>

#include "ui/UIWidget.h"

namespace engine {
namespace ui {

class Layout : public Widget {
  public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();
    bool init() override;

    void setLayoutType(Type type) { _layoutType = type; }
    Type getLayoutType() const { return _layoutType; }

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _bgColor = color; }
    const Color3B& getBackGroundColor() const { return _bgColor; }
    // Opacity of the background colour alone (the node's opacity still applies on top).
    void setBackGroundColorOpacity(uint8_t opacity) { _bgOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _bgOpacity; }

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }
    bool isClippingEnabledForHitTest() const override { return _clippingEnabled; }

    // Direct children that are widgets, in child order (tab buttons and the like).
    std::vector<Widget*> getWidgetChildren() const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

  protected:
    Layout();

    Type _layoutType = Type::ABSOLUTE;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _bgColor = Color3B::WHITE;
    uint8_t _bgOpacity = 255;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::STENCIL;
};

} // namespace ui
} // namespace engine
