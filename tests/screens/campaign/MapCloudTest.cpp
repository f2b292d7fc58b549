// The world map's clouds: their start, the per-frame fade and drift, half of the map's scrolling,
// and recycling at the next starting point.
#include <gtest/gtest.h>

#include "CampaignTestSupport.h"
#include "screens/campaign/MapCloudLayer.h"
#include "screens/campaign/MapCloudSprite.h"

namespace {

using campaigntest::CampaignTest;
constexpr float kFrame = 1.0f / 60;

class MapCloudTest : public CampaignTest {};

// Slots 3 to 5 reach past the first page: slot 3 has table x 300 and starts at 300 + 1024 = 1324.
// Speed falls by 0.05 per slot, from 0.5 at slot 0 to 0.25 at slot 5.
TEST_F(MapCloudTest, SixCloudsStartAtTheirSlotsOnePageFurtherForTheLaterOnes) {
    MapCloudLayer* layer = MapCloudLayer::create();
    ASSERT_NE(layer, nullptr);
    const float xs[] = {50, 600, 400, 300 + 1024, 700 + 1024, 430 + 1024};
    for (int i = 0; i < 6; ++i) {
        MapCloudSprite* cloud = layer->getCloud(i);
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->kind, i % 3);
        EXPECT_EQ(cloud->slot, i);
        EXPECT_FLOAT_EQ(cloud->speed, 0.5f - 0.05f * i);
        EXPECT_FLOAT_EQ(cloud->x, xs[i]);
        EXPECT_FLOAT_EQ(cloud->getScale(), 0.667f);
        EXPECT_EQ(cloud->state, MapCloudSprite::kFadingIn);
    }
}

// Each phase is checked one call before its end and again on its last call. Fading in averages 5
// alpha per call, so 39 calls give 195 and the 40th gives 200.
TEST_F(MapCloudTest, FadesInInFortyFramesStaysAHundredSecondsAndFadesOutInFourHundred) {
    MapCloudSprite* cloud = MapCloudSprite::create(0, 0.0f, 0);
    for (int i = 0; i < 39; ++i)
        cloud->m_cloudRun(kFrame, 0);
    EXPECT_EQ(cloud->state, MapCloudSprite::kFadingIn);
    EXPECT_FLOAT_EQ(cloud->alpha, 195);
    cloud->m_cloudRun(kFrame, 0);
    EXPECT_EQ(cloud->state, MapCloudSprite::kShown);
    EXPECT_EQ(cloud->getPicture()->getOpacity(), 200);
    // The shown phase adds up the seconds passed in: 99.9 stays below 100, and a further 0.2 goes
    // past it.
    cloud->m_cloudRun(99.9f, 0);
    EXPECT_EQ(cloud->state, MapCloudSprite::kShown);
    cloud->m_cloudRun(0.2f, 0);
    EXPECT_EQ(cloud->state, MapCloudSprite::kFadingOut);
    for (int i = 0; i < 399; ++i)
        cloud->m_cloudRun(kFrame, 0);
    EXPECT_EQ(cloud->state, MapCloudSprite::kFadingOut);
    cloud->m_cloudRun(kFrame, 0);
    EXPECT_EQ(cloud->state, MapCloudSprite::kFadingIn);
    EXPECT_FLOAT_EQ(cloud->x, 50) << "no drift at speed 0 without scrolling";
}

TEST_F(MapCloudTest, DriftsBySpeedAndHalfTheScrollingAndRecyclesAtTheNextSlot) {
    MapCloudSprite* cloud = MapCloudSprite::create(1, 0.5f, 1);
    cloud->m_cloudRun(kFrame, 0);
    EXPECT_FLOAT_EQ(cloud->x, 600.5f);
    // The second argument is the scroll position, not a step. Going from 0 to -100 gives 600.5 +
    // 0.5 - 50 = 551; repeating -100 leaves only the drift.
    cloud->m_cloudRun(kFrame, -100);
    EXPECT_FLOAT_EQ(cloud->x, 600.5f + 0.5f - 50) << "a scroll of -100 moves it by -50";
    cloud->m_cloudRun(kFrame, -100);
    EXPECT_FLOAT_EQ(cloud->x, 551.0f + 0.5f) << "only the change of the scroll counts";
    EXPECT_FLOAT_EQ(cloud->getPicture()->getPositionX(), cloud->x);

    struct Case {
        int slot;
        int next;
        float x, y, speed;
    };
    // Slot 8 wraps round to 0. The new speed follows the new slot: 0.5 - 0.05 * 3 = 0.35 for slot
    // 3.
    const Case cases[] = {{2, 3, 300, 150, 0.35f}, {8, 0, 50, 550, 0.5f}};
    for (const Case& c : cases) {
        MapCloudSprite* recycled = MapCloudSprite::create(0, 0.1f, c.slot);
        // Starting from the shown state proves that recycling itself restarts the fade. A drift of
        // 0.1 takes x from 3271.95 to 3272.05, and the cloud must recycle within that same call.
        recycled->state = MapCloudSprite::kShown;
        recycled->x = 3271.95f;
        recycled->m_cloudRun(kFrame, 0);
        EXPECT_EQ(recycled->slot, c.next);
        EXPECT_FLOAT_EQ(recycled->x, c.x) << "the table point itself, without the page shift";
        EXPECT_FLOAT_EQ(recycled->y, c.y);
        EXPECT_FLOAT_EQ(recycled->speed, c.speed);
        EXPECT_EQ(recycled->state, MapCloudSprite::kFadingIn);
        EXPECT_EQ(recycled->getPicture()->getOpacity(), 0);
    }
}

} // namespace
