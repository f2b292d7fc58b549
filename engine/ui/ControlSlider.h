// extension::ControlSlider: a track, a progress sprite showing the part left of the thumb,
// and a thumb. Touching the track moves the thumb to the touch and dragging follows it; every
// value set sends value changed (256).
#pragma once

#include <string>

#include "render/Sprite.h"
#include "ui/Control.h"

namespace engine {
namespace extension {

class ControlSlider : public Control {
  public:
    // Null when a picture is missing.
    static ControlSlider* create(const std::string& bgFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);

    // Clamped to [minimum, maximum].
    virtual void setValue(float value);
    float getValue() const { return _value; }
    void setMinimumValue(float value);
    float getMinimumValue() const { return _minimumValue; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return _maximumValue; }

    Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    Sprite* getProgressSprite() const { return _progressSprite; }
    Sprite* getThumbSprite() const { return _thumbSprite; }

    void setEnabled(bool enabled) override;
    bool isTouchInside(Touch* touch) const override;
    void needsLayout() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    ControlSlider() = default;
    float valueForLocation(const Vec2& local) const;
    Vec2 locationFromTouch(Touch* touch) const;

    Sprite* _backgroundSprite = nullptr;
    Sprite* _progressSprite = nullptr;
    Sprite* _thumbSprite = nullptr;
    Rect _progressFullRect;
    float _value = 0.0f;
    float _minimumValue = 0.0f;
    float _maximumValue = 1.0f;
};

} // namespace extension
} // namespace engine
