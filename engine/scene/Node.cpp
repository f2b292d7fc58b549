// The scene-graph node: children in (z, arrival) order whenever they are read, cascading opacity
// and colour, transforms built from the stored fields, and the lifecycle hooks that switch a
// subtree's timers, actions and listeners on and off.
#include "scene/Node.h"

#include <algorithm>

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Renderer.h"
#include "scene/Scene.h"
#include "sched/Scheduler.h"

namespace engine {

namespace {
// Global arrival counter: later arrivals sort after earlier ones of equal z.
uint64_t nextArrival() {
    // One counter serves every parent, so two siblings never share an arrival number and
    // comesBefore never ties between them.
    static uint64_t counter = 0;
    return ++counter;
}

void warn(const std::string& message) {
    log(LogLevel::Warning, "node", message);
}

// Orders by z first, then by arrival. Children with (z, arrival) of (0, 7), (0, 9) and (-1, 12)
// sort as 12, 7, 9. As siblings cannot tie, the sort need not be stable.
bool comesBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Children retained for a walk that may change the child list.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    // The references keep each child alive even if a hook removes it. The copy can go stale, so
    // walkers test the child's _parent before acting on it.
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}
} // namespace

Node::Node() = default;

Node* Node::create() {
    auto* obj = new Node();
    if (obj->init()) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // peekInstance() rather than the getters below, which go through getInstance(): a node
    // destroyed after the director must not bring a new one into being.
    if (Director* director = Director::peekInstance()) {
        director->getEventDispatcher()->removeEventListenersForTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
    // A child may outlive this node if someone else holds it, so its parent pointer is cleared
    // before the release. No exit or cleanup hooks run here.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    ENGINE_SAFE_RELEASE_NULL(_userObject);
}

// ---- Position, anchor, size ----------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
}
const Vec2& Node::getPosition() const {
    return _position;
}

// Either pointer may be null when only one coordinate is wanted.
void Node::getPosition(float* x, float* y) const {
    const Vec2& p = getPosition();
    if (x) *x = p.x;
    if (y) *y = p.y;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    updateAnchorPointInPoints();
}
const Vec2& Node::getAnchorPoint() const {
    return _anchorPoint;
}
const Vec2& Node::getAnchorPointInPoints() const {
    return _anchorPointInPoints;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    updateAnchorPointInPoints();
}
const Size& Node::getContentSize() const {
    return _contentSize;
}

void Node::updateAnchorPointInPoints() {
    // The anchor is a fraction of the size: (0.5, 0.5) of 200 x 100 gives (100, 50). The product
    // is stored, so whatever changes the size or the anchor must call this again.
    _anchorPointInPoints = Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
}
bool Node::isIgnoreAnchorPointForPosition() const {
    return _ignoreAnchorPointForPosition;
}

// ---- Scale and rotation ----------------------------------------------------------------------

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
}
void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}
// With different scales on the two axes, this is the x scale.
float Node::getScale() const {
    return _scaleX;
}
float Node::getScaleX() const {
    return _scaleX;
}
float Node::getScaleY() const {
    return _scaleY;
}
void Node::setRotation(float degrees) {
    _rotation = degrees;
}
float Node::getRotation() const {
    return _rotation;
}

// ---- Visibility, opacity, colour ---------------------------------------------------------------

void Node::setVisible(bool visible) {
    _visible = visible;
}
bool Node::isVisible() const {
    return _visible;
}

// Matches what visit() does: one hidden node anywhere on the way to the root hides everything
// beneath it.
bool Node::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

// The real value is what getOpacity() returns; the displayed one is worked out again at once from
// the parent's.
void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    _displayedOpacity = opacity;
    updateCascadeOpacity();
}
uint8_t Node::getOpacity() const {
    return _realOpacity;
}
uint8_t Node::getDisplayedOpacity() const {
    return _displayedOpacity;
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so 255 * 255 cannot overflow, and the division rounds down:
    // 128 under a parent at 128 gives 16384 / 255 = 64. The walk stops below a node that does not
    // cascade, since its children do not depend on it.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled)
        for (Node* child : getChildren())
            child->updateDisplayedOpacity(_displayedOpacity);
}

// Recomputes this node's displayed opacity from its parent (when the parent cascades) and
// pushes it down the subtree.
void Node::updateCascadeOpacity() {
    // 255 is the neutral factor: real * 255 / 255 gives back the real value.
    uint8_t parentOpacity = 255;
    if (_parent && _parent->_cascadeOpacityEnabled) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    // Set before the update, because updateDisplayedOpacity() reads the flag to decide whether to
    // go on to the children.
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        // The children are recomputed as if they had no parent. Those that cascade themselves
        // carry the result further down.
        for (Node* child : getChildren())
            child->updateDisplayedOpacity(255);
    }
}
bool Node::isCascadeOpacityEnabled() const {
    return _cascadeOpacityEnabled;
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    _displayedColor = color;
    updateCascadeColor();
}
const Color3B& Node::getColor() const {
    return _realColor;
}
const Color3B& Node::getDisplayedColor() const {
    return _displayedColor;
}

