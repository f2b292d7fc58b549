// Reference-counted base object and the autorelease pool.
//
// Objects handed around by the game are reference counted: retain/release, with release to
// zero deleting at once. `autorelease` defers one release to the drain of the current pool.
// The director keeps one pool that it drains at the very end of every frame; tests may push
// scoped pools of their own.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int _referenceCount = 1;
};

// A pool of deferred releases. Pools nest: autorelease goes to the innermost one.
class AutoreleasePool {
public:
    AutoreleasePool();   // pushes itself as the current pool
    ~AutoreleasePool();  // drains and pops itself
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every object added so far (objects added while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

    // The innermost pool; a process-wide default pool exists for the frame loop.
    static AutoreleasePool* current();
    // The outermost pool, drained by the director after each frame.
    static AutoreleasePool* framePool();

private:
    std::vector<Ref*> _objects;
};

// Allocates T, runs its virtual init(args...), and returns it autoreleased, or null (deleted)
// when init fails. This is the shape of every `create` factory.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

// Finishes a `create` factory that ran its own init on obj: returns obj autoreleased when the
// init succeeded (`ok`), else deletes it and returns null.
template <class T>
T* finishCreate(T* obj, bool ok) {
    if (ok) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

// The same with the init given as a callable that takes obj and reports success.
template <class T, class F>
T* finishCreateWith(T* obj, F&& initFn) {
    const bool ok = static_cast<bool>(initFn(obj));
    return finishCreate(obj, ok);
}

// Intrusive smart pointer for engine internals (retains while held).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : _p(o._p) { if (_p) _p->retain(); }
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() { if (_p) _p->release(); }
    RefPtr& operator=(const RefPtr& o) { reset(o._p); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { if (_p) _p->release(); _p = o._p; o._p = nullptr; }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (_p) _p->release();
        _p = p;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const RefPtr& o) const { return _p == o._p; }
    bool operator==(const T* p) const { return _p == p; }

private:
    T* _p = nullptr;
};

#define ENGINE_SAFE_RETAIN(p) do { if (p) (p)->retain(); } while (0)
#define ENGINE_SAFE_RELEASE(p) do { if (p) (p)->release(); } while (0)
#define ENGINE_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)

}  // namespace engine
