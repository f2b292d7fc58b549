// Action manager: per-target action lists stepped once per frame.
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "actions/ActionSupport.h"
#include "scene/Node.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;       // retained while the element is live
    std::vector<Action*> actions; // retained; a null slot was removed during a pass
    bool paused = false;
    bool live = true;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    _elements.clear();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        actions_detail::warn(!action ? "addAction: null action ignored" : "addAction: null target ignored");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto owned = std::make_unique<Element>();
        element = owned.get();
        element->target = target;
        element->paused = paused;
        target->retain();
        _elements.push_back(std::move(owned));
        _byTarget[target] = element;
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
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::dropIfEmpty(Element* element) {
    // The element being stepped stays (actions run on its target from a callback join it and
    // step in this pass); it is dropped when its turn ends.
    if (!element->live || element == _current) return;
    for (Action* a : element->actions) {
        if (a) return;
    }
    element->live = false;
    _byTarget.erase(element->target);
    Node* target = element->target;
    if (_passDepth == 0) {
        auto it = std::find_if(_elements.begin(), _elements.end(),
                               [element](const std::unique_ptr<Element>& e) { return e.get() == element; });
        if (it != _elements.end()) _elements.erase(it);
    }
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
    if (_passDepth > 0) {
        *it = nullptr;
    } else {
        element->actions.erase(it);
    }
    dropIfEmpty(element);
    action->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (Action* a : element->actions) {
        if (a && a->getTag() == tag) {
            removeFrom(element, a);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    std::vector<Action*> removed;
    if (_passDepth > 0) {
        for (Action*& a : element->actions) {
            if (a) removed.push_back(a);
            a = nullptr;
        }
    } else {
        removed.swap(element->actions);
    }
    dropIfEmpty(element);
    for (Action* a : removed)
        a->release();
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Node>> targets;
    for (const auto& e : _elements) {
        if (e->live) targets.emplace_back(e->target);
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
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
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
    ++_passDepth;
    // Indexes, not iterators: callbacks may append elements and actions while we walk. An
    // element or action appended during the pass is stepped in this pass once the walk
    // reaches it. Elements stay in place until compact(); actions removed leave null slots.
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        Element* element = _elements[i].get();
        if (!element->live || element->paused) continue;
        RefPtr<Node> keepTarget(element->target);
        Element* outer = _current;
        _current = element;
        for (std::size_t j = 0; j < element->actions.size() && element->live; ++j) {
            Action* action = element->actions[j];
            if (!action) continue;
            RefPtr<Action> keepAction(action);
            action->step(dt);
            if (j < element->actions.size() && element->actions[j] == action && action->isDone()) {
                action->stop();
                if (j < element->actions.size() && element->actions[j] == action) removeFrom(element, action);
            }
        }
        _current = outer;
        dropIfEmpty(element);
    }
    if (--_passDepth == 0) compact();
}

void ActionManager::compact() {
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(),
                                   [](const std::unique_ptr<Element>& e) { return !e->live; }),
                    _elements.end());
    for (const auto& e : _elements) {
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
    }
}

} // namespace engine
