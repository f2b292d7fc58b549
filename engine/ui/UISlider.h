// ui::Slider: a horizontal bar with a progress picture revealed from the left up to a ball
// (the thumb). Its value is a whole percentage 0..100. A touch that begins on the bar or the
// ball moves the ball to the touch, dragging follows it, and every change of the percentage
// calls the slider's event callback. The typed touch events of Widget arrive as usual.
#pragma once

#include <functional>
#include <string>

#include "render/Sprite.h"
#include "ui/UIWidget.h"

namespace engine {
namespace ui {

class Slider : public Widget {
  public:
    enum class EventType { ON_PERCENTAGE_CHANGED = 0 };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& ball,
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    ~Slider() override;

    // Pictures (a missing one is logged and left empty).
    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);

    // Clamped to 0..maximum; moves the ball without calling back.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int maximum);
    int getMaxPercent() const { return _maxPercent; }
    void addEventListener(const ccSliderCallback& callback) { _sliderCallback = callback; }

    Sprite* getBarRenderer() const { return _bar; }
    Sprite* getProgressBarRenderer() const { return _progress; }
    Sprite* getSlidBallRenderer() const { return _ball; }
    Node* getVirtualRenderer() override { return _bar; }
    Size getVirtualRendererSize() const override { return _barSize; }

    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

  protected:
    Slider() = default;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    // The percentage at a world point, from its x along the bar.
    int percentAt(const Vec2& worldPoint) const;
    // Sets the percentage from a touch and calls back when it changed.
    void slideTo(const Vec2& worldPoint);
    void layout();

    Sprite* _bar = nullptr;
    Sprite* _progress = nullptr;
    Sprite* _ball = nullptr;
    SpriteFrame* _ballFrames[3] = {nullptr, nullptr, nullptr}; // normal, pressed, disabled (retained)
    Size _barSize;
    Rect _progressFullRect;
    int _percent = 0;
    int _maxPercent = 100;
    ccSliderCallback _sliderCallback;
};

} // namespace ui
} // namespace engine
