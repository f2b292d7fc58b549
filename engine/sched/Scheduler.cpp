// Update callbacks and keyed timers in scaled time; see Scheduler.h for the timing rules.
#include "sched/Scheduler.h"

#include <algorithm>

#include "sched/EngineThread.h"

namespace engine {

namespace {
// Tolerance when comparing accumulated time with an interval: float frame times summed in
// double (120 x 1/60) must reach a 2 s interval exactly.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (const Slot& slot : _order) {
        Target* entry = slot.target;
        for (std::size_t i = 0; i < entry->timerCount(); ++i)
            _timerPool.destroy(entry->timerAt(i));
        _targetPool.destroy(entry);
    }
    for (Update* u : _updates)
        _updatePool.destroy(u);
    for (Timer* t : _retiredTimers)
        _timerPool.destroy(t);
    for (Update* u : _retiredUpdates)
        _updatePool.destroy(u);
}

Scheduler::Target* Scheduler::findTarget(const void* target) const {
    return _targets.get(target, nullptr);
}

Scheduler::Timer* Scheduler::findTimer(const Target& entry, const std::string& key) const {
    for (std::size_t i = 0; i < entry.timerCount(); ++i)
        if (entry.timerAt(i)->key == key) return entry.timerAt(i);
    return nullptr;
}

Scheduler::Target& Scheduler::targetFor(void* target, bool paused) {
    if (Target* entry = findTarget(target)) return *entry;
    // The order list only grows at its end, so it stays in registration order.
    Target* entry = _targetPool.create();
    entry->key = target;
    entry->paused = paused;
    entry->slot = _order.size();
    _order.push_back({entry, nullptr, paused ? kPaused : uint8_t{0}});
    _targets.set(target, entry);
    return *entry;
}

void Scheduler::syncSlot(const Target& entry) {
    Slot& slot = _order[entry.slot];
    slot.first = entry.first;
    slot.flags = static_cast<uint8_t>((slot.flags & ~kManyTimers) | (entry.more.empty() ? 0 : kManyTimers));
}

void Scheduler::markGone(Target& entry) {
    entry.gone = true;
    _order[entry.slot].flags |= kGone;
    ++_goneTargets;
}

void Scheduler::unregister(Target& entry) {
    markGone(entry);
    _targets.erase(entry.key);
}

void Scheduler::dropIfEmpty(Target& entry) {
    if (!entry.gone && !entry.first && !entry.update) unregister(entry);
}

void Scheduler::addTimer(Target& entry, Timer* timer) {
    if (!entry.first)
        entry.first = timer;
    else
        entry.more.push_back(timer);
    syncSlot(entry);
}

void Scheduler::removeTimer(Target& entry, Timer* timer) {
    timer->removed = true;
    if (entry.first == timer) {
        if (entry.more.empty()) {
            entry.first = nullptr;
        } else {
            entry.first = entry.more.front();
            entry.more.erase(entry.more.begin());
        }
    } else if (auto it = std::find(entry.more.begin(), entry.more.end(), timer); it != entry.more.end()) {
        entry.more.erase(it);
    }
    syncSlot(entry);
    _retiredTimers.push_back(timer);
}

void Scheduler::removeAllTimers(Target& entry) {
    for (std::size_t i = 0; i < entry.timerCount(); ++i) {
        Timer* t = entry.timerAt(i);
        t->removed = true;
        _retiredTimers.push_back(t);
    }
    entry.first = nullptr;
    entry.more.clear();
    syncSlot(entry);
}

void Scheduler::removeUpdate(Target& entry) {
    Update* update = entry.update;
    if (!update) return;
    update->removed = true;
    entry.update = nullptr;
    auto it = std::find(_updates.begin(), _updates.end(), update);
    if (it != _updates.end()) _updates.erase(it);
    _retiredUpdates.push_back(update);
}

void Scheduler::setPaused(Target& entry, bool paused) {
    entry.paused = paused;
    if (entry.update) entry.update->paused = paused;
    Slot& slot = _order[entry.slot];
    slot.flags = static_cast<uint8_t>(paused ? slot.flags | kPaused : slot.flags & ~kPaused);
}

