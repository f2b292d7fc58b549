// Action manager: per-target action lists stepped once per frame.
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "actions/ActionSupport.h"
#include "scene/Node.h"

namespace engine {

// The first two actions stay in `_inline`; the third moves all of them to `_heap`. The list never
// returns to in-place storage, even when it empties again.
void ActionManager::Slots::push_back(Action* action) {
    if (!_onHeap) {
        if (_count < kInline) {
            _inline[_count++] = action;
            return;
        }
        _heap.assign(_inline, _inline + _count);
        _onHeap = true;
    }
    _heap.push_back(action);
}

// `at` must point into the storage in use now. In place, erasing A from [A, B] moves B to slot 0
// and lowers `_count` to 1.
void ActionManager::Slots::erase(Action** at) {
    if (_onHeap) {
        _heap.erase(_heap.begin() + (at - _heap.data()));
        return;
    }
    std::move(at + 1, _inline + _count, at);
    --_count;
}

void ActionManager::Slots::eraseNulls() {
    if (_onHeap)
        std::erase(_heap, nullptr);
    else
        _count = static_cast<uint32_t>(std::remove(_inline, _inline + _count, nullptr) - _inline);
}

// The references held by the slots pass to the caller, who must release them.
std::vector<Action*> ActionManager::Slots::takeAll() {
    std::vector<Action*> out(begin(), end());
    _heap.clear();
    _count = 0;
    return out;
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    for (Element* e : _elements)
        _pool.destroy(e);
}

// Dropped elements are no longer in the map, so one still waiting in `_elements` is not found
// here.
ActionManager::Element* ActionManager::find(const Node* target) const {
    return _byTarget.get(target, nullptr);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        actions_detail::warn(!action ? "addAction: null action ignored" : "addAction: null target ignored");
        return;
    }
    Element* element = find(target);
    if (!element) {
        // A target dropped earlier in the same pass gets a fresh element at the end of the list;
        // its old one stays dead.
        element = _pool.create();
        element->target = target;
        element->paused = paused;
        target->retain();
        _elements.push_back(element);
        _byTarget.set(target, element);
    }
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        actions_detail::warn("addAction: the action already runs on this target");
        return;
    }
    if (Node* previous = action->getOriginalTarget(); previous && previous != target) {
        if (Element* other = find(previous); other && std::find(other->actions.begin(), other->actions.end(),
                                                                action) != other->actions.end()) {
            actions_detail::warn("addAction: the action already runs on another target");
            return;
        }
    }
    // Balanced by the release in removeFrom() or removeAllActionsFromTarget().
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::dropIfEmpty(Element* element) {
    // An element being stepped stays, and so does its reference to the target (actions run on
    // its target from a callback join it and step in this pass); it is dropped when its turn
    // ends.
    if (!element->live || element->stepping) return;
    // A list holding only null slots counts as empty.
    for (Action* a : element->actions) {
        if (a) return;
    }
    element->live = false;
    // With 65 dropped elements, a list of 129 is compacted below (130 > 129), while one of 130 is
    // not.
    ++_dropped;
    _byTarget.erase(element->target);
    // Saved because compact() may destroy `element` before the release.
    Node* target = element->target;
    // Outside a pass, many dropped elements are freed at once (a frame's walk frees them too).
    if (_passDepth == 0 && _dropped > 64 && _dropped * 2 > _elements.size()) compact();
    // Last: releasing may delete the node, whose teardown may call back into the manager.
    target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (Element* element = find(action->getOriginalTarget())) removeFrom(element, action);
}

