// Layers: window-sized nodes positioned by their lower-left corner. A Layer can switch on its
// own one-by-one touch handling with overridable began/moved/ended/cancelled and a swallow
// flag; LayerColor fills its rectangle with one RGBA colour (its opacity is the alpha).
#pragma once

#include "scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Layer : public Node {
  public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // Registers (or removes) a one-by-one touch listener bound to this layer that forwards to
    // the onTouch* operations below.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    // Whether a claimed touch is hidden from listeners below (default true).
    virtual void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return _swallowsTouches; }

    // A layer that switches touches on claims every touch unless it overrides this.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

  protected:
    Layer();

    EventListenerTouchOneByOne* _touchListener = nullptr;
    bool _swallowsTouches = true;
};

class LayerColor : public Layer {
  public:
    // Transparent black, window-sized.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

  protected:
    LayerColor();
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

} // namespace engine