void Scheduler::compactOrder() {
    if (_goneTargets == 0 || _goneTargets * 4 < _order.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _order.size(); ++i) {
        Target* entry = _order[i].target;
        if (entry->gone) {
            _targetPool.destroy(entry);
            continue;
        }
        if (kept != i) {
            _order[kept] = _order[i];
            entry->slot = kept;
        }
        ++kept;
    }
    _order.resize(kept);
    _goneTargets = 0;
}

void Scheduler::releaseRetired() {
    // Destructors of callbacks may call back in (and retire more): each round frees what the
    // lists held when it began.
    while (!_retiredTimers.empty() || !_retiredUpdates.empty() || !_retiredCallbacks.empty()) {
        auto timers = std::move(_retiredTimers);
        auto updates = std::move(_retiredUpdates);
        auto callbacks = std::move(_retiredCallbacks);
        _retiredTimers.clear();
        _retiredUpdates.clear();
        _retiredCallbacks.clear();
        for (Timer* t : timers)
            _timerPool.destroy(t);
        for (Update* u : updates)
            _updatePool.destroy(u);
    }
    compactOrder();
}

// ---- Timers ------------------------------------------------------------------------------

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback) return;
    Operation op(*this);
    Target& entry = targetFor(target, paused);
    if (Timer* t = findTimer(entry, key)) {
        // Keep the rhythm: only the settings change, the elapsed time stays.
        t->interval = std::max(0.0f, interval);
        t->repeat = repeat;
        t->timesFired = 0;
        t->delay = std::max(0.0f, delay);
        if (t->firing) {
            // The running call keeps its callback; the new one takes over when it returns.
            t->pending = std::make_unique<Callback>(callback);
            t->hasPending = true;
            t->rearmed = true;
            t->elapsed = 0;
            t->delayDone = false;
            t->addedInUpdate = _currentUpdate;
        } else {
            _retiredCallbacks.push_back(std::move(t->callback));
            t->callback = callback;
        }
        return;
    }
    Timer* timer = _timerPool.create();
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->addedInUpdate = _currentUpdate;
    addTimer(entry, timer);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    Target* entry = findTarget(target);
    if (!entry) return;
    Operation op(*this);
    if (Timer* t = findTimer(*entry, key)) removeTimer(*entry, t);
    dropIfEmpty(*entry);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const Target* entry = findTarget(target);
    return entry && findTimer(*entry, key);
}

std::vector<std::string> Scheduler::getScheduledKeys(const void* target) const {
    std::vector<std::string> keys;
    if (const Target* entry = findTarget(target))
        for (std::size_t i = 0; i < entry->timerCount(); ++i)
            keys.push_back(entry->timerAt(i)->key);
    return keys;
}

// ---- Updates -----------------------------------------------------------------------------

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& callback) {
    if (!target || !callback) return;
    Operation op(*this);
    Target& entry = targetFor(target, paused);
    // A re-registration makes a new entry, so a running callback of the old one stays as it is.
    removeUpdate(entry);
    Update* u = _updatePool.create();
    u->callback = callback;
    u->priority = priority;
    u->paused = entry.paused;
    u->addedInUpdate = _currentUpdate;
    entry.update = u;
    // Registration only grows, so the new entry goes after every entry of equal or lower
    // priority.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const Update* e) { return p < e->priority; });
    _updates.insert(pos, u);
}

void Scheduler::unscheduleUpdate(void* target) {
    Target* entry = findTarget(target);
    if (!entry || !entry->update) return;
    Operation op(*this);
    removeUpdate(*entry);
    dropIfEmpty(*entry);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const Target* entry = findTarget(target);
    return entry && entry->update;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    Target* entry = findTarget(target);
    if (!entry) return;
    Operation op(*this);
    removeAllTimers(*entry);
    removeUpdate(*entry);
    unregister(*entry);
}

void Scheduler::unscheduleAll() {
    Operation op(*this);
    _targets.forEach([this](const void*, Target* entry) {
        removeAllTimers(*entry);
        entry->update = nullptr;
        markGone(*entry);
    });
    _targets.clear();
    for (Update* u : _updates) {
        u->removed = true;
        _retiredUpdates.push_back(u);
    }
    _updates.clear();
}

// ---- Pausing -----------------------------------------------------------------------------

void Scheduler::pauseTarget(void* target) {
    if (Target* entry = findTarget(target)) setPaused(*entry, true);
}

