// HealthBar: the enemy's hit-point bar.
#include "units/HealthBar.h"

#include "base/Ref.h"
#include "render/ProgressTimer.h"

// Builds the frame sprite and hangs the progress timer on it as a child; create() runs init(),
// which fails if either picture or the timer is missing, and setPercentage() later drives the
// timer.
HealthBar* HealthBar::create() {
    return engine::createAndInit<HealthBar>();
}

bool HealthBar::init() {
    // The sprite's own initialisation calls init again; that inner call is the plain sprite's.
    if (_initialisingSprite) return engine::Sprite::init();
    // Raised just for the next call; without it the inner init() would enter this branch again and
    // recurse without end.
    _initialisingSprite = true;
    const bool framed = initWithSpriteFrameName("health-o.png");
    _initialisingSprite = false;
    if (!framed) return false;
    engine::Sprite* inner = engine::Sprite::createWithSpriteFrameName("health-i.png");
    if (!inner) return false;
    _bar = engine::ProgressTimer::create(inner);
    if (!_bar) return false;
    _bar->setType(engine::ProgressTimer::Type::BAR);
    _bar->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    _bar->setPosition(engine::Vec2(0.0f, getContentSize().height / 2.0f));
    // A midpoint at x 0 pins the left edge, and the change rate below lets the width alone vary.
    _bar->setMidpoint(engine::Vec2(0.0f, 0.0f));
    _bar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
    _bar->setPercentage(100.0f);
    addChild(_bar);
    return true;
}

void HealthBar::setPercentage(float fraction) {
    // A fraction of 0.25 sets 25 percent; nothing is clamped here.
    if (_bar) _bar->setPercentage(fraction * 100.0f);
}