void ActionManager::removeFrom(Element* element, Action* action) {
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it == element->actions.end()) return;
    // Erasing here would shift later actions under a walk's index: with slot 0 gone at j = 0, the
    // next action would move into slot 0 and be skipped at j = 1.
    if (_passDepth > 0) {
        *it = nullptr;
        element->holes = true;
    } else {
        element->actions.erase(it);
    }
    // The element may be freed by this call, so nothing touches it afterwards.
    dropIfEmpty(element);
    action->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (Action* a : element->actions) {
        if (a && a->getTag() == tag) {
            removeFrom(element, a);
            // The loop must end here, since the removal may have shifted the slots or freed the
            // element.
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Collects the references so that they are released only after the list and the element are in
    // their final state; a release may destroy an action.
    std::vector<Action*> removed;
    if (_passDepth > 0) {
        for (Action*& a : element->actions) {
            if (a) removed.push_back(a);
            a = nullptr;
        }
        element->holes = true;
    } else {
        removed = element->actions.takeAll();
        std::erase(removed, nullptr); // slots left by an earlier pass
    }
    dropIfEmpty(element);
    for (Action* a : removed)
        a->release();
}

void ActionManager::removeAllActions() {
    // Removing actions can shrink `_elements`, so the walk runs over a copy. The RefPtrs keep each
    // node valid until its turn, and a target emptied in the meantime is simply not found.
    std::vector<RefPtr<Node>> targets;
    for (Element* e : _elements) {
        if (e && e->live) targets.emplace_back(e->target);
    }
    for (const auto& t : targets)
        removeAllActionsFromTarget(t.get());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* a : element->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    // size() would also count the null slots of actions removed during a pass.
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    // Takes effect from the target's next turn: update() tests the flag before the action loop, so
    // a turn in progress runs to its end.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    const bool outermost = ++_passDepth == 1;
    // Indexes, not iterators: callbacks may append elements and actions while we walk. An
    // element or action appended during the pass is stepped in this pass once the walk
    // reaches it; actions removed leave null slots. The outermost walk frees the dropped
    // elements it passes and closes up the list behind it (a nested walk skips the gaps).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        Element* element = _elements[i];
        if (!element) continue;
        if (!element->live) {
            if (outermost) {
                // Cleared before the element is destroyed, so no later walk meets a dangling
                // pointer.
                _elements[i] = nullptr;
                _pool.destroy(element);
                --_dropped;
            }
            continue;
        }
        if (outermost) {
            // For [A, dropped, B], A stays at 0 and B moves from 2 to 1, leaving null behind so
            // that a nested walk cannot step B twice.
            if (kept != i) {
                _elements[kept] = element;
                _elements[i] = nullptr;
            }
            // Counted before its turn, so an element dropped during that turn stays listed until a
            // later walk or compact() frees it.
            ++kept;
        }
        if (element->paused) continue;
        Element* outer = _current;
        _current = element;
        // A counter rather than a flag, because a callback may call update() again and step this
        // same element inside its own turn.
        ++element->stepping;
        // Only without an outer turn: a nested walk could otherwise shift slots that the outer
        // loop is still indexing.
        if (element->holes && !outer) closeSlots(element);
        for (std::size_t j = 0; j < element->actions.size() && element->live; ++j) {
            Action* action = element->actions[j];
            if (!action) continue;
            // The step may remove the action and drop the manager's reference; this one keeps it
            // valid for the checks below.
            RefPtr<Action> keepAction(action);
            action->step(dt);
            // An action removed during its own step no longer fills its slot, so it gets no
            // stop().
            if (j < element->actions.size() && element->actions[j] == action && action->isDone()) {
                action->stop();
                // Tested again because stop() may itself have led to the removal.
                if (j < element->actions.size() && element->actions[j] == action) removeFrom(element, action);
            }
        }
        _current = outer;
        // Must come before dropIfEmpty(), which leaves an element alone while its count is above
        // zero.
        --element->stepping;
        dropIfEmpty(element);
    }
    // Cuts off the null tail; appended elements were reached too, since the loop rereads the size.
    if (outermost) _elements.resize(kept);
    --_passDepth;
}

void ActionManager::closeSlots(Element* element) {
    element->actions.eraseNulls();
    element->holes = false;
}

void ActionManager::compact() {
    std::erase_if(_elements, [this](Element* e) {
        if (e && e->live) return false;
        _pool.destroy(e);
        return true;
    });
    _dropped = 0;
}

} // namespace engine