// Works channel by channel like the opacity: (200, 100, 50) under a parent showing (128, 255, 0)
// displays (100, 100, 0).
void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    if (_cascadeColorEnabled)
        for (Node* child : getChildren())
            child->updateDisplayedColor(_displayedColor);
}

void Node::updateCascadeColor() {
    // White leaves each channel unchanged, so it stands in for a missing or non-cascading parent.
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->_cascadeColorEnabled) parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        for (Node* child : getChildren())
            child->updateDisplayedColor(Color3B::WHITE);
    }
}
bool Node::isCascadeColorEnabled() const {
    return _cascadeColorEnabled;
}

// ---- Identity ------------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    // Under a parent the change must go through reorderChild(), which also renews the arrival
    // number and marks the list unsorted. Without a parent the value is just stored for a later
    // addChild(child).
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    // Retain before release: the old object might hold the last other reference to the new one.
    ENGINE_SAFE_RETAIN(object);
    ENGINE_SAFE_RELEASE(_userObject);
    _userObject = object;
}

// ---- Children ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) {
        warn("addChild: null child ignored");
        return;
    }
    addChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        warn("addChild: null child ignored");
        return;
    }
    if (child == this) {
        warn("addChild: a node cannot be its own child");
        return;
    }
    // A node has at most one parent. To move it, remove it from the old parent first; passing
    // cleanup = false keeps its timers and actions.
    if (child->_parent) {
        warn("addChild: child already has a parent; ignored");
        return;
    }
    // The child has no parent at this point, so it can be an ancestor only as the root of this
    // tree. Linking it would close a loop, and upward walks such as getScene() would never end.
    for (const Node* p = _parent; p; p = p->_parent) {
        if (p == child) {
            warn("addChild: adding an ancestor as a child is ignored");
            return;
        }
    }
    // Link first, then settle the displayed opacity and colour, then run the hooks, so that the
    // child's onEnter() already sees its parent and final look.
    insertChild(child, localZOrder);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    // Under a parent that is not running the child just waits; the parent's own onEnter() will
    // reach it. The extra reference covers a child that removes itself inside its hook.
    if (_running) {
        RefPtr<Node> keep(child);
        child->onEnter();
        // The child may have left again inside its enter.
        if (_transitionFinished && child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        warn("addChild: null child ignored");
        return;
    }
    // A child that already has a parent is refused by the call below, so its tag is left
    // untouched.
    if (!child->_parent) child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        warn("addChild: null child ignored");
        return;
    }
    // As with the tag, a child that will be refused for having a parent keeps its name.
    if (!child->_parent) child->_name = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // This is the parent's reference, given back in detachChild() or in the destructor.
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextArrival();
    // The newest arrival sorts last unless a sibling has a greater z.
    if (!_children.empty() && _children.back()->_localZOrder > localZOrder) _childrenUnsorted = true;
    // Appended in any case. After siblings at z 0 and 5, a new child at z 5 leaves the list
    // sorted, while one at z 3 has just marked it unsorted.
    _children.push_back(child);
}

// Callable from const reads, as it changes only the order of the list and the flag, not which
// children there are. Afterwards the whole list follows comesBefore.
void Node::sortChildren() const {
    _childrenUnsorted = false;
    Node** c = _children.data();
    const std::size_t n = _children.size();
    // Insertion sort, c[0, kept) being sorted; a child that would move back further than
    // kShortMove places waits in `strays` instead, so the pass costs about one look per child
    // when few moved (a child that jumped forward is passed by its followers a place at a time).
    constexpr std::size_t kShortMove = 16;
    std::vector<Node*> strays;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Node* x = c[i];
        std::size_t j = kept;
        // Steps back until x finds its place, reaches the front or has moved 16 places.
        while (j > 0 && kept - j < kShortMove && comesBefore(x, c[j - 1]))
            --j;
        // A stray has used up its 16 steps and still has a greater sibling before it. Reaching the
        // front in exactly 16 steps is an ordinary insertion, hence the test on j.
        if (j > 0 && kept - j == kShortMove && comesBefore(x, c[j - 1])) {
            strays.push_back(x);
            continue;
        }
        // Opens a gap at j. The shift writes no further than c[kept], and kept never exceeds i, so
        // no child still to be read is overwritten; x already holds c[i].
        std::move_backward(c + j, c + kept, c + kept + 1);
        c[j] = x;
        ++kept;
    }
    // Without strays, kept has reached n and the list is complete.
    if (strays.empty()) return;
    // Merge from the back: each stray, greatest first, goes after the sorted children that come
    // before it.
    std::sort(strays.begin(), strays.end(), comesBefore);
    // From here c[0, kept) is sorted, and the places from kept up to end are free, exactly one for
    // each stray still to be placed.
    std::size_t end = n;
    for (auto it = strays.rbegin(); it != strays.rend(); ++it) {
        // With sorted keys 2, 5, 8 and strays 1, 6: 6 belongs before 8, so 8 moves to the last
        // place and 6 goes in front of it. Then 1 belongs before 2, so 2 and 5 move up and 1 takes
        // the front, giving 1, 2, 5, 6, 8. Each kept child moves at most once.
        Node** pos = std::upper_bound(c, c + kept, *it, comesBefore);
        const std::size_t at = static_cast<std::size_t>(pos - c);
        std::move_backward(pos, c + kept, c + end);
        end -= kept - at;
        kept = at;
        c[--end] = *it;
    }
}

