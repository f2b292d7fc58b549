// ui::Widget: the base of the UI widgets. It owns an optional one-by-one touch listener and
// turns touches into typed touch events (began / moved / ended / canceled), keeps the
// enabled, bright and highlighted states and shows the matching look, and chooses between a
// custom size and the size of what it shows ("content adaptation").
#pragma once

#include <functional>
#include <string>

#include "scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Event;
class Touch;

namespace ui {

enum class TextureResType { LOCAL = 0, PLIST = 1 };

class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };
    using TextureResType = ui::TextureResType;
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;
    using ccWidgetEventCallback = std::function<void(Ref*, int)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // ---- Touch -----------------------------------------------------------------------------
    // Registers or removes the widget's listener (scene-graph priority, bound to the widget).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }
    void addCCSEventListener(const ccWidgetEventCallback& callback) { _ccEventCallback = callback; }

    // True when the world point lies in the widget's local content rect.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when every clipping ancestor (layouts and scroll views that clip) contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // Overridable touch handlers (the listener calls these).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // ---- State -----------------------------------------------------------------------------
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Bright off shows the disabled look while the widget stays enabled.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlight; }

    // ---- Size ------------------------------------------------------------------------------
    // true: the size follows what the widget shows; false: the custom size set last.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    void setSize(const Size& size) { setContentSize(size); }
    const Size& getCustomSize() const { return _customSize; }
    // Size of what the widget shows (its main renderer); zero for a plain widget.
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    virtual Node* getVirtualRenderer() { return this; }

    // ---- Layout-loader data -----------------------------------------------------------------
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }

    // Widgets that clip their children override this (hit tests of descendants honour it).
    virtual bool isClippingEnabledForHitTest() const { return false; }

  protected:
    Widget();
    // Called when the content size changed.
    virtual void onSizeChanged() {}
    // Shows the look for the current state.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void updateLook();
    // Recomputes the content size from the custom size or the renderer size.
    void updateContentSizeFromRenderer();
    void pushTouchEvent(TouchEventType type);
    // True while a touch is tracked that the own listener no longer holds: it ended while the
    // widget was off the running tree, so its end never arrived. A touch still held (the
    // widget was only moved to another parent) keeps its claim and is not lost.
    bool lostItsTouch() const;

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlight = false;
    bool _ignoreSize = false;
    bool _touchTracking = false;
    Size _customSize;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventCallback;
    ccWidgetEventCallback _ccEventCallback;
    std::string _callbackName, _callbackType;
};

} // namespace ui
} // namespace engine
