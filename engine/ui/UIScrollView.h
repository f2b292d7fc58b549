// ui::ScrollView: a clipping panel whose children live in an inner container at least as
// large as the view. The container starts top-aligned; dragging moves it along the scroll
// direction, a release keeps it gliding (inertia) and, with bounce on, pulls it back inside
// the bounds. ui::ListView lays items out one after the other inside the container.
#pragma once

#include <vector>

#include "ui/UILayout.h"

namespace engine {
namespace ui {

class ScrollView : public Layout {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _inner; }
    // Never smaller than the view; the container stays top-aligned after a resize.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Glides the container to an end over `time` seconds (eased out when attenuated).
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    bool isScrolling() const { return _dragging || _autoScrolling || _inertia != Vec2::ZERO; }

    // Children go into the inner container.
    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const std::vector<Node*>& getInnerChildren() const { return _inner->getChildren(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void update(float dt) override;

  protected:
    ScrollView();
    void onSizeChanged() override;
    // Lowest and highest container positions that keep the view covered.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clampToBounds(const Vec2& p) const;
    Vec2 restrict(const Vec2& delta) const;
    void moveInner(const Vec2& delta);
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void stopAutoScroll();

    Layout* _inner = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;
    bool _dragging = false;
    bool _autoScrolling = false;
    Vec2 _lastDelta;
    Vec2 _inertia; // points per second after a release
};

class ListView : public ScrollView {
  public:
    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(std::size_t index) const;
    const std::vector<Widget*>& getItems() const { return _items; }
    std::size_t getIndex(Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }
    // Places the items one after the other and resizes the container.
    void refreshView();
    void doLayout() { refreshView(); }
    void removeAllChildrenWithCleanup(bool cleanup) override;

  protected:
    ListView() = default;
    std::vector<Widget*> _items; // children of the container
    float _margin = 0.0f;
};

} // namespace ui
} // namespace engine
