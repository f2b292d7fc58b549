// extension::ScrollView: offsets, touch following, deceleration and relocation.
#include "ui/ExtScrollView.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "scene/Renderer.h"
#include "ui/UiLog.h"

namespace engine {
namespace extension {

namespace {
// Moves a container node under a fixed view rectangle, driven by touches or by offsets set from
// code. A held touch is kept in _touches; its moves become _scrollDistance and go through
// setContentOffset, and its release schedules deaccelerateScrolling, which shrinks that distance
// step by step and ends in relocateContainer. Animated offsets run as a tagged action on the view,
// so a new touch or a new animation can stop them. An offset is simply the container's position,
// with its bounds at minContainerOffset and zero.
constexpr int kOffsetActionTag = 0x5c0e0001;
const char* const kDecelerateKey = "scrollview_deaccelerate";

// Moves a scroll view's container to an offset over a duration. It runs on the view itself,
// so stopping the view's actions cancels it; every step reports a scroll to the delegate.
class OffsetMove : public ActionInterval {
  public:
    static OffsetMove* create(float duration, ScrollView* view, const Vec2& to) {
        auto* m = new OffsetMove();
        m->initWithDuration(duration);
        m->_view = view;
        m->_to = to;
        m->autorelease();
        return m;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Read when the action starts, not when it is created, so the move begins wherever the
        // container is at that moment.
        _from = _view->getContainer()->getPosition();
    }
    void update(float t) override {
        // Linear from start to target: from 0 to -100, t 0.5 gives -50.
        _view->getContainer()->setPosition(_from + (_to - _from) * t);
        if (ScrollViewDelegate* d = _view->getDelegate()) d->scrollViewDidScroll(_view);
    }

  private:
    ScrollView* _view = nullptr;
    Vec2 _from, _to;
};
} // namespace

ScrollView* ScrollView::create() {
    return create(Size(200, 200), nullptr);
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* s = new ScrollView();
    if (s->initWithViewSize(viewSize, container)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) container = Node::create();
    if (!container) return false;
    _container = container;
    // The view holds its own reference besides the one from the child list; the destructor or
    // setContainer gives it back.
    _container->retain();
    _container->ignoreAnchorPointForPosition(false);
    // With the anchor at the lower left corner, the position is the corner of the content, which
    // the offset bounds rely on.
    _container->setAnchorPoint(Vec2::ZERO);
    _container->setPosition(Vec2::ZERO);
    Layer::addChild(_container, 0);
    setViewSize(viewSize);
    _direction = Direction::BOTH;
    _bounceable = true;
    _clippingToBounds = true;
    _touches.clear();
    _delegate = nullptr;
    setSwallowsTouches(true);
    Layer::setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() {
    // Each held touch was retained in onTouchBegan, so those still held are released here.
    for (Touch* t : _touches)
        t->release();
    ENGINE_SAFE_RELEASE_NULL(_container);
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // The Node version sizes the view itself; this class's own setContentSize would resize the
    // container instead.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    if (container->getParent()) {
        uiWarn("ScrollView: container already has a parent");
        return;
    }
    container->retain();
    if (_container) {
        // The old container gives up both references, the child list's and the view's own. The new
        // one keeps the position it came with, unlike in initWithViewSize, where the offset starts
        // at zero.
        _container->removeFromParentAndCleanup(true);
        _container->release();
    }
    _container = container;
    _container->ignoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    Layer::addChild(_container, 0);
    setViewSize(_viewSize);
}

void ScrollView::setContentSize(const Size& size) {
    // Until a container exists, the size goes to the view itself.
    if (_container)
        _container->setContentSize(size);
    else
        Node::setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : _contentSize;
}

void ScrollView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    if (!enabled) {
        _dragging = false;
        _touchMoved = false;
        // With the listener gone no end would arrive for these touches, so they are given back
        // now.
        for (Touch* t : _touches)
            t->release();
        _touches.clear();
    }
}

Vec2 ScrollView::minContainerOffset() const {
    const Size s = _container->getContentSize();
    // The offset at which the content's far edge meets the view's far edge. A view 200 wide on
    // content 500 wide gives -300 at scale 1 and -800 at scale 2. Content smaller than the view
    // gives a positive number, above the maximum of zero.
    return Vec2(_viewSize.width - s.width * _container->getScaleX(),
                _viewSize.height - s.height * _container->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2::ZERO;
}

Vec2 ScrollView::getContentOffset() const {
    return _container->getPosition();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetDuration);
        return;
    }
    Vec2 target = offset;
    if (!_bounceable) {
        const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        // The upper bound is applied last so that it wins when the content is smaller than the
        // view: view 200 and content 150 give lo 50 and hi 0, and the target becomes 0. std::clamp
        // does not allow such crossed bounds.
        target.x = std::min(std::max(target.x, lo.x), hi.x);
        target.y = std::min(std::max(target.y, lo.y), hi.y);
    }
    _container->setPosition(target);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    // Only one animated move may drive the container. This call also clears _animating, so the
    // flag is set again afterwards.
    stopAnimatedContentOffset();
    auto* seq = Sequence::create(OffsetMove::create(duration, this, offset),
                                 CallFunc::create([this] { stoppedAnimatedScroll(); }));
    // The tag sits on the whole sequence, so stopping by tag also drops the closing callback. That
    // is why stopAnimatedContentOffset clears _animating itself.
    seq->setTag(kOffsetActionTag);
    _animating = true;
    runAction(seq);
}