void Scheduler::resumeTarget(void* target) {
    if (Target* entry = findTarget(target)) setPaused(*entry, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Target* entry = findTarget(target);
    return entry && entry->paused;
}

void Scheduler::performFunctionInEngineThread(std::function<void()> work) {
    runOnEngineThread(std::move(work));
}

// ---- Stepping ------------------------------------------------------------------------------

// A timer that is neither removed nor retired belongs to a registered target (a target is
// unregistered only once it has no timers left, or with all of them), so `entry` is its
// target's live entry whenever the timer is still in place.
bool Scheduler::stepTimer(Timer* timer, double dt, Target& entry, std::size_t slot) {
    auto fire = [&](double fireDt) -> bool {
        ++timer->firing;
        timer->rearmed = false;
        timer->callback(static_cast<float>(fireDt));
        if (--timer->firing == 0 && timer->hasPending) {
            timer->callback = std::move(*timer->pending);
            timer->pending.reset();
            timer->hasPending = false;
        }
        if (timer->removed) return false;
        if (timer->rearmed) return false; // starts over on a later frame
        ++timer->timesFired;
        if (timer->repeat != REPEAT_FOREVER && timer->timesFired > timer->repeat) {
            removeTimer(entry, timer);
            dropIfEmpty(entry);
            return false;
        }
        // A callback that pauses its own target stops the catch-up.
        return !(_order[slot].flags & (kGone | kPaused));
    };

    timer->elapsed += dt;
    if (!timer->delayDone && timer->delay > 0.0f) {
        if (timer->elapsed + kTimeEpsilon < timer->delay) return true;
        timer->elapsed -= timer->delay;
        timer->delayDone = true;
        if (!fire(timer->delay)) return false;
        if (timer->interval <= kTimeEpsilon) {
            timer->elapsed = 0;
            return true;
        }
    } else if (timer->interval <= kTimeEpsilon) {
        timer->delayDone = true;
        timer->elapsed = 0;
        return fire(dt);
    }
    timer->delayDone = true;
    while (timer->elapsed + kTimeEpsilon >= timer->interval) {
        timer->elapsed -= timer->interval;
        if (!fire(timer->interval)) return false;
    }
    return true;
}

void Scheduler::update(float dt) {
    const double scaled = static_cast<double>(dt) * static_cast<double>(_timeScale);
    const float scaledF = static_cast<float>(scaled);
    const uint64_t serial = ++_updateSerial;
    const uint64_t outer = _currentUpdate;
    const bool outermost = outer == 0;
    // The order list is closed up only here and between updates, never under a walk.
    if (outermost) compactOrder();
    _currentUpdate = serial;

    if (_frameStepper) {
        Callback stepper = _frameStepper;
        stepper(scaledF);
    }

    // Update callbacks, over a snapshot (entries removed on the way are retired, not freed).
    std::vector<Update*> updates(_updates);
    for (Update* u : updates) {
        if (u->removed || u->paused || u->addedInUpdate == serial) continue;
        u->callback(scaledF);
    }

    // Timers: targets in registration order, as listed when the walk began (targets registered
    // on the way have only timers of this update, which wait anyway). A slot is read afresh
    // for each target (callbacks may grow the list), and each target's timers as they were
    // when its turn began.
    const std::size_t listed = _order.size();
    std::vector<Timer*> many;
    for (std::size_t i = 0; i < listed; ++i) {
        const Slot slot = _order[i];
        if (!slot.first || (slot.flags & (kGone | kPaused))) continue;
        Target& entry = *slot.target;
        if (!(slot.flags & kManyTimers)) {
            Timer* t = slot.first;
            if (!t->removed && t->addedInUpdate != serial) stepTimer(t, scaled, entry, i);
            continue;
        }
        many.assign(1, entry.first);
        many.insert(many.end(), entry.more.begin(), entry.more.end());
        for (Timer* t : many) {
            if (t->removed || t->addedInUpdate == serial) continue;
            if (_order[i].flags & (kGone | kPaused)) break;
            stepTimer(t, scaled, entry, i);
        }
    }

    _currentUpdate = outer;
    if (outermost && _operations == 0) releaseRetired();
}

} // namespace engine
