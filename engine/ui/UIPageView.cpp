// ui::PageView: page layout and snapping.
#include "ui/UIPageView.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "input/Touch.h"

namespace engine {
namespace ui {

namespace {
// Lays panels side by side in the scroll view's inner container and moves that container by whole
// view widths. Code requests, releases, cancelled touches and page removal go through settle,
// which clamps the index, places or glides the container, then records the page and calls the
// listener. The current page changes only once the move has finished, so during a drag it still
// names the page the drag started from.
constexpr int kPageScrollTag = 0x9a9e0001;
// A release faster than this (points per frame) turns the page even short of half way.
constexpr float kFlickSpeed = 10.0f;
} // namespace

PageView* PageView::create() {
    auto* p = new PageView();
    if (p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    _direction = Direction::HORIZONTAL;
    _inertiaEnabled = false;
    return true;
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutPages();
}

void PageView::addPage(Layout* page) {
    if (!page || page->getParent()) return;
    _pages.push_back(page);
    ScrollView::addChild(page);
    layoutPages();
}

void PageView::removePageAtIndex(std::size_t index) {
    if (index >= _pages.size()) return;
    Layout* page = _pages[index];
    _pages.erase(_pages.begin() + static_cast<std::ptrdiff_t>(index));
    _inner->removeChild(page, true);
    layoutPages();
    // The index is clamped to what remains: with three pages and page 2 shown, removing one leaves
    // page 1. The jump goes through settle, so the listener is called even when the index stays
    // the same.
    setCurrentPageIndex(std::min(_currentPage, _pages.empty() ? 0 : _pages.size() - 1));
}

void PageView::removeAllPages() {
    for (Layout* page : _pages)
        _inner->removeChild(page, true);
    _pages.clear();
    layoutPages();
    _currentPage = 0;
}

void PageView::layoutPages() {
    if (!_inner) return;
    const float w = _contentSize.width;
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        _pages[i]->setAnchorPoint(Vec2::ZERO);
        _pages[i]->setContentSize(_contentSize);
        _pages[i]->setPosition(Vec2(w * static_cast<float>(i), 0));
    }
    setInnerContainerSize(
        Size(w * static_cast<float>(std::max<std::size_t>(1, _pages.size())), _contentSize.height));
    // This must follow setInnerContainerSize, which moves the container itself. With a width of
    // 300 and page 2 current, x becomes -600.
    _inner->setPosition(Vec2(-w * static_cast<float>(_currentPage), 0));
}

void PageView::settle(std::size_t index, float time) {
    if (_pages.empty()) return;
    index = std::min(index, _pages.size() - 1);
    _inner->stopActionByTag(kPageScrollTag);
    _inertia = Vec2::ZERO;
    const Vec2 target(-_contentSize.width * static_cast<float>(index), 0);
    auto done = [this, index] {
        _autoScrolling = false;
        _currentPage = index;
        if (_pageCallback) {
            // The listener runs from a copy, so it may install another listener while it is being
            // called.
            ccPageViewCallback cb = _pageCallback;
            cb(this, index);
        }
    };
    if (time <= 0) {
        _inner->setPosition(target);
        done();
        return;
    }
    // While this flag is set, update leaves the container alone, so inertia and the return to the
    // bounds don't compete with the glide.
    _autoScrolling = true;
    auto* seq = Sequence::create(EaseOut::create(MoveTo::create(time, target), 2.0f), CallFunc::create(done));
    seq->setTag(kPageScrollTag);
    _inner->runAction(seq);
}

void PageView::scrollToPage(std::size_t index, float time) {
    settle(index, time);
}

void PageView::setCurrentPageIndex(std::size_t index) {
    settle(index, 0);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    // The base call clears _dragging, so its value is saved first.
    const bool wasDragging = _dragging;
    ScrollView::onTouchEnded(touch, event);
    if (!wasDragging || _pages.empty() || _contentSize.width <= 0) return;
    const float w = _contentSize.width;
    const float position = -_inner->getPosition().x / w;
    // At width 300, a container at x = -400 is at position 1.33 and snaps to page 1.
    long target = std::lround(position);
    if (std::fabs(_lastDelta.x) > kFlickSpeed) {
        // A flick turns one page in its direction from where the drag started.
        target = static_cast<long>(_currentPage) + (_lastDelta.x < 0 ? 1 : -1);
    }
    // The target is signed because a backward flick on page 0 gives -1, which is clamped to 0 here
    // before the cast to an unsigned index.
    target = std::clamp<long>(target, 0, static_cast<long>(_pages.size()) - 1);
    settle(static_cast<std::size_t>(target), 0.3f);
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    settle(_currentPage, 0.3f);
}

} // namespace ui
} // namespace engine
