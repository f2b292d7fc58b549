// The engine-thread queue: any thread posts a closure; the director drains the queue once per
// frame. A drain runs a snapshot of the queue in posting order; work posted while it drains,
// from any thread including the engine thread itself, runs on the next turn.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class EngineThreadQueue {
public:
    static EngineThreadQueue* getInstance();
    // Test-only: drops queued work and resets the instance.
    static void resetForTests();

    void post(std::function<void()> work);
    // Runs exactly one turn (the snapshot taken at its start). Returns how many ran.
    std::size_t runOneTurn();
    std::size_t size() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _queue;
};

// Posts work to run on the engine thread at the next queue turn.
inline void runOnEngineThread(std::function<void()> work) {
    EngineThreadQueue::getInstance()->post(std::move(work));
}

}  // namespace engine
