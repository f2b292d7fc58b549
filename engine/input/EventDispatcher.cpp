// Listener registration and event delivery.
#include "input/EventDispatcher.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "base/Log.h"
#include "input/DefaultDispatch.h"
#include "scene/Node.h"
#include "scene/Transition.h"

namespace engine {

namespace {
// Keeps listeners in lists keyed by listener id and delivers events to them synchronously.
// Registration stamps each listener with a rising serial; a dispatch notes the current serial,
// takes an ordered snapshot of strong references, retains the nodes involved, and asks canCall
// before each callback. Callbacks may therefore add, remove or pause listeners, destroy nodes or
// dispatch again without disturbing the loop in progress. Removal goes through removeIf, which
// resets a listener's state before letting go of it. Touch delivery also relies on claims stored
// in the one-by-one listeners, made on BEGAN and consulted for the later phases.
const char* kTag = "events";

// Draw-walk positions of the nodes in `wanted`: children with z < 0 first, then the node,
// then the other children, each in child order. Later positions draw on top.
void drawOrder(Node* node, const std::unordered_set<Node*>& wanted,
               std::unordered_map<Node*, std::size_t>& out, std::size_t& counter) {
    // The early stop at the first non-negative z relies on the children being sorted by z. For a
    // node P with children A (z -1) and B (z 0), the positions are A 0, P 1, B 2.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        drawOrder(children[i], wanted, out, counter);
    if (wanted.count(node)) out.emplace(node, counter);
    // Counts unwanted nodes too; only the relative order of positions matters.
    ++counter;
    for (; i < children.size(); ++i)
        drawOrder(children[i], wanted, out, counter);
}

// A node in the middle of its own destruction can no longer be called or retained.
bool nodeAlive(Node* node) {
    return node && node->getReferenceCount() > 0;
}
} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Take the lists out first: releasing a listener can run arbitrary destructors that call back.
    auto all = std::move(_listeners);
    // A moved-from map has an unspecified content, so it is emptied explicitly. Calls arriving
    // while `all` is released then find no listeners.
    _listeners.clear();
    for (auto& [id, list] : all)
        for (auto& l : list) {
            // Someone else may still hold a reference to the listener, so it must not keep
            // pointing at this dispatcher or a node, and it can be registered again elsewhere.
            l->_registered = false;
            l->_node = nullptr;
            l->_dispatcher = nullptr;
            if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
                static_cast<EventListenerTouchOneByOne*>(l.get())->_claimedTouches.clear();
        }
}

// ---- Registration --------------------------------------------------------------------------

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        log(LogLevel::Warning, kTag, "ignored a null event listener");
        return false;
    }
    // Node, priority, serial and dispatcher are stored in the listener itself, so it can have just
    // one registration at a time.
    if (listener->_registered) {
        log(LogLevel::Warning, kTag, "ignored an event listener that is already registered");
        return false;
    }
    if (listener->getListenerID().empty()) {
        log(LogLevel::Warning, kTag, "ignored an event listener without an id");
        return false;
    }
    listener->_registered = true;
    listener->_paused = false;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // Serials start at 1 and only grow. A dispatch that noted 5 skips a listener stamped 6, which
    // is how additions made during a dispatch wait for the next one.
    listener->_serial = ++_serialCounter;
    listener->_dispatcher = this;
    _listeners[listener->getListenerID()].emplace_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log(LogLevel::Warning, kTag, "ignored a scene-graph listener without a node");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Zero is the value scene-graph listeners are registered with, so it is not accepted as a
    // fixed priority.
    if (fixedPriority == 0) {
        log(LogLevel::Warning, kTag, "ignored a fixed-priority listener with priority 0");
        return;
    }
    registerListener(listener, nullptr, fixedPriority);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (!listener) return nullptr;
    // Priority 1 places it after the node-bound listeners of the same event name and before fixed
    // priorities of 2 and above.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::unregister(EventListener* listener) {
    // Snapshots of running dispatches may still hold this listener; canCall sees the cleared flag
    // and skips it. Dropping the claims keeps a listener that is registered again from receiving
    // the rest of touches it claimed earlier.
    listener->_registered = false;
    listener->_node = nullptr;
    listener->_dispatcher = nullptr;
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
}

