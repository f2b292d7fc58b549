// Named broadcasts to observers.
#include "input/NotificationCenter.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

namespace {
// Keeps observers in one list in registration order and posts to a snapshot of the matching ones.
// Handlers may therefore add, remove or post again while a post is running. Entries are shared
// pointers, so a removed one survives in the snapshot and its removed flag tells the post to skip
// it.
NotificationCenter* s_center = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!s_center) s_center = new NotificationCenter();
    return s_center;
}

void NotificationCenter::destroyInstance() {
    delete s_center;
    s_center = nullptr;
}

bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::addObserver(Ref* target, Handler handler, const std::string& name, Ref* sender) {
    if (!target || !handler) {
        log(LogLevel::Warning, "notifications", "ignored an observer without a target or handler");
        return;
    }
    // The sender and handler play no part in this test: registering the same target and name with
    // another sender keeps the first registration unchanged.
    if (hasObserver(target, name)) return;
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->handler = std::move(handler);
    o->name = name;
    o->sender = sender;
    _observers.push_back(std::move(o));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    auto it = std::find_if(_observers.begin(), _observers.end(),
                           [&](const auto& o) { return o->target == target && o->name == name; });
    if (it == _observers.end()) return;
    (*it)->removed = true;
    auto keep = *it; // its handler may own objects whose destructors come back here
    _observers.erase(it);
}

int NotificationCenter::removeAllObservers(Ref* target) {
    // Removed entries are parked here so that their handlers are destroyed after the loop.
    // Destroying one inside it could re-enter this class and invalidate the iterator.
    std::vector<std::shared_ptr<Observer>> removed;
    for (auto it = _observers.begin(); it != _observers.end();) {
        if ((*it)->target == target) {
            (*it)->removed = true;
            removed.push_back(std::move(*it));
            it = _observers.erase(it);
        } else {
            ++it;
        }
    }
    return static_cast<int>(removed.size());
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> matching;
    // With a filter on sender A, a post with object A or with null matches, and one with object B
    // does not.
    for (const auto& o : _observers)
        if (o->name == name && (!o->sender || !object || o->sender == object)) matching.push_back(o);
    for (const auto& o : matching) {
        // The flag is read just before each call, since an earlier handler in this same post may
        // have removed this observer.
        if (o->removed) continue;
        // A target in the middle of its own destruction cannot be called.
        if (o->target->getReferenceCount() == 0) continue;
        RefPtr<Ref> keepTarget(o->target);
        Handler handler = o->handler; // the call may remove this registration
        handler(object);
    }
}

} // namespace engine
