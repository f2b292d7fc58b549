// StuckView: a node with a swallowing one-by-one listener that is switched on while the guard is
// on a scene and off when it leaves.
#include "foundation/ui/StuckView.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {
// Keeps one shared guard that blocks touches while it is on a scene. getInstance creates it on
// demand and holds a reference, so it survives being taken off a scene; load and unload move it,
// and its enter and exit callbacks switch the listener.
StuckView* s_stuckView = nullptr;
}

StuckView* StuckView::getInstance() {
    if (!s_stuckView) {
        s_stuckView = engine::createAndInit<StuckView>();
        if (s_stuckView) s_stuckView->retain();
    }
    return s_stuckView;
}

void StuckView::destroyInstance() {
    if (!s_stuckView) return;
    StuckView* guard = s_stuckView;
    // Cleared before the removal, so a getInstance call made during teardown cannot return the
    // guard being released.
    s_stuckView = nullptr;
    guard->removeFromParent();
    guard->release();
}

bool StuckView::init() {
    if (!Node::init()) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->retain();
    _listener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Starts off, because the guard is not on a scene yet; the enter callback turns it on.
    listener->setEnabled(false);
    setOnEnterCallback([this]() { _listener->setEnabled(true); });
    setOnExitCallback([this]() { _listener->setEnabled(false); });
    return true;
}

StuckView::~StuckView() {
    if (_listener) {
        if (auto* d = engine::Director::peekInstance())
            d->getEventDispatcher()->removeEventListener(_listener);
        _listener->release();
    }
    if (s_stuckView == this) s_stuckView = nullptr;
}

void StuckView::load(bool showFlowerFlag) {
    // Holds the guard while it changes parents, since removal drops the old parent's reference.
    // Loads are not counted: one unload takes it off however often load was called.
    retain();
    if (getParent()) removeFromParent();
    if (auto* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(this, 10000);
    release();
    showFlower(showFlowerFlag);
}

void StuckView::unload() {
    if (getParent()) removeFromParent();
}

void StuckView::clear() {
    removeAllChildren();
}
