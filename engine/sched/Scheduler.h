// The scheduler: per-target update callbacks and keyed timers, all in scaled time.
//
// Every frame the director calls update(dt). The scheduler multiplies dt by the global time
// scale, then runs the frame stepper (the action manager), then the update callbacks (priority
// order, then registration order), then the timers (targets in the order their first entry was
// registered, timers of a target in scheduling order). Targets are opaque pointers; entries are
// keyed by text (nodes build keys for member functions).
//
// Timer timing: a timer starts counting with the first update after it was scheduled; elapsed
// time is accumulated in double; it fires when the elapsed time reaches its interval (with a
// small tolerance) and then subtracts the interval, so its phase is kept. Several elapsed
// intervals in one frame fire it once each, with dt = interval. An interval of 0 fires once
// per frame with that frame's dt. Re-scheduling a key keeps the elapsed time.
//
// Callbacks may schedule, unschedule or destroy anything; entries made during an update first
// run on a later update, entries removed are never called again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ObjectPool.h"
#include "base/PointerMap.h"

namespace engine {

class Scheduler {
  public:
    // Repeat count meaning "until unscheduled".
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;

    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances everything by dt × time scale.
    void update(float dt);

    // ---- Timers ---------------------------------------------------------------------------
    // Fires repeat + 1 times (REPEAT_FOREVER: until unscheduled), first after `delay`, then
    // every `interval`. `paused` applies only when the target has no entries yet. An existing
    // key keeps its elapsed time; its callback, interval, repeat and delay are replaced. A timer
    // re-scheduled from inside its own callback starts over, as if newly scheduled.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Keys of a target's timers, in scheduling order.
    std::vector<std::string> getScheduledKeys(const void* target) const;

    // ---- Update callbacks -----------------------------------------------------------------
    // One per target. Re-registering replaces the callback and priority.
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& callback);
    // Calls target->update(dt) every frame.
    template <class T> void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(static_cast<void*>(target), priority, paused,
                       [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // Removes the target's timers and update callback.
    void unscheduleAllForTarget(void* target);
    // Removes everything, the frame stepper excepted.
    void unscheduleAll();

    // ---- Pausing (timers and updates of one target) ---------------------------------------
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // ---- Time scale ---------------------------------------------------------------------------
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Hands work to the engine thread's next queue turn (safe from any thread).
    static void performFunctionInEngineThread(std::function<void()> work);

    // Runs first in every update with the scaled dt (the director installs the action manager).
    void setFrameStepper(Callback stepper) { _frameStepper = std::move(stepper); }

  private:
    // One cache line of what a frame reads (callback, clock, flags), then the rest.
    struct alignas(64) Timer {
        Callback callback;
        double elapsed = 0;
        uint64_t addedInUpdate = 0; // update serial during which it was made (0 = outside)
        float interval = 0;
        unsigned int repeat = 0;
        unsigned int timesFired = 0;
        uint8_t firing = 0; // calls of its own callback in progress
        bool delayDone : 1 = false;
        bool removed : 1 = false;
        bool rearmed : 1 = false;    // re-scheduled from inside its own callback
        bool hasPending : 1 = false; // `pending` is set
        float delay = 0;
        // A callback given while its predecessor runs; takes over when that call returns.
        std::unique_ptr<Callback> pending;
        std::string key;
    };
    struct alignas(64) Update {
        Callback callback;
        uint64_t addedInUpdate = 0;
        int priority = 0;
        bool paused = false; // its target's pause, kept here for the frame walk
        bool removed = false;
    };
    // A target's timers in scheduling order: the first one in place, the others after it.
    struct Target {
        const void* key = nullptr;
        Update* update = nullptr; // owned by _updates
        Timer* first = nullptr;
        std::vector<Timer*> more;
        std::size_t slot = 0; // its place in _order
        bool paused = false;
        bool gone = false; // unregistered; freed when _order is next closed up

        std::size_t timerCount() const { return first ? 1 + more.size() : 0; }
        Timer* timerAt(std::size_t i) const { return i == 0 ? first : more[i - 1]; }
    };
    // What the frame walk needs of a target, so that it reads the target itself only for a
    // target with several timers.
    static constexpr uint8_t kGone = 1, kPaused = 2, kManyTimers = 4;
    struct Slot {
        Target* target = nullptr;
        Timer* first = nullptr; // its first timer, or null
        uint8_t flags = 0;
    };
    // Public operations that change entries count themselves in, so that what they retired is
    // freed when the outermost one ends (never under a caller that still holds an entry).
    struct Operation {
        explicit Operation(Scheduler& s) : s(s) { ++s._operations; }
        ~Operation() {
            if (--s._operations == 0 && s._currentUpdate == 0) s.releaseRetired();
        }
        Scheduler& s;
    };

    Target* findTarget(const void* target) const;
    Timer* findTimer(const Target& entry, const std::string& key) const;
    Target& targetFor(void* target, bool paused);
    // Flags the target for the walk and for freeing when _order is next closed up.
    void markGone(Target& entry);
    void unregister(Target& entry);
    void dropIfEmpty(Target& entry);
    void addTimer(Target& entry, Timer* timer);
    void removeTimer(Target& entry, Timer* timer);
    void removeAllTimers(Target& entry);
    void removeUpdate(Target& entry);
    void setPaused(Target& entry, bool paused);
    // Copies the target's first timer and count into its slot.
    void syncSlot(const Target& entry);
    // Runs one timer of the target in slot `slot` for this frame; returns false once the
    // timer ended by itself.
    bool stepTimer(Timer* timer, double dt, Target& entry, std::size_t slot);
    // Frees the retired entries and callbacks (and closes up _order when many targets went).
    void releaseRetired();
    // Drops the gone targets from _order when they are many (never during an update).
    void compactOrder();

    // The entries live in pools, side by side in the order they were made (declared first: they
    // outlive every list below).
    ObjectPool<Target> _targetPool;
    ObjectPool<Timer> _timerPool;
    ObjectPool<Update> _updatePool;
    PointerMap<const void*, Target*> _targets; // registered targets
    // Every target in registration order, gone ones until the list is closed up.
    std::vector<Slot> _order;
    std::size_t _goneTargets = 0;
    std::vector<Update*> _updates; // kept sorted by (priority, registration)
    // Entries and callbacks dropped while an update or an operation runs: a walk or a running
    // callback may still use them, so they live until the outermost one ends.
    std::vector<Timer*> _retiredTimers;
    std::vector<Update*> _retiredUpdates;
    std::vector<Callback> _retiredCallbacks;
    int _operations = 0;
    uint64_t _updateSerial = 0;
    uint64_t _currentUpdate = 0; // serial of the running update, 0 between updates
    float _timeScale = 1.0f;
    Callback _frameStepper;
};

} // namespace engine