// If several children share the tag, the first in (z, arrival) order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // An empty name finds nothing, even where a child's own name is empty.
    if (name.empty()) return nullptr;
    for (Node* child : getChildren())
        if (child->_name == name) return child;
    return nullptr;
}

// Searches depth first: a child's whole subtree is looked through before its next sibling, so a
// deep match under the first child wins over a direct child further on. This node's own name is
// not tested.
Node* Node::findChildByNameRecursive(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : getChildren()) {
        if (child->_name == name) return child;
        if (Node* found = child->findChildByNameRecursive(name)) return found;
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) {
        warn("reorderChild: null child ignored");
        return;
    }
    if (child->_parent != this) {
        warn("reorderChild: not a child of this node");
        return;
    }
    // Setting the same z again changes nothing, so the child keeps its place among siblings of
    // equal z.
    if (child->_localZOrder == localZOrder) return;
    // The child becomes the newest arrival at its new z; the list is sorted when next read.
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextArrival();
    _childrenUnsorted = true;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so the node can be gone when this returns; callers
    // that go on using it need a reference of their own.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        warn("removeChild: null child ignored");
        return;
    }
    // A node with another parent, or with none, is passed over without a warning.
    if (child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
}

// Removes one child per call, the first match in order; others with the same tag stay.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        logDebug("node", "removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // A child that a hook adds during the loop is not in the snapshot and stays. The parent and
    // the position are checked anew for each child, because hooks and earlier removals may have
    // changed the list.
    for (auto& child : snapshot(getChildren())) {
        if (child->_parent != this) continue;
        auto it = std::find(_children.begin(), _children.end(), child.get());
        if (it == _children.end()) continue;
        detachChild(child.get(), static_cast<std::size_t>(it - _children.begin()), cleanup);
    }
}

// Runs the leaving hooks of a running parent, the cleanup when asked, then unlinks the child
// and drops the parent's reference. Hooks may change the child list, so the position is
// looked up again afterwards; a child already being detached is left to that first call.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    if (child->_beingDetached) return;
    // Keeps the child valid to the end of this function, even when the release at the bottom gives
    // up the last other reference.
    RefPtr<Node> keep(child);
    child->_beingDetached = true;
    // Under a parent that is not running the child is not active either, so there is nothing to
    // exit.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Runs after the exit hooks. Without cleanup, timers and actions stay registered, paused by
    // onExit(), and go on when the node is entered again.
    if (cleanup) child->cleanup();
    // Cleared before the checks that may return early, so that the flag cannot stick and block a
    // later removal.
    child->_beingDetached = false;
    if (child->_parent != this) return;
    // Most often the hooks left the list as it was and the child is still where it was found.
    auto it = index < _children.size() && _children[index] == child
                  ? _children.begin() + static_cast<std::ptrdiff_t>(index)
                  : std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // Erasing keeps the others in their relative order, so the list needs no new sort.
    _children.erase(it);
    child->_parent = nullptr;
    // Out of a cascading parent, the child shows its own opacity and colour again.
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
    if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::WHITE);
    child->release();
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent)
        root = root->_parent;
    // Null when the topmost node is not a Scene, as in a subtree that has not been added to one
    // yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void Node::onEnter() {
    // Runs before the children are listed. On a node that is not yet running, addChild() does not
    // enter a child added by this callback; the walk below does.
    if (_onEnterCallback) _onEnterCallback();
    _transitionFinished = false;
    for (auto& child : snapshot(getChildren()))
        if (child->_parent == this) child->onEnter();
    // Wakes the timers, actions and listeners, including timers and actions added while the node
    // was not running, which were registered as paused. The children have been entered by now.
    resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish() {
    if (_onEnterTransitionDidFinishCallback) _onEnterTransitionDidFinishCallback();
    // Set after the callback: a child added inside it is only entered by addChild() and gets this
    // hook from the walk below, once rather than twice.
    _transitionFinished = true;
    for (auto& child : snapshot(getChildren()))
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    if (_onExitTransitionDidStartCallback) _onExitTransitionDidStartCallback();
    for (auto& child : snapshot(getChildren()))
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    if (_onExitCallback) _onExitCallback();
    // The node falls silent before its children exit, the reverse of onEnter(), where the children
    // come first. Timers and actions added from now on start paused.
    pause();
    _running = false;
    // A child may remove itself inside its own exit: walk a snapshot.
    for (auto& child : snapshot(getChildren()))
        if (child->_parent == this) child->onExit();
}