void ScrollView::stopAnimatedContentOffset() {
    stopActionByTag(kOffsetActionTag);
    _animating = false;
}

void ScrollView::stoppedAnimatedScroll() {
    _animating = false;
    // One more report after the last step, this time with _animating already false.
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// Clamps only the axes the direction allows. A container already inside its bounds is left alone,
// with no animation and no scroll report.
void ScrollView::relocateContainer(bool animated) {
    const Vec2 old = _container->getPosition();
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 p = old;
    if (_direction == Direction::BOTH || _direction == Direction::HORIZONTAL)
        p.x = std::min(std::max(p.x, lo.x), hi.x);
    if (_direction == Direction::BOTH || _direction == Direction::VERTICAL)
        p.y = std::min(std::max(p.y, lo.y), hi.y);
    if (p != old) setContentOffset(p, animated);
}

// One glide step. The frame time is ignored, so the glide's length depends on the number of steps:
// a last drag distance of 10 moves 10, then 9.5, then 9.025, and falls to 1 or less after 45
// steps.
void ScrollView::deaccelerateScrolling(float) {
    if (_dragging) {
        unschedule(kDecelerateKey);
        return;
    }
    Vec2 p = _container->getPosition() + _scrollDistance;
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    if (!_bounceable) {
        p.x = std::min(std::max(p.x, lo.x), hi.x);
        p.y = std::min(std::max(p.y, lo.y), hi.y);
    }
    setContentOffset(p);
    _scrollDistance = _scrollDistance * kDecelerationRate;
    const Vec2 now = _container->getPosition();
    // One pixel of slack keeps rounding from ending the glide. With bounce on, the first step
    // beyond it stops the glide and relocateContainer animates the container back. Content smaller
    // than the view has crossed bounds and so counts as outside at once.
    const bool outside = now.x < lo.x - 1 || now.x > hi.x + 1 || now.y < lo.y - 1 || now.y > hi.y + 1;
    if ((std::fabs(_scrollDistance.x) <= 1.0f && std::fabs(_scrollDistance.y) <= 1.0f) || outside) {
        unschedule(kDecelerateKey);
        relocateContainer(true);
    }
}

Rect ScrollView::getViewRect() const {
    const AffineTransform world = getNodeToWorldTransform();
    return world.applyToRect(Rect(0, 0, _viewSize.width, _viewSize.height));
}

bool ScrollView::containsWorldPoint(const Vec2& worldPoint) const {
    const Vec2 local = getWorldToNodeTransform().apply(worldPoint);
    return Rect(0, 0, _viewSize.width, _viewSize.height).containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // Runs first because a stale touch would count towards the limit of two, and a stale
    // _touchMoved would refuse the new touch.
    dropLostTouches();
    if (!_running || !isVisibleWithAncestors()) return false;
    if (_touches.size() >= 2 || _touchMoved || !containsWorldPoint(touch->getLocation())) return false;
    if (std::find(_touches.begin(), _touches.end(), touch) != _touches.end()) return false;
    touch->retain();
    _touches.push_back(touch);
    if (_touches.size() == 1) {
        // The first finger catches the container where it is: both the animated move and, below,
        // the glide are stopped.
        stopAnimatedContentOffset();
        _touchPoint = convertTouchToNodeSpace(touch);
        _touchMoved = false;
        _dragging = true;
        _scrollDistance = Vec2::ZERO;
        unschedule(kDecelerateKey);
    } else {
        // A second finger ends the drag (pinch zoom is not offered).
        _dragging = false;
        _touchMoved = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!isVisibleWithAncestors()) return;
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) return;
    // After a second finger the drag does not resume when one of them lifts; _dragging stays false
    // until all touches are gone and a new one begins.
    if (_touches.size() != 1 || !_dragging) return;
    // Measured in the view's space, not the container's, since the container moves with the drag.
    const Vec2 newPoint = convertTouchToNodeSpace(touch);
    Vec2 moveDistance = newPoint - _touchPoint;
    float distance = 0;
    switch (_direction) {
    case Direction::VERTICAL:
        distance = moveDistance.y;
        break;
    case Direction::HORIZONTAL:
        distance = moveDistance.x;
        break;
    default:
        distance = moveDistance.length();
        break;
    }
    // _touchPoint is not updated before this return, so slow travel adds up. In a vertical view,
    // moves to 5 and then 8 pass the threshold of 7 at 8; that move scrolls nothing, and going on
    // to 11 scrolls by 3.
    if (!_touchMoved && std::fabs(distance) < kMoveThreshold) return;
    // The first move past the threshold only arms the drag.
    if (!_touchMoved) moveDistance = Vec2::ZERO;
    _touchPoint = newPoint;
    _touchMoved = true;
    // _touchPoint has already moved on, so a finger that leaves the view and comes back does not
    // make the container jump by the distance travelled outside.
    if (!containsWorldPoint(touch->getLocation())) return;
    switch (_direction) {
    case Direction::VERTICAL:
        moveDistance = Vec2(0, moveDistance.y);
        break;
    case Direction::HORIZONTAL:
        moveDistance = Vec2(moveDistance.x, 0);
        break;
    case Direction::NONE:
        moveDistance = Vec2::ZERO;
        break;
    case Direction::BOTH:
        break;
    }
    // The last drag distance becomes the first step of the glide after release.
    _scrollDistance = moveDistance;
    setContentOffset(_container->getPosition() + moveDistance);
}

