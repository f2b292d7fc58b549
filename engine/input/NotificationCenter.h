// The notification centre: named broadcasts to observers, delivered synchronously in
// registration order. Observers are not retained (their owners remove them, usually in a
// destructor); each is retained only for the length of a call into it. One registration per
// (target, name): a second one is ignored. An observer removed while a post runs is not called
// afterwards; one added while a post runs waits for the next post. An observer with a sender
// filter hears a post only when the post has no object or the object is that sender.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class NotificationCenter {
  public:
    using Handler = std::function<void(Ref*)>;

    static NotificationCenter* getInstance();
    static void destroyInstance();

    void addObserver(Ref* target, Handler handler, const std::string& name, Ref* sender = nullptr);
    template <class T, class M>
    void addObserver(T* target, void (M::*selector)(Ref*), const std::string& name, Ref* sender = nullptr) {
        M* self = target;
        addObserver(static_cast<Ref*>(target),
                    Handler([self, selector](Ref* object) { (self->*selector)(object); }), name, sender);
    }
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many registrations were removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(Ref* target, const std::string& name) const;
    std::size_t getObserverCount() const { return _observers.size(); }

  private:
    struct Observer {
        Ref* target;
        Handler handler;
        std::string name;
        Ref* sender;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
};

} // namespace engine
