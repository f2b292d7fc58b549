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
Scheduler::~Scheduler() = default;

Scheduler::Target* Scheduler::findTarget(const void* target) {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

const Scheduler::Target* Scheduler::findTarget(const void* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

Scheduler::Target& Scheduler::targetFor(void* target, bool paused) {
    auto it = _targets.find(target);
    if (it != _targets.end()) return it->second;
    Target& entry = _targets[target];
    entry.order = ++_orderCounter;
    entry.paused = paused;
    // Orders only grow, so the list stays in registration order without sorting.
    _orderList.emplace_back(entry.order, target);
    return entry;
}

void Scheduler::dropIfEmpty(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    if (it->second.timers.empty() && !it->second.update) {
        _targets.erase(it);
        ++_eraseSerial;
    }
}

Scheduler::Target* Scheduler::current(const void* target, Target*& entry, uint64_t& seen) {
    if (seen != _eraseSerial) {
        entry = findTarget(target);
        seen = _eraseSerial;
    }
    return entry;
}

// ---- Timers ------------------------------------------------------------------------------

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback) return;
    Target& entry = targetFor(target, paused);
    for (auto& t : entry.timers) {
        if (t->key == key) {
            // Keep the rhythm: only the settings change, the elapsed time stays.
            t->callback = std::make_shared<Callback>(callback);
            t->interval = std::max(0.0, static_cast<double>(interval));
            t->repeat = repeat;
            t->timesFired = 0;
            t->delay = std::max(0.0, static_cast<double>(delay));
            if (t->firing) {
                t->rearmed = true;
                t->elapsed = 0;
                t->delayDone = false;
                t->addedInUpdate = _currentUpdate;
            }
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::make_shared<Callback>(callback);
    timer->interval = std::max(0.0, static_cast<double>(interval));
    timer->repeat = repeat;
    timer->delay = std::max(0.0, static_cast<double>(delay));
    timer->addedInUpdate = _currentUpdate;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::removeTimer(Target& entry, const std::shared_ptr<Timer>& timer) {
    timer->removed = true;
    auto it = std::find(entry.timers.begin(), entry.timers.end(), timer);
    if (it != entry.timers.end()) entry.timers.erase(it);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    Target* entry = findTarget(target);
    if (!entry) return;
    for (auto& t : entry->timers) {
        if (t->key == key) {
            auto keep = t;
            removeTimer(*entry, keep);
            break;
        }
    }
    dropIfEmpty(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const Target* entry = findTarget(target);
    if (!entry) return false;
    for (const auto& t : entry->timers)
        if (t->key == key) return true;
    return false;
}

std::vector<std::string> Scheduler::getScheduledKeys(const void* target) const {
    std::vector<std::string> keys;
    if (const Target* entry = findTarget(target))
        for (const auto& t : entry->timers)
            keys.push_back(t->key);
    return keys;
}

// ---- Updates -----------------------------------------------------------------------------

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& callback) {
    if (!target || !callback) return;
    Target& entry = targetFor(target, paused);
    if (entry.update) {
        entry.update->removed = true;
        _updates.erase(std::find(_updates.begin(), _updates.end(), entry.update));
    }
    auto u = std::make_shared<Update>();
    u->target = target;
    u->priority = priority;
    u->order = ++_orderCounter;
    u->callback = callback;
    u->addedInUpdate = _currentUpdate;
    entry.update = u;
    // Orders only grow, so the new entry goes after every entry of equal or lower priority.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::shared_ptr<Update>& e) { return p < e->priority; });
    _updates.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(void* target) {
    Target* entry = findTarget(target);
    if (!entry || !entry->update) return;
    entry->update->removed = true;
    _updates.erase(std::find(_updates.begin(), _updates.end(), entry->update));
    entry->update.reset();
    dropIfEmpty(target);
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const Target* entry = findTarget(target);
    return entry && entry->update;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    Target* entry = findTarget(target);
    if (!entry) return;
    for (auto& t : entry->timers)
        t->removed = true;
    entry->timers.clear();
    if (entry->update) {
        entry->update->removed = true;
        _updates.erase(std::find(_updates.begin(), _updates.end(), entry->update));
        entry->update.reset();
    }
    _targets.erase(target);
    ++_eraseSerial;
}

void Scheduler::unscheduleAll() {
    for (auto& [target, entry] : _targets) {
        for (auto& t : entry.timers)
            t->removed = true;
        if (entry.update) entry.update->removed = true;
    }
    _targets.clear();
    _updates.clear();
    _orderList.clear();
    ++_eraseSerial;
}

// ---- Pausing -----------------------------------------------------------------------------

void Scheduler::pauseTarget(void* target) {
    if (Target* entry = findTarget(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (Target* entry = findTarget(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Target* entry = findTarget(target);
    return entry && entry->paused;
}

void Scheduler::performFunctionInEngineThread(std::function<void()> work) {
    runOnEngineThread(std::move(work));
}

// ---- Stepping ------------------------------------------------------------------------------

bool Scheduler::stepTimer(const std::shared_ptr<Timer>& timer, double dt, void* target, Target*& entry,
                          uint64_t& seen) {
    auto fire = [&](double fireDt) -> bool {
        std::shared_ptr<Callback> cb = timer->callback; // survives a re-schedule inside the call
        timer->firing = true;
        timer->rearmed = false;
        (*cb)(static_cast<float>(fireDt));
        timer->firing = false;
        if (timer->removed) return false;
        if (timer->rearmed) return false; // starts over on a later frame
        ++timer->timesFired;
        if (timer->repeat != REPEAT_FOREVER && timer->timesFired > timer->repeat) {
            if (Target* now = current(target, entry, seen)) removeTimer(*now, timer);
            dropIfEmpty(target);
            return false;
        }
        // A callback that pauses its own target stops the catch-up.
        const Target* now = current(target, entry, seen);
        return now && !now->paused;
    };

    timer->elapsed += dt;
    if (!timer->delayDone && timer->delay > 0.0) {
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
    _currentUpdate = serial;

    if (_frameStepper) {
        Callback stepper = _frameStepper;
        stepper(scaledF);
    }

    // Update callbacks, over a snapshot.
    std::vector<std::shared_ptr<Update>> updates = _updates;
    for (const auto& u : updates) {
        if (u->removed || u->addedInUpdate == serial) continue;
        const Target* entry = findTarget(u->target);
        if (!entry || entry->paused) continue;
        // A re-registration makes a new entry, so this one's callback stays as it is while it runs
        // (the snapshot keeps the entry alive).
        u->callback(scaledF);
    }

    // Timers: targets in registration order. The order list drops the targets that went (or
    // whose address a newer target took) on the way.
    // Entries found here stay valid until an entry is erased (growth does not move them).
    struct Due {
        uint64_t order;
        void* target;
        Target* entry;
    };
    std::vector<Due> order;
    order.reserve(_orderList.size());
    std::size_t kept = 0;
    for (const auto& [targetOrder, target] : _orderList) {
        Target* entry = findTarget(target);
        if (!entry || entry->order != targetOrder) continue;
        _orderList[kept++] = {targetOrder, target};
        if (!entry->timers.empty()) order.push_back({targetOrder, const_cast<void*>(target), entry});
    }
    _orderList.resize(kept);
    const uint64_t listed = _eraseSerial;
    std::vector<std::shared_ptr<Timer>> many;
    for (const Due& due : order) {
        const uint64_t targetOrder = due.order;
        void* target = due.target;
        Target* entry = due.entry;
        uint64_t seen = listed;
        if (!current(target, entry, seen) || entry->order != targetOrder || entry->paused) continue;
        // A snapshot of the target's timers (most have one: no list is copied for it).
        const std::shared_ptr<Timer>* first = nullptr;
        std::size_t count = entry->timers.size();
        std::shared_ptr<Timer> only;
        if (count == 1) {
            only = entry->timers.front();
            first = &only;
        } else {
            many = entry->timers;
            first = many.data();
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<Timer>& t = first[i];
            if (t->removed || t->addedInUpdate == serial) continue;
            const Target* now = current(target, entry, seen);
            if (!now || now->order != targetOrder || now->paused) break;
            stepTimer(t, scaled, target, entry, seen);
        }
    }

    _currentUpdate = outer;
}

} // namespace engine