// Drops timers and actions for the whole subtree but unlinks no child. Event listeners are not
// removed here; the destructor does that.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(getChildren()))
        if (child->_parent == this) child->cleanup();
}

// ---- Scheduling ------------------------------------------------------------------------------------

void Node::update(float dt) {
    (void)dt;
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Paused at first if the node is not running; the resume() in onEnter() starts it. The lambda
    // holds a bare this, which is why the destructor unschedules the node.
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

// The shorter forms and scheduleOnce() all end here, so the check for an empty callback is needed
// only once.
void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    if (!callback) {
        warn("schedule: empty callback ignored");
        return;
    }
    getScheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

// ---- Actions ---------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        warn("runAction: null action ignored");
        return nullptr;
    }
    // An action given to a node that is not yet running waits, paused, until onEnter(). The caller
    // gets back the same pointer it passed in.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    if (!action) return;
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Affects this node alone. A whole subtree goes quiet because onExit() walks the children and each
// pauses itself.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const {
    // getInstance() creates the director when there is none, so these getters suit live nodes but
    // not the destructor.
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// ---- Transforms ------------------------------------------------------------------------------------

// translate(position) * rotate * scale * translate(-anchor). When the anchor is ignored for
// positioning, the position names the lower-left corner instead, while rotation and scale
// still pivot about the anchor.
AffineTransform Node::getNodeToParentTransform() const {
    // Take a 100 x 50 node, anchor (0.5, 0.5), position (10, 20), no scale or rotation. Normally
    // its lower-left corner lands at (-40, -5) and its centre at (10, 20). With the anchor ignored
    // the translation grows to (60, 45), which puts the corner at (10, 20).
    Vec2 translate = _position;
    if (_ignoreAnchorPointForPosition) translate += _anchorPointInPoints;
    // The steps take effect in the order written: the anchor is moved to the origin first, so that
    // scale and rotation pivot about it.
    return AffineTransform::translation(-_anchorPointInPoints.x, -_anchorPointInPoints.y)
        .then(AffineTransform::scaling(_scaleX, _scaleY))
        .then(AffineTransform::rotationClockwise(_rotation))
        .then(AffineTransform::translation(translate.x, translate.y));
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

// Composes from this node outwards to the root. Nothing is cached, so each call costs one
// transform per ancestor; visit() avoids this by handing the world transform down.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor instead of the lower-left corner: with the anchor at (50, 25), the
    // node point (60, 30) becomes (10, 5).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor offset is in node units, so it must be added before the transform, not after it.
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    if (!touch) {
        warn("convertTouchToNodeSpace: null touch");
        return Vec2();
    }
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    // For a null touch the result is Vec2() minus the anchor offset, not a plain Vec2().
    return convertTouchToNodeSpace(touch) - _anchorPointInPoints;
}

// Given in the parent's coordinates and based on this node's own content size; children that reach
// outside it are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// ---- Drawing ----------------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // Skips the children as well, whatever their own visible flag says.
    if (!_visible) return;
    const AffineTransform world = getNodeToParentTransform().then(parentTransform);
    // Drawing changes no child list, so the list is walked in place: copying it and retaining
    // every child for the walk would write to every node of the scene in every frame.
    const std::vector<Node*>& children = getChildren();
    std::size_t i = 0;
    // The list is sorted by z, so one split is enough: with children at -2, -1, 0 and 3, the first
    // two are drawn, then this node over them, then the other two on top. The index carries on
    // into the second loop.
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i)
        children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, world);
}

// A plain node draws nothing itself; subclasses such as LayerColor override this and get the
// finished world transform.
void Node::draw(Renderer* renderer, const AffineTransform& worldTransform) {
    (void)renderer;
    (void)worldTransform;
}

} // namespace engine
