// extension::ScrollView: a view rectangle onto a larger container node. It clips the
// container to the view (on by default), follows a single touch once it has travelled beyond
// a fixed threshold, glides after release (the speed keeps 0.95 of itself per frame) and then
// relocates the container inside its offset bounds. Offsets can also be set by code, with or
// without animation. Subclasses (the table view) read the moved flag and the held touches.
#pragma once

#include <vector>

#include "scene/Layer.h"

namespace engine {
namespace extension {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
  public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };
    // Distance (pixels) a touch travels before the container starts to follow it.
    static constexpr float kMoveThreshold = 7.0f;
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kAnimatedOffsetDuration = 0.15f;

    static ScrollView* create();
    // A null container gets a fresh empty node.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    Node* getContainer() const { return _container; }
    void setContainer(Node* container);
    // The content size is the container's size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    // Off removes the listener: the view is then driven by code only.
    void setTouchEnabled(bool enabled) override;
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // Without bounce the offset is clamped to the bounds. Animated: the container moves there
    // over a short duration by an action on the view (stopped by stopAnimatedContentOffset or
    // by stopping the view's actions).
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    void stopAnimatedContentOffset();
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Moves the container back inside the bounds.
    void relocateContainer(bool animated);

    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    const std::vector<Touch*>& getHeldTouches() const { return _touches; }
    // The view rectangle in world space.
    Rect getViewRect() const;
    bool containsWorldPoint(const Vec2& worldPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    using Layer::addChild;
    // Children go into the container.
    void addChild(Node* child, int localZOrder) override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

  protected:
    ScrollView() = default;
    void deaccelerateScrolling(float dt);
    void stoppedAnimatedScroll();
    void forgetTouch(Touch* touch);
    // Forgets held touches the own listener no longer holds: they ended while the view was off
    // the running tree, so their ends never arrived. Runs when a new touch begins.
    virtual void dropLostTouches();

    Node* _container = nullptr;
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    bool _dragging = false;
    bool _touchMoved = false;
    bool _animating = false;
    Vec2 _touchPoint;
    Vec2 _scrollDistance;
    std::vector<Touch*> _touches; // retained
    ScrollViewDelegate* _delegate = nullptr;
};

} // namespace extension
} // namespace engine
