// The action manager: runs actions on nodes, one frame step at a time.
//
// Running actions are retained by the manager; a target is retained while it has actions
// here. Targets are stepped in the order their first action arrived, the actions of one target
// in the order they were run. Callbacks may stop actions, run new ones, or remove and clean
// up any node (their own target included) while the manager is stepping: removals inside a
// pass only clear slots, and the storage is compacted when the pass ends.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` at once (startWithTarget). `paused` applies only when the
    // target has no actions yet (a node that is not running passes true).
    void addAction(Action* action, Node* target, bool paused);

    // Stops and forgets the action (found through its original target). Its stop() is not
    // called: only an action that completes gets stop().
    void removeAction(Action* action);
    // Removes the first action of `target` (in run order) that carries `tag`.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // First running action of `target` carrying `tag`, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt (already scaled by the time scale).
    void update(float dt);

  private:
    struct Element;
    Element* find(const Node* target) const;
    // Drops the element of a target whose list became empty (defers the erase inside a pass).
    void dropIfEmpty(Element* element);
    void removeFrom(Element* element, Action* action);
    void compact();

    std::vector<std::unique_ptr<Element>> _elements; // in order of the target's first action
    std::unordered_map<const Node*, Element*> _byTarget;
    Element* _current = nullptr; // the element being stepped; kept even when emptied
    int _passDepth = 0;
};

} // namespace engine
