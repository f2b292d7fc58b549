// ui::ScrollView dragging, inertia, bounce and auto-scrolling; ui::ListView item layout.
#include "ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "input/Touch.h"

namespace engine {
namespace ui {

namespace {
// Moves one inner container behind a clipped view, and stacks list items inside that container.
// Touch moves shift it directly, a release turns the last move into a speed, and update then
// applies that speed and eases the container back into its bounds. Timed glides run as tagged
// actions instead, and the dragging and auto-scrolling flags keep update idle while a finger or an
// action is in charge. The list part keeps its own ordered item vector, and refreshView derives
// the container size and the item positions from it.
constexpr int kAutoScrollTag = 0x5c011001;
// Inertia keeps this share of its speed per 1/60 s and stops below the floor.
constexpr float kInertiaKeep = 0.95f;
constexpr float kInertiaFloor = 5.0f;
// Speed (per unit of distance) at which a container outside the bounds returns.
constexpr float kBounceBackRate = 12.0f;
} // namespace

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() {
    auto* s = new ScrollView();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    // The base version is named so that the container becomes a child of the view itself and not
    // of the container.
    Layout::addChild(_inner, 1, -1);
    setClippingEnabled(true);
    setClippingType(ClippingType::SCISSOR);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // A size change can arrive before init has made the container.
    if (!_inner) return;
    const Size inner = _inner->getContentSize();
    setInnerContainerSize(inner);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!_inner) return;
    // The container never gets smaller than the view on either axis, so minPosition is never above
    // zero after this call.
    const Size fitted(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    _inner->setContentSize(fitted);
    // Top-aligned: the container's top edge meets the view's top edge.
    _inner->setPosition(Vec2(_inner->getPosition().x, _contentSize.height - fitted.height));
    // x is kept if it is still in range, while y has just been reset to the top. The new size must
    // already be set, because clampToBounds reads it. With a view 200 high and a container 500
    // high, y is -300.
    _inner->setPosition(clampToBounds(_inner->getPosition()));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _inner->getContentSize();
}
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // The position is not clamped here. If it lies outside the bounds, update draws it back once
    // no drag or glide is running.
    _inner->setPosition(position);
}
const Vec2& ScrollView::getInnerContainerPosition() const {
    return _inner->getPosition();
}

Vec2 ScrollView::minPosition() const {
    const Size& s = _inner->getContentSize();
    // A view 100 high over a container 300 high gives -200: the container can move down by 200
    // from there until its bottom edge meets the view's at 0.
    return Vec2(_contentSize.width - s.width, _contentSize.height - s.height);
}

Vec2 ScrollView::maxPosition() const {
    return Vec2::ZERO;
}

Vec2 ScrollView::clampToBounds(const Vec2& p) const {
    const Vec2 lo = minPosition(), hi = maxPosition();
    // std::clamp needs a lower limit no greater than the upper one. The inner min keeps that true
    // even if the container is smaller than the view, in which case the position is pinned to 0.
    return Vec2(std::clamp(p.x, std::min(lo.x, hi.x), hi.x), std::clamp(p.y, std::min(lo.y, hi.y), hi.y));
}

Vec2 ScrollView::restrict(const Vec2& delta) const {
    switch (_direction) {
    case Direction::VERTICAL:
        return Vec2(0, delta.y);
    case Direction::HORIZONTAL:
        return Vec2(delta.x, 0);
    case Direction::BOTH:
        return delta;
    case Direction::NONE:
        break;
    }
    return Vec2::ZERO;
}

void ScrollView::moveInner(const Vec2& delta) {
    Vec2 target = _inner->getPosition() + delta;
    // With bounce off the container stops at the edge. With bounce on it may pass the edge, and
    // update brings it back.
    if (!_bounceEnabled) target = clampToBounds(target);
    _inner->setPosition(target);
}

void ScrollView::jumpToTop() {
    stopAutoScroll();
    // y grows upwards, so the top of the content shows at the lowest container position and the
    // bottom at 0.
    _inner->setPosition(Vec2(_inner->getPosition().x, minPosition().y));
}
void ScrollView::jumpToBottom() {
    stopAutoScroll();
    _inner->setPosition(Vec2(_inner->getPosition().x, 0));
}
void ScrollView::jumpToLeft() {
    stopAutoScroll();
    _inner->setPosition(Vec2(0, _inner->getPosition().y));
}
void ScrollView::jumpToRight() {
    stopAutoScroll();
    _inner->setPosition(Vec2(minPosition().x, _inner->getPosition().y));
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScroll(Vec2(_inner->getPosition().x, minPosition().y), time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(Vec2(_inner->getPosition().x, 0), time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScroll(Vec2(0, _inner->getPosition().y), time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScroll(Vec2(minPosition().x, _inner->getPosition().y), time, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    // Any earlier glide goes first, so two actions never move the container towards different
    // targets.
    stopAutoScroll();
    _inertia = Vec2::ZERO;
    ActionInterval* move = MoveTo::create(std::max(0.0f, time), target);
    if (attenuated) move = EaseOut::create(move, 2.0f);
    // The callback comes after the move in the sequence, so the flag stays set until the target is
    // reached and update then takes over again.
    auto* seq = Sequence::create(move, CallFunc::create([this] { _autoScrolling = false; }));
    seq->setTag(kAutoScrollTag);
    _autoScrolling = true;
    _inner->runAction(seq);
}

void ScrollView::stopAutoScroll() {
    _inner->stopActionByTag(kAutoScrollTag);
    // A stopped sequence never reaches its callback, so the flag has to be cleared here or update
    // would stay idle.
    _autoScrolling = false;
}

void ScrollView::addChild(Node* child, int localZOrder) {
    // The container itself must go to the panel, since it cannot be its own child. Before it
    // exists, children go to the panel too.
    if (!_inner || child == _inner) {
        Layout::addChild(child, localZOrder);
        return;
    }
    _inner->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Only direct children of the container are redirected. Other nodes, the container included,
    // are left to the base class.
    if (child && child != _inner && child->getParent() == _inner) {
        _inner->removeChild(child, cleanup);
        return;
    }
    Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Only the container is emptied. It stays in place, because the other methods depend on it.
    if (_inner) _inner->removeAllChildrenWithCleanup(cleanup);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    // A touch takes over from a running glide and from inertia, so the content stops under the
    // finger.
    stopAutoScroll();
    _dragging = true;
    _inertia = Vec2::ZERO;
    _lastDelta = Vec2::ZERO;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!_dragging) return;
    Vec2 delta = restrict(touch->getDelta());
    // Past the edge the container follows at half speed (bounce on).
    const Vec2 p = _inner->getPosition();
    if (_bounceEnabled && clampToBounds(p) != p) delta = delta * 0.5f;
    moveInner(delta);
    // The stored move is the one after the direction filter and the halving, so a release past the
    // edge starts with less speed. PageView also reads it to detect a flick.
    _lastDelta = delta;
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (!_dragging) return;
    _dragging = false;
    // The last move is taken as one frame's travel at 60 frames per second: 8 points become 480
    // points per second.
    _inertia = _inertiaEnabled ? _lastDelta * 60.0f : Vec2::ZERO;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    _dragging = false;
    _inertia = Vec2::ZERO;
}

void ScrollView::update(float dt) {
    if (_dragging || _autoScrolling || dt <= 0) return;
    if (_inertia != Vec2::ZERO) {
        moveInner(_inertia * dt);
        const Vec2 p = _inner->getPosition();
        // Raising the factor to dt * 60 makes the slowdown independent of the frame rate. One step
        // of 1/30 s keeps 0.95 squared, about 0.90, the same as two steps of 1/60 s. A start at
        // 480 falls below the floor after about a second and a half.
        _inertia = _inertia * std::pow(kInertiaKeep, dt * 60.0f);
        if (_inertia.length() < kInertiaFloor || (clampToBounds(p) != p && !_bounceEnabled))
            _inertia = Vec2::ZERO;
        // Outside the bounds the glide brakes hard so the return can take over.
        if (clampToBounds(p) != p) _inertia = _inertia * 0.5f;
    }
    // The position is read again because the inertia step may have moved the container in this
    // same call.
    const Vec2 p = _inner->getPosition();
    const Vec2 inside = clampToBounds(p);
    if (inside != p) {
        const Vec2 gap = inside - p;
        // At 1/60 s the share is 0.2, so a gap of 100 shrinks to 80 in one step. The limit of 1
        // keeps a long frame from overshooting the edge.
        const float k = std::min(1.0f, kBounceBackRate * dt);
        Vec2 next = p + gap * k;
        // Each step covers only a share of the gap and would never quite close it, so the last
        // half point is jumped.
        if ((inside - next).length() < 0.5f) next = inside;
        _inner->setPosition(next);
    }
}

// ---- ListView ------------------------------------------------------------------------------------

ListView* ListView::create() {
    auto* l = new ListView();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    _direction = Direction::VERTICAL;
    return true;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, _items.size());
}

void ListView::insertCustomItem(Widget* item, std::size_t index) {
    // An item that already has a parent is refused, so it can't end up in two places. An index
    // past the end appends.
    if (!item || item->getParent()) return;
    index = std::min(index, _items.size());
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    ScrollView::addChild(item, 0, item->getTag());
    refreshView();
}

void ListView::removeItem(std::size_t index) {
    if (index >= _items.size()) return;
    Widget* item = _items[index];
    // The item leaves the vector before refreshView runs, because refreshView dereferences each
    // entry.
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    _inner->removeChild(item, true);
    refreshView();
}

void ListView::removeLastItem() {
    if (!_items.empty()) removeItem(_items.size() - 1);
}

void ListView::removeAllItems() {
    // Only listed items are removed. Children added to the container by other means stay, unlike
    // in removeAllChildrenWithCleanup.
    for (Widget* item : _items)
        _inner->removeChild(item, true);
    _items.clear();
    refreshView();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    refreshView();
}

Widget* ListView::getItem(std::size_t index) const {
    return index < _items.size() ? _items[index] : nullptr;
}

std::size_t ListView::getIndex(Widget* item) const {
    auto it = std::find(_items.begin(), _items.end(), item);
    // The result for an unknown item is the largest std::size_t, which getItem and removeItem
    // treat as out of range.
    return it == _items.end() ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(it - _items.begin());
}

void ListView::setItemsMargin(float margin) {
    _margin = margin;
    refreshView();
}

void ListView::refreshView() {
    if (!_inner) return;
    const bool horizontal = _direction == Direction::HORIZONTAL;
    float length = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Size s = _items[i]->getContentSize();
        length += (horizontal ? s.width * _items[i]->getScaleX() : s.height * _items[i]->getScaleY());
        // The margin goes between items only. Heights 40, 60 and 50 with a margin of 10 give 170.
        if (i + 1 < _items.size()) length += _margin;
    }
    const Size innerSize = horizontal ? Size(length, _contentSize.height) : Size(_contentSize.width, length);
    // This also puts the container back at its top edge, so a refresh returns a scrolled vertical
    // list to the start.
    setInnerContainerSize(innerSize);
    const Size inner = _inner->getContentSize();
    // The fitted size is used, not the summed length. If the items need 170 and the view is 200
    // high, the first item starts at 200 and the list hangs from the top.
    float cursor = horizontal ? 0.0f : inner.height;
    for (Widget* item : _items) {
        const Size s(item->getContentSize().width * item->getScaleX(),
                     item->getContentSize().height * item->getScaleY());
        const Vec2 a = item->getAnchorPoint();
        if (horizontal) {
            item->setPosition(Vec2(cursor + s.width * a.x, inner.height - s.height * (1 - a.y)));
            cursor += s.width + _margin;
        } else {
            // The anchor shifts the position so that the item's top edge lands on the cursor. With
            // the cursor at 200, a height of 40 and an anchor of 0.5, y is 180, and a margin of 10
            // moves the cursor to 150.
            item->setPosition(Vec2(s.width * a.x, cursor - s.height * (1 - a.y)));
            cursor -= s.height + _margin;
        }
    }
}

} // namespace ui
} // namespace engine
