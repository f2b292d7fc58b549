// Heroes on the map: creation by type and from broken content, stats and find ranges, frame
// counts, facing and mirroring, the buff row, the equipment bonus on entering and leaving.
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "render/Sprite.h"

namespace {

using herotest::HeroTest;

TEST_F(HeroTest, EveryTypeIsMadeAndOtherTypesAreNot) {
    for (int type = 0; type <= 25; ++type) {
        SCOPED_TRACE(type);
        engine::AutoreleasePool pool;
        Hero* h = Hero::create(type);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->getType(), type);
        ASSERT_NE(h->getRoleSprite(), nullptr);
        EXPECT_EQ(h->getDirection(), 1);
        EXPECT_EQ(h->getControlState(), 0);
        EXPECT_FLOAT_EQ(h->control().attackTimer, 10.0f);
    }
    EXPECT_EQ(Hero::create(-1), nullptr);
    EXPECT_EQ(Hero::create(26), nullptr);
}

} // namespace
