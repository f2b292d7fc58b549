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
#include <unordered_map>
#include <utility>
#include <vector>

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
    struct Timer {
        std::string key;
        std::shared_ptr<Callback> callback; // shared so a call survives a re-schedule
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned int repeat = 0;
        unsigned int timesFired = 0;
        bool delayDone = false;
        bool removed = false;
        bool firing = false;        // inside its own callback
        bool rearmed = false;       // re-scheduled from inside its own callback
        uint64_t addedInUpdate = 0; // update serial during which it was made (0 = outside)
    };
    struct Update {
        void* target = nullptr;
        int priority = 0;
        uint64_t order = 0;
        Callback callback;
        bool removed = false;
        uint64_t addedInUpdate = 0;
    };
    struct Target {
        uint64_t order = 0;
        bool paused = false;
        std::vector<std::shared_ptr<Timer>> timers;
        std::shared_ptr<Update> update;
    };

    Target* findTarget(const void* target);
    const Target* findTarget(const void* target) const;
    Target& targetFor(void* target, bool paused);
    void dropIfEmpty(void* target);
    // Runs one timer for this frame; returns false once the timer ended by itself. `entry` is
    // the target's entry as of erase serial `seen` (found again when an entry was erased since).
    bool stepTimer(const std::shared_ptr<Timer>& timer, double dt, void* target, Target*& entry, uint64_t& seen);
    Target* current(const void* target, Target*& entry, uint64_t& seen);
    void removeTimer(Target& entry, const std::shared_ptr<Timer>& timer);

    std::unordered_map<const void*, Target> _targets;
    // (order, target) of every target in registration order; entries of gone targets are dropped
    // by the next update.
    std::vector<std::pair<uint64_t, const void*>> _orderList;
    // Counts the erasures of target entries: an entry found while it stood still is still valid.
    uint64_t _eraseSerial = 0;
    std::vector<std::shared_ptr<Update>> _updates; // kept sorted by (priority, order)
    uint64_t _orderCounter = 0;
    uint64_t _updateSerial = 0;
    uint64_t _currentUpdate = 0; // serial of the running update, 0 between updates
    float _timeScale = 1.0f;
    Callback _frameStepper;
};

} // namespace engine
