// PointerMap: the same answers as a node-based map through growth, overwrites and removals
// (removals shift the entries after them back, which must not lose any).
#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/PointerMap.h"

namespace {

TEST(PointerMapTest, AgreesWithAReferenceMapThroughGrowthAndRemovals) {
    // Keys 64 bytes apart, as pool entries are, so that runs of probes form.
    struct alignas(64) Thing {
        int unused;
    };
    std::vector<Thing> things(3000);
    engine::PointerMap<const Thing*, int> map;
    std::unordered_map<const Thing*, int> reference;
    EXPECT_EQ(map.get(&things[0], -1), -1);
    EXPECT_FALSE(map.erase(&things[0]));

    uint32_t state = 99;
    auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int round = 0; round < 60000; ++round) {
        // Grow to most of the keys, then shrink and grow again.
        const std::size_t span = round < 20000 ? 3000 : round < 40000 ? 400 : 3000;
        const Thing* key = &things[next() % span];
        const int op = static_cast<int>(next() % 10);
        if (op < 5) {
            map.set(key, round);
            reference[key] = round;
        } else if (op < 8) {
            EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
        } else {
            auto it = reference.find(key);
            ASSERT_EQ(map.get(key, -1), it == reference.end() ? -1 : it->second) << "round " << round;
        }
        ASSERT_EQ(map.size(), reference.size());
    }
    std::size_t seen = 0;
    map.forEach([&](const Thing* key, int value) {
        ++seen;
        EXPECT_EQ(reference.at(key), value);
    });
    EXPECT_EQ(seen, reference.size());
    for (const auto& [key, value] : reference)
        EXPECT_EQ(map.get(key, -1), value);
    map.set(nullptr, 5);
    EXPECT_EQ(map.size(), reference.size());
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.get(&things[1], -1), -1);
}

} // namespace
