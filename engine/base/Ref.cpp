// Reference counting and the autorelease pool stack.
#include "base/Ref.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

namespace {
std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}
}  // namespace

Ref::~Ref() = default;

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
    if (_referenceCount == 0) {
        log(LogLevel::Error, "engine", "release of an object whose count is already 0");
        return;
    }
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current()->addObject(this);
    return this;
}

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& s = poolStack();
    auto it = std::find(s.begin(), s.end(), this);
    if (it != s.end()) s.erase(it);
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) _objects.push_back(object);
}

void AutoreleasePool::drain() {
    // Objects autoreleased by destructors running here go to the next drain.
    std::vector<Ref*> batch;
    batch.swap(_objects);
    for (Ref* o : batch) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

AutoreleasePool* AutoreleasePool::framePool() {
    // Created on first use and never destroyed: objects may be autoreleased at any time. It is
    // not on the stack: current() falls back to it, so it stays under every scoped pool even
    // when first used while a scoped pool is open.
    static AutoreleasePool* pool = [] {
        auto* p = new AutoreleasePool();
        auto& s = poolStack();
        s.erase(std::find(s.begin(), s.end(), p));
        return p;
    }();
    return pool;
}

AutoreleasePool* AutoreleasePool::current() {
    auto& s = poolStack();
    if (s.empty()) return framePool();
    return s.back();
}

}  // namespace engine