void ScrollView::forgetTouch(Touch* touch) {
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it == _touches.end()) return;
    _touches.erase(it);
    touch->release();
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) return;
    // Tested before forgetTouch, which changes the count. _dragging has to be cleared below before
    // the first glide step, since deaccelerateScrolling unschedules itself while it is set.
    if (_touches.size() == 1 && _touchMoved)
        schedule([this](float dt) { deaccelerateScrolling(dt); }, kDecelerateKey);
    forgetTouch(touch);
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

// Unlike a release, a cancel starts no glide.
void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    forgetTouch(touch);
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::dropLostTouches() {
    // Without a registered listener there are no claims to compare with, so the held touches are
    // kept.
    if (_touches.empty() || !_touchListener || !_touchListener->isRegistered()) return;
    const auto& claims = _touchListener->getClaimedTouches();
    // Loops over a copy, because forgetTouch erases from _touches and would invalidate the
    // iterators.
    for (Touch* t : std::vector<Touch*>(_touches)) {
        const bool held =
            std::any_of(claims.begin(), claims.end(), [t](const RefPtr<Touch>& c) { return c.get() == t; });
        if (!held) forgetTouch(t);
    }
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::addChild(Node* child, int localZOrder) {
    // The container itself has to hang on the view; every other child goes into the container once
    // there is one.
    if (!_container || child == _container) {
        Layer::addChild(child, localZOrder);
        return;
    }
    _container->addChild(child, localZOrder);
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (!_clippingToBounds || !renderer) {
        Layer::visit(renderer, parentTransform);
        return;
    }
    const AffineTransform world = getNodeToParentTransform().then(parentTransform);
    // The clip is pushed before the children are visited and popped right after, so it covers the
    // container's content and not what is drawn next.
    renderer->pushClipRect(world.applyToRect(Rect(0, 0, _viewSize.width, _viewSize.height)));
    Layer::visit(renderer, parentTransform);
    renderer->popClipRect();
}

} // namespace extension
} // namespace engine
