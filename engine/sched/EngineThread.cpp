// Thread-safe hand-over queue drained by the frame loop.
#include "sched/EngineThread.h"

namespace engine {

EngineThreadQueue* EngineThreadQueue::getInstance() {
    // Allocated once and never deleted, so threads still posting during program exit find a live
    // queue.
    static EngineThreadQueue* instance = new EngineThreadQueue();
    return instance;
}

void EngineThreadQueue::resetForTests() {
    auto* q = getInstance();
    std::lock_guard<std::mutex> lock(q->_mutex);
    q->_queue.clear();
}

void EngineThreadQueue::post(std::function<void()> work) {
    // Calling an empty std::function throws, which would break off the drain.
    if (!work) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(std::move(work));
}

std::size_t EngineThreadQueue::runOneTurn() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The swap keeps the lock brief; closures run unlocked, since one that posts would
        // otherwise block on the non-recursive mutex.
        batch.swap(_queue);
    }
    for (auto& w : batch) w();
    return batch.size();
}

std::size_t EngineThreadQueue::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.size();
}

}  // namespace engine
