// LayerGradient: a colour layer whose colour runs from a start colour to an end colour along a
// direction vector (default (0, -1): start at the top, end at the bottom).
#pragma once

#include "scene/Layer.h"

namespace engine {

class LayerGradient : public LayerColor {
public:
    LayerGradient();
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

    void setStartColor(const Color3B& c) { _startColor = c; }
    const Color3B& getStartColor() const { return _startColor; }
    void setEndColor(const Color3B& c) { _endColor = c; }
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t o) { _startOpacity = o; }
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t o) { _endOpacity = o; }
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& v) { _vector = v; }
    const Vec2& getVector() const { return _vector; }

    // The colour at a point of the layer given in unit coordinates (0..1, y up).
    Color4B colorAt(const Vec2& unit) const;

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

private:
    Color3B _startColor = Color3B::BLACK, _endColor = Color3B::BLACK;
    uint8_t _startOpacity = 255, _endOpacity = 255;
    Vec2 _vector{0, -1};
};

}  // namespace engine