template <class Pred> void EventDispatcher::removeIf(Pred pred) {
    // Released listeners are kept until the lists are consistent again: their destructors may
    // destroy nodes, which call back into this dispatcher.
    ListenerList removed;
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        auto& list = it->second;
        // The stable partition preserves registration order among the kept listeners, which
        // orderedSnapshot uses to break ties. The predicate must not change the lists, as they are
        // being iterated.
        auto keep = std::stable_partition(list.begin(), list.end(),
                                          [&](const RefPtr<EventListener>& l) { return !pred(l.get()); });
        for (auto r = keep; r != list.end(); ++r) {
            unregister(r->get());
            removed.push_back(std::move(*r));
        }
        list.erase(keep, list.end());
        // Empty lists are removed together with their key; hasEventListener depends on this
        // because it tests only for the key.
        it = list.empty() ? _listeners.erase(it) : std::next(it);
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // A listener registered with another dispatcher is left alone, since its state belongs to that
    // one.
    if (!listener || !listener->_registered || listener->_dispatcher != this) return;
    removeIf([listener](EventListener* l) { return l == listener; });
}

template <class Fn> void EventDispatcher::forTargets(Node* target, bool recursive, Fn fn) {
    if (!target) return;
    std::unordered_set<Node*> targets;
    // Walks the subtree with an explicit stack, so a deep tree does not consume call stack.
    // Without `recursive` the set holds just the target. Gathering the nodes first lets one pass
    // over the listeners test membership cheaply.
    std::vector<Node*> stack{target};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        targets.insert(n);
        if (recursive)
            for (Node* c : n->getChildren())
                stack.push_back(c);
    }
    fn(targets);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](const std::unordered_set<Node*>& targets) {
        // Fixed-priority listeners have a null node and so never match a target.
        removeIf([&](EventListener* l) { return l->_node && targets.count(l->_node); });
    });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    removeIf([type](EventListener* l) { return l->getType() == type; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    removeIf([&](EventListener* l) {
        // The type is tested as well, because a custom event may carry the same name as a built-in
        // listener id.
        return l->getType() == EventListener::Type::CUSTOM && l->getListenerID() == customEventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeIf([](EventListener*) { return true; });
}

// Marks the listeners registered at this moment. One bound to the same node later starts unpaused,
// because registerListener resets the flag.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](const std::unordered_set<Node*>& targets) {
        for (auto& [id, list] : _listeners)
            for (auto& l : list)
                if (l->_node && targets.count(l->_node)) l->_paused = true;
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](const std::unordered_set<Node*>& targets) {
        // Pausing is a flag and not a count, so a single resume undoes any number of pauses.
        for (auto& [id, list] : _listeners)
            for (auto& l : list)
                if (l->_node && targets.count(l->_node)) l->_paused = false;
    });
}

// ---- Ordering ------------------------------------------------------------------------------

Node* EventDispatcher::sceneRoot() const {
    if (_rootProvider) return _rootProvider();
    return defaultSceneRoot();
}

