// The action manager: runs actions on nodes, one frame step at a time.
//
// Running actions are retained by the manager; a target is retained while it has actions
// here. Targets are stepped in the order their first action arrived, the actions of one target
// in the order they were run. Callbacks may stop actions, run new ones, or remove and clean
// up any node (their own target included) while the manager is stepping: removals inside a
// pass only clear slots. A target's emptied slots are closed when the walk next reaches it, and
// the entries of targets that lost all their actions are freed as the next walk passes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ObjectPool.h"
#include "base/PointerMap.h"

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
    // A target's actions in run order (retained; a null slot is an action removed during a
    // pass). Up to two live in place, which is what most targets have.
    class Slots {
      public:
        std::size_t size() const { return _onHeap ? _heap.size() : _count; }
        Action** begin() { return _onHeap ? _heap.data() : _inline; }
        Action** end() { return begin() + size(); }
        Action* const* begin() const { return _onHeap ? _heap.data() : _inline; }
        Action* const* end() const { return begin() + size(); }
        Action*& operator[](std::size_t i) { return begin()[i]; }
        void push_back(Action* action);
        void erase(Action** at);
        void eraseNulls();
        // Moves the slots out (in order), leaving the list empty.
        std::vector<Action*> takeAll();

      private:
        static constexpr uint32_t kInline = 2;
        Action* _inline[kInline] = {};
        std::vector<Action*> _heap;
        uint32_t _count = 0; // slots in place, while not on the heap
        bool _onHeap = false;
    };
    // One cache line each.
    struct alignas(64) Element {
        Node* target = nullptr; // retained while the element is live
        Slots actions;
        bool paused = false;
        bool live = true;
        bool holes = false; // some slots are null
        uint8_t stepping = 0; // turns of this element in progress (it stays until they end)
    };

    Element* find(const Node* target) const;
    // Drops the element of a target whose list became empty (it is freed by a later walk).
    void dropIfEmpty(Element* element);
    void removeFrom(Element* element, Action* action);
    // Clears the slots of removed actions (not while the element's actions are stepped).
    static void closeSlots(Element* element);
    // Frees the dropped elements at once (outside a pass, when they are many).
    void compact();

    // The elements sit side by side in a pool, in the order they were made (declared first: it
    // outlives the lists below).
    ObjectPool<Element> _pool;
    // In order of the target's first action; during a walk, slots it has passed may be empty.
    std::vector<Element*> _elements;
    PointerMap<const Node*, Element*> _byTarget;
    std::size_t _dropped = 0; // dropped elements still in _elements
    Element* _current = nullptr; // the element being stepped (null between turns)
    int _passDepth = 0;
};

} // namespace engine
