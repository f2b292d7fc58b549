// Layer touch forwarding and the solid colour layer.
#include "scene/Layer.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Renderer.h"

namespace engine {

// ---- Layer -----------------------------------------------------------------------------------

Layer::Layer() {
    // The position then names the lower-left corner, while the centre anchor keeps rotation and
    // scale turning about the middle. Both fields are written directly; the anchor in points
    // follows when init() sets the size, for example (480, 320) for a 960 x 640 window.
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2(0.5f, 0.5f);
}

Layer::~Layer() {
    // Drops only the layer's own reference. The registration with the dispatcher is removed
    // afterwards by the Node destructor.
    ENGINE_SAFE_RELEASE_NULL(_touchListener);
}

Layer* Layer::create() {
    auto* obj = new Layer();
    if (obj->init()) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // The listener pointer doubles as the enabled flag, so enabling twice cannot register a second
    // listener.
    if (enabled == isTouchEnabled()) return;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!enabled) {
        // Unregister first: the pointer must still be valid when it is handed to the dispatcher.
        dispatcher->removeEventListener(_touchListener);
        ENGINE_SAFE_RELEASE_NULL(_touchListener);
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    // The dispatcher keeps the layer alive for the length of a dispatch.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    // The flag may have been chosen before touches were enabled, so it is copied into the new
    // listener here.
    listener->setSwallowTouches(_swallowsTouches);
    // This reference belongs to _touchListener and is paired with the release on disabling or in
    // the destructor.
    listener->retain();
    _touchListener = listener;
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::setSwallowsTouches(bool swallows) {
    _swallowsTouches = swallows;
    if (_touchListener) _touchListener->setSwallowTouches(swallows);
}

bool Layer::onTouchBegan(Touch*, Event*) {
    return true;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

// ---- LayerColor ------------------------------------------------------------------------------

namespace {
// Takes a freshly built layer and the result of its init, which the callers evaluate before this
// runs.
LayerColor* finish(LayerColor* layer, bool ok) {
    if (ok) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}
} // namespace

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return finish(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return finish(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return finish(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The call must stay qualified: a plain init() would reach LayerColor::init(), which calls
    // back into here without end.
    if (!Layer::init()) return false;
    _realColor = _displayedColor = Color3B(color.r, color.g, color.b);
    _realOpacity = _displayedOpacity = color.a;
    // Replaces the window size that Layer::init() has just set.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& worldTransform) {
    if (!renderer) return;
    // Uses the displayed values, so a cascading parent's fade or tint reaches the fill.
    renderer->drawSolidRect(worldTransform, Rect(0, 0, _contentSize.width, _contentSize.height),
                            Color4B(_displayedColor, _displayedOpacity), _blendFunc);
}

} // namespace engine
