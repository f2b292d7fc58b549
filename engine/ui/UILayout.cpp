// ui::Layout: background fill and child clipping.
#include "ui/UILayout.h"

#include "scene/Renderer.h"

namespace engine {
namespace ui {

Layout::Layout() {
    _anchorPoint = Vec2::ZERO;
}

Layout* Layout::create() {
    auto* l = new Layout();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    // A panel has no picture to take its size from, so it keeps the size it is given.
    _ignoreSize = false;
    return true;
}

std::vector<Widget*> Layout::getWidgetChildren() const {
    std::vector<Widget*> out;
    // Plain nodes such as sprites are skipped, and nested widgets are not searched. The pointers
    // are not retained, so they last only as long as the children do.
    for (Node* child : getChildren())
        if (auto* w = dynamic_cast<Widget*>(child)) out.push_back(w);
    return out;
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (!_clippingEnabled || !renderer) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // The clip rectangle needs the panel's world transform, while Widget::visit() below still
    // takes the parent's. Push and pop must stay paired around that call, or the clip would leak
    // onto nodes drawn later.
    const AffineTransform world = getNodeToParentTransform().then(parentTransform);
    renderer->pushClipRect(world.applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height)));
    Widget::visit(renderer, parentTransform);
    renderer->popClipRect();
}

void Layout::draw(Renderer* renderer, const AffineTransform& worldTransform) {
    if (!renderer || _colorType == BackGroundColorType::NONE) return;
    // Multiplies as unsigned before dividing, so opacity 128 under a displayed opacity of 128
    // gives 16384 / 255, or 64. The colour channels are tinted the same way but not multiplied by
    // alpha, which is why the non-premultiplied blend is used.
    const uint8_t alpha = static_cast<uint8_t>(unsigned(_bgOpacity) * _displayedOpacity / 255u);
    const Color3B c(uint8_t(unsigned(_bgColor.r) * _displayedColor.r / 255u),
                    uint8_t(unsigned(_bgColor.g) * _displayedColor.g / 255u),
                    uint8_t(unsigned(_bgColor.b) * _displayedColor.b / 255u));
    renderer->drawSolidRect(worldTransform, Rect(0, 0, _contentSize.width, _contentSize.height),
                            Color4B(c.r, c.g, c.b, alpha), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

} // namespace ui
} // namespace engine
