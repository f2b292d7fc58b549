// A hash map from non-null pointers to small values, kept in one open-addressed table.
//
// The scheduler and the action manager look their entries up by target many times a frame
// (every bullet asks for its running actions). A node-based map reads a bucket and then a node,
// two lines far apart; this table reads one, usually. Linear probing, at most half full, and
// removal by shifting the following entries back, so no tombstones build up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class K, class V>
class PointerMap {
    static_assert(sizeof(K) == sizeof(void*), "keys are pointers");

  public:
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }

    // The value of `key`, or `missing`.
    V get(K key, V missing = V{}) const {
        if (_count == 0) return missing;
        for (std::size_t i = home(key);; i = (i + 1) & _mask) {
            const Slot& s = _slots[i];
            if (s.key == key) return s.value;
            if (!s.key) return missing;
        }
    }

    // Sets the value of `key` (null keys are not stored).
    void set(K key, V value) {
        if (!key) return;
        if ((_count + 1) * 2 > _slots.size()) grow();
        for (std::size_t i = home(key);; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (s.key == key) {
                s.value = value;
                return;
            }
            if (!s.key) {
                s = {key, value};
                ++_count;
                return;
            }
        }
    }

    bool erase(K key) {
        if (_count == 0 || !key) return false;
        std::size_t i = home(key);
        while (_slots[i].key != key) {
            if (!_slots[i].key) return false;
            i = (i + 1) & _mask;
        }
        // Shift back the entries of the run after i that may sit at i (their home is not in
        // the stretch between i and them).
        for (std::size_t j = (i + 1) & _mask; _slots[j].key; j = (j + 1) & _mask) {
            const std::size_t h = home(_slots[j].key);
            if (((j - h) & _mask) >= ((j - i) & _mask)) {
                _slots[i] = _slots[j];
                i = j;
            }
        }
        _slots[i] = Slot{};
        --_count;
        return true;
    }

    void clear() {
        _slots.clear();
        _count = 0;
        _mask = 0;
        _shift = 64;
    }

    // Calls f(key, value) for every entry, in no particular order; f must not change the map.
    template <class F>
    void forEach(F f) const {
        for (const Slot& s : _slots)
            if (s.key) f(s.key, s.value);
    }

  private:
    struct Slot {
        K key{};
        V value{};
    };

    std::size_t home(K key) const {
        // Fibonacci hashing: the high bits of the product spread the aligned addresses.
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> _shift);
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(_slots);
        const std::size_t capacity = old.empty() ? 16 : old.size() * 2;
        _slots.assign(capacity, Slot{});
        _mask = capacity - 1;
        _shift = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1)
            --_shift;
        _count = 0;
        for (const Slot& s : old)
            if (s.key) set(s.key, s.value);
    }

    std::vector<Slot> _slots;
    std::size_t _count = 0;
    std::size_t _mask = 0;
    unsigned _shift = 64;
};

} // namespace engine
