// A pool of same-type objects packed in chunks; a freed slot is the first to be reused.
//
// The scheduler and the action manager visit every one of their small entries each frame.
// From the general heap those entries lie between the objects made with them (nodes, actions,
// strings), a cache line and often a memory page apart; from a pool they sit side by side, in
// the order they were made, so a frame's walk reads far fewer lines and pages.
//
// The owner destroys every object it made before the pool goes (the pool frees only memory).
// In checked builds a freed slot is poisoned, so a use after destroy() is still caught.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_ASAN 1
#endif
#ifdef ENGINE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

template <class T, std::size_t kChunk = 128>
class ObjectPool {
  public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() {
#ifdef ENGINE_POOL_ASAN
        for (auto& chunk : _chunks)
            ASAN_UNPOISON_MEMORY_REGION(chunk.get(), sizeof(Slot) * kChunk);
#endif
    }

    template <class... Args>
    T* create(Args&&... args) {
        Slot* slot = _free;
        if (slot) {
            unpoison(slot);
            _free = slot->next;
        } else {
            if (_chunks.empty() || _used == kChunk) {
                _chunks.push_back(std::make_unique<Slot[]>(kChunk));
                _used = 0;
            }
            slot = &_chunks.back()[_used++];
        }
        return ::new (static_cast<void*>(slot->bytes)) T(std::forward<Args>(args)...);
    }

    void destroy(T* object) {
        if (!object) return;
        object->~T();
        Slot* slot = reinterpret_cast<Slot*>(object);
        slot->next = _free;
        _free = slot;
        poison(slot);
    }

  private:
    union Slot {
        Slot() : next(nullptr) {}
        Slot* next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };

    static void poison([[maybe_unused]] Slot* slot) {
#ifdef ENGINE_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(slot, sizeof(Slot));
#endif
    }
    static void unpoison([[maybe_unused]] Slot* slot) {
#ifdef ENGINE_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
#endif
    }

    std::vector<std::unique_ptr<Slot[]>> _chunks;
    std::size_t _used = 0; // slots handed out from the last chunk
    Slot* _free = nullptr;
};

} // namespace engine