// Returns strong references in a list of its own, so removals made by callbacks cannot invalidate
// the dispatch loop or free a listener while it is being called.
EventDispatcher::ListenerList EventDispatcher::orderedSnapshot(const EventListener::ListenerID& id) const {
    auto found = _listeners.find(id);
    if (found == _listeners.end()) return {};
    const ListenerList& all = found->second; // registration order

    ListenerList before, graph, after;
    for (const auto& l : all) {
        if (l->_node)
            graph.push_back(l);
        else if (l->_fixedPriority < 0)
            before.push_back(l);
        else
            after.push_back(l);
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    // Stable sorting keeps registration order among equal priorities. Priorities -5, -1, -5 come
    // out as the first -5, the second -5, then -1.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    // The draw walk visits the whole scene tree, so it is done only when a node-bound listener
    // needs a position.
    if (!graph.empty()) {
        std::unordered_set<Node*> wanted;
        for (const auto& l : graph)
            wanted.insert(l->_node);
        std::unordered_map<Node*, std::size_t> position;
        std::size_t counter = 0;
        if (Node* root = sceneRoot()) {
            // A running transition draws the scenes it holds (not its children) under its own
            // tree, in the order it draws them: the incoming one on top unless the transition
            // says otherwise (the cross-fade draws the outgoing scene over the incoming one).
            if (auto* transition = dynamic_cast<TransitionScene*>(root)) {
                Node* lower = transition->getOutScene();
                Node* upper = transition->getInScene();
                if (!transition->isInSceneOnTop()) std::swap(lower, upper);
                // The walks share one counter and thus form a single sequence: the lower scene
                // gets the smallest positions, the upper scene larger ones, and the transition's
                // own tree the largest. As emplace does not overwrite, a node met twice keeps its
                // first position.
                if (lower) drawOrder(lower, wanted, position, counter);
                if (upper) drawOrder(upper, wanted, position, counter);
            }
            drawOrder(root, wanted, position, counter);
        }
        // Top-most first; nodes outside the walked tree (still running elsewhere) come after the
        // walked ones in registration order; listeners of one node keep registration order.
        auto rank = [&](const RefPtr<EventListener>& l) -> long long {
            // Positions start at 0, so -1 ranks unvisited nodes below all visited ones. With nodes
            // at positions 2 and 7 and one outside the walk, the order is 7, 2, then the outsider.
            auto p = position.find(l->_node);
            return p == position.end() ? -1 : static_cast<long long>(p->second);
        };
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                             return rank(a) > rank(b);
                         });
    }

    ListenerList ordered;
    ordered.reserve(all.size());
    for (auto* part : {&before, &graph, &after})
        for (auto& l : *part)
            ordered.push_back(std::move(l));
    return ordered;
}

bool EventDispatcher::canCall(EventListener* listener, unsigned long long dispatchSerial) const {
    // Rechecked before each callback because an earlier callback in the same dispatch may have
    // removed the listener or moved it to another dispatcher.
    if (!listener->_registered || listener->_dispatcher != this) return false;
    // Also excludes a listener that was removed and registered again during the dispatch: it is in
    // the snapshot and registered, but its serial is now newer.
    if (listener->_serial > dispatchSerial) return false;
    if (!listener->_enabled || listener->_paused) return false;
    Node* node = listener->_node;
    // The reference count is looked at first so that isRunning is not asked of a node already
    // being destroyed.
    if (node && (!nodeAlive(node) || !node->isRunning())) return false;
    return true;
}

// ---- Dispatch ------------------------------------------------------------------------------

