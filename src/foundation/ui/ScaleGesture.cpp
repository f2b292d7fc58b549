// ScaleGesture: pinch ratio from the first two touches of each multi-touch event.
#include "foundation/ui/ScaleGesture.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"

// Listens to multi-touch events and turns the first two touches of a move or end event into a
// ratio of finger distances, which it hands to the delegate. Reports need setEnable(true), because
// the layer starts disabled, and a target with an operation. The target is a plain pointer, so it
// must outlive the layer or be cleared with a null delegate.
ScaleGesture* ScaleGesture::create() {
    return engine::createAndInit<ScaleGesture>();
}

bool ScaleGesture::init() {
    if (!Layer::init()) return false;
    _pinchScale = 1.0f;
    auto* l = engine::EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesBegan(t, e);
    };
    l->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesMoved(t, e);
    };
    l->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesEnded(t, e);
    };
    l->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        onTouchesCancelled(t, e);
    };
    l->retain();
    _multiListener = l;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
    return true;
}

ScaleGesture::~ScaleGesture() {
    if (_multiListener) {
        // The director may already be gone at shutdown; then only the layer's own reference is
        // dropped.
        if (auto* d = engine::Director::peekInstance())
            d->getEventDispatcher()->removeEventListener(_multiListener);
        _multiListener->release();
    }
}

void ScaleGesture::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}

void ScaleGesture::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (_enabled) updateScale(touches);
}

void ScaleGesture::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // The last ratio is reported before the reset, so a delegate must read getScale during its
    // call; afterwards it is 1 again.
    if (_enabled) updateScale(touches);
    _pinchScale = 1.0f;
}

void ScaleGesture::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {
    _pinchScale = 1.0f;
}

// A previous distance of zero (two fingers on one point) gives no ratio: nothing is reported.
void ScaleGesture::updateScale(const std::vector<engine::Touch*>& touches) {
    if (touches.size() < 2) return;
    const engine::Touch* a = touches[0];
    const engine::Touch* b = touches[1];
    const float d0 = a->getPreviousLocation().distance(b->getPreviousLocation());
    const float d1 = a->getLocation().distance(b->getLocation());
    // Written as a negated test so that a NaN distance is turned away as well.
    if (!(d0 > 0)) return;
    // Relative to the previous event, not to the start of the pinch: 100 to 110 gives 1.1, and a
    // total zoom is the product of the reports. Fingers that meet give 0.
    _pinchScale = d1 / d0;
    if (_target && _report) _report(this);
}
