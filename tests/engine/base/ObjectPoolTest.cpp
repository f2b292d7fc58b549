// ObjectPool: objects are constructed and destroyed in place, freed slots are reused first,
// and objects spread over several chunks keep their own storage.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/ObjectPool.h"

namespace {

struct alignas(64) Counted {
    Counted(int v, int* alive) : value(v), text(std::to_string(v) + std::string(30, '.')), alive(alive) {
        ++*alive;
    }
    ~Counted() { --*alive; }
    int value;
    std::string text; // owns heap memory: a missed destructor leaks under the checked build
    int* alive;
};

TEST(ObjectPoolTest, ObjectsLiveInTheirOwnAlignedSlotsAndFreedSlotsComeBackFirst) {
    int alive = 0;
    engine::ObjectPool<Counted, 8> pool;
    std::vector<Counted*> objects;
    for (int i = 0; i < 30; ++i) // several chunks
        objects.push_back(pool.create(i, &alive));
    EXPECT_EQ(alive, 30);
    EXPECT_EQ(std::set<Counted*>(objects.begin(), objects.end()).size(), objects.size());
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(objects[i]) % 64, 0u);
        EXPECT_EQ(objects[i]->value, i);
        EXPECT_EQ(objects[i]->text, std::to_string(i) + std::string(30, '.'));
    }

    // The last slot freed is the first reused.
    pool.destroy(objects[3]);
    pool.destroy(objects[17]);
    EXPECT_EQ(alive, 28);
    EXPECT_EQ(pool.create(100, &alive), objects[17]);
    EXPECT_EQ(pool.create(101, &alive), objects[3]);
    EXPECT_EQ(objects[3]->value, 101);
    pool.destroy(nullptr);
    for (Counted* c : objects)
        pool.destroy(c);
    EXPECT_EQ(alive, 0);
}

} // namespace