namespace {
// Keeps the listeners' nodes alive for the length of a dispatch.
std::vector<RefPtr<Node>> retainNodes(const std::vector<RefPtr<EventListener>>& listeners) {
    std::vector<RefPtr<Node>> nodes;
    // Nodes whose count has reached zero are left out, since retaining them could not stop their
    // destruction. A node with several listeners is simply held several times.
    for (const auto& l : listeners)
        if (nodeAlive(l->getAssociatedNode())) nodes.emplace_back(l->getAssociatedNode());
    return nodes;
}

struct DepthGuard {
    int& depth;
    // A counter and not a flag, because a callback may dispatch another event; isDispatching stays
    // true until the outermost dispatch ends. The destructor also restores it if a callback
    // throws.
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
} // namespace

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    // The casts are unchecked, so the type tag must match the event's real class.
    switch (event->getType()) {
    case Event::Type::TOUCH:
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        break;
    case Event::Type::KEYBOARD:
        dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
        break;
    case Event::Type::CUSTOM:
        dispatchCustom(static_cast<EventCustom*>(event));
        break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    // The event can live on the stack because delivery finishes before this method returns. A
    // listener must not keep the pointer.
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchCustom(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    // Ends and cancels are dropped here as well, so claims can outlast their touch; the BEGAN
    // branch below discards such leftovers.
    if (!_enabled || _inputBlocked) return;
    // Noted before any callback runs, so it separates the listeners that existed at the start from
    // those added during delivery.
    const unsigned long long serial = _serialCounter;
    ListenerList oneByOne = orderedSnapshot(EventListenerTouchOneByOne::LISTENER_ID);
    ListenerList allAtOnce = orderedSnapshot(EventListenerTouchAllAtOnce::LISTENER_ID);
    if (oneByOne.empty() && allAtOnce.empty()) return;
    DepthGuard guard(_dispatchDepth);
    RefPtr<Event> keepEvent(event);
    auto keepOne = retainNodes(oneByOne);
    auto keepAll = retainNodes(allAtOnce);

    // Copied with references held, so the loop does not depend on the event's own list while
    // callbacks run.
    std::vector<RefPtr<Touch>> touches(event->getTouches().begin(), event->getTouches().end());
    const auto code = event->getEventCode();
    std::vector<Touch*> unswallowed;

    // Each touch passes through the one-by-one listeners separately, and whatever is not swallowed
    // is collected for the all-at-once listeners. If listener A claims and swallows T1 but
    // declines T2, listeners below A see only T2, and the second stage receives just T2.
    for (const auto& touchRef : touches) {
        Touch* touch = touchRef.get();
        if (!touch) continue;
        bool swallowed = false;
        for (const auto& ref : oneByOne) {
            // Leaves only the current touch's loop, but the flag stays set, so the remaining
            // touches and the second stage reach no listener either.
            if (event->isStopped()) break;
            auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
            auto& claims = l->_claimedTouches;
            if (code == EventTouch::EventCode::BEGAN) {
                // Claims left over from an earlier touch with the same id (its end was never
                // delivered) are stale.
                claims.erase(std::remove_if(claims.begin(), claims.end(),
                                            [&](const RefPtr<Touch>& t) {
                                                return t.get() != touch && t->getID() == touch->getID();
                                            }),
                             claims.end());
                if (!canCall(l, serial) || !l->onTouchBegan) continue;
                event->_currentTarget = l->_node;
                auto began = l->onTouchBegan; // the listener may replace its own callback
                bool claimed = began(touch, event);
                // The callback may have removed its own listener. Its claims were cleared then, so
                // nothing is added, and the touch is not swallowed even though the callback
                // returned true.
                if (claimed && l->_registered) {
                    claims.emplace_back(touch);
                    if (l->_swallowTouches) swallowed = true;
                }
            } else {
                // Claims are matched by Touch object, not by id, so the sender has to use the same
                // object from BEGAN to the end. Listeners without a claim hear nothing of the
                // later phases.
                auto claim = std::find(claims.begin(), claims.end(), touch);
                if (claim == claims.end()) continue;
                const bool finishing = code != EventTouch::EventCode::MOVED;
                // The claim ends with the touch even when the listener cannot be called now.
                if (finishing) claims.erase(claim);
                if (!canCall(l, serial)) continue;
                event->_currentTarget = l->_node;
                // Called through a copy, because the callback may replace or clear the listener's
                // function while it is running.
                std::function<void(Touch*, Event*)> fn =
                    code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                    : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                           : l->onTouchCancelled;
                if (fn) fn(touch, event);
                // Applies even when no callback is set for this phase: a claimed touch stays
                // hidden from the listeners below for its whole life.
                if (l->_swallowTouches) swallowed = true;
            }
            if (swallowed) break;
        }
        if (!swallowed) unswallowed.push_back(touch);
    }

    if (unswallowed.empty()) return;
    for (const auto& ref : allAtOnce) {
        if (event->isStopped()) break;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(ref.get());
        if (!canCall(l, serial)) continue;
        // All touches left over go out in one call per listener. Nothing is claimed or swallowed
        // at this stage; only stopPropagation keeps the event from later listeners.
        std::function<void(const std::vector<Touch*>&, Event*)> fn;
        switch (code) {
        case EventTouch::EventCode::BEGAN:
            fn = l->onTouchesBegan;
            break;
        case EventTouch::EventCode::MOVED:
            fn = l->onTouchesMoved;
            break;
        case EventTouch::EventCode::ENDED:
            fn = l->onTouchesEnded;
            break;
        case EventTouch::EventCode::CANCELLED:
            fn = l->onTouchesCancelled;
            break;
        }
        if (!fn) continue;
        event->_currentTarget = l->_node;
        fn(unswallowed, event);
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    if (!_enabled || _inputBlocked) return;
    const unsigned long long serial = _serialCounter;
    ListenerList listeners = orderedSnapshot(EventListenerKeyboard::LISTENER_ID);
    if (listeners.empty()) return;
    DepthGuard guard(_dispatchDepth);
    RefPtr<Event> keepEvent(event);
    auto keepNodes = retainNodes(listeners);
    for (const auto& ref : listeners) {
        if (event->isStopped()) break;
        auto* l = static_cast<EventListenerKeyboard*>(ref.get());
        if (!canCall(l, serial)) continue;
        // `auto` takes a copy of the chosen callback, so the listener may replace it from inside
        // the call.
        auto fn = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (!fn) continue;
        event->_currentTarget = l->_node;
        fn(event->getKeyCode(), event);
    }
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    // Neither the enable flag nor the input block is consulted here, unlike in the touch and key
    // paths.
    const unsigned long long serial = _serialCounter;
    ListenerList listeners = orderedSnapshot(event->getEventName());
    if (listeners.empty()) return;
    DepthGuard guard(_dispatchDepth);
    RefPtr<Event> keepEvent(event);
    auto keepNodes = retainNodes(listeners);
    for (const auto& ref : listeners) {
        if (event->isStopped()) break;
        if (ref->getType() != EventListener::Type::CUSTOM) continue; // a name equal to a built-in id
        auto* l = static_cast<EventListenerCustom*>(ref.get());
        if (!canCall(l, serial) || !l->_onCustomEvent) continue;
        event->_currentTarget = l->_node;
        auto fn = l->_onCustomEvent;
        fn(event);
    }
}

// ---- Inspection ----------------------------------------------------------------------------

std::vector<EventListener*> EventDispatcher::getListenersForTarget(Node* target) const {
    std::vector<EventListener*> out;
    if (!target) return out;
    for (const auto& [id, list] : _listeners)
        for (const auto& l : list)
            if (l->_node == target) out.push_back(l.get());
    // The map yields its lists in no particular order, so sorting by serial restores registration
    // order across different ids.
    std::sort(out.begin(), out.end(),
              [](EventListener* a, EventListener* b) { return a->_serial < b->_serial; });
    return out;
}

// The pointers are borrowed: the result holds no references, so a later removal may leave them
// dangling. The order is that of registration, not of delivery.
std::vector<EventListener*> EventDispatcher::getListeners(const EventListener::ListenerID& id) const {
    std::vector<EventListener*> out;
    auto found = _listeners.find(id);
    if (found != _listeners.end())
        for (const auto& l : found->second)
            out.push_back(l.get());
    return out;
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& id) const {
    return _listeners.count(id) > 0;
}

// Paused and disabled listeners are counted too, as they remain registered.
std::size_t EventDispatcher::getListenerCount() const {
    std::size_t n = 0;
    for (const auto& [id, list] : _listeners)
        n += list.size();
    return n;
}

} // namespace engine
