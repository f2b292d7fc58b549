// ProgressTimer: shows part of a sprite. Radial: a clockwise sweep from 12 o'clock (about the
// midpoint) covering percentage/100 of a full turn (counter-clockwise when reversed). Bar: the
// revealed box grows from the midpoint along the axes selected by the bar change rate
// (midpoint (0, 0.5) with rate (1, 0) reveals from the left). ProgressTo / ProgressFromTo
// animate the percentage.
#pragma once

#include <vector>

#include "actions/ActionInterval.h"
#include "render/Sprite.h"
#include "scene/Node.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    ProgressTimer();
    ~ProgressTimer() override;
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    Type getType() const { return _type; }
    void setType(Type type) { _type = type; }
    // 0-100 (clamped).
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    bool isReverseDirection() const { return _reverse; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    void setReverseProgress(bool reverse) { _reverse = reverse; }
    const Vec2& getMidpoint() const { return _midpoint; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& rate);

    // The shown region as a polygon in unit coordinates of the sprite's quad (0..1, y up).
    std::vector<Vec2> shownPolygon() const;

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

private:
    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    bool _reverse = false;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
};

// Animates a progress timer's percentage from its value at start to `to`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    bool initWithDuration(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _from = 0, _to = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;

private:
    float _from = 0, _to = 0;
};

}  // namespace engine
