// The second editor's scale set computed from the frame size.
#include <gtest/gtest.h>

#include "editor/Configuration.h"
#include "scene/Node.h"

namespace {

// Drives jw::Configuration with several frame sizes and compares the scales, offsets and clip
// rectangles it leaves in shared static state, then the hit tests whose box sizes depend on those
// scales. Because the state is global, each test calls initConfig before it reads or hits
// anything, and the values last only until the next call. FrameCase pairs a frame with the numbers
// expected for it, measured against a 960 x 640 design.
struct FrameCase {
    float w, h;
    float xScale, yScale, minScale, xOffset, yOffset;
};

void expectRect(const engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

} // namespace

TEST(JwConfiguration, ScalesOffsetsAndClipRectanglesFollowTheFrame) {
    const FrameCase cases[] = {
        {960, 640, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {1280, 720, 1280.0f / 960, 1.125f, 1.125f, 100.0f, 0.0f},
        {1024, 768, 1024.0f / 960, 1.2f, 1024.0f / 960, 0.0f, (768 - 640 * 1024.0f / 960) / 2},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        jw::Configuration::initConfig(engine::Size(c.w, c.h));
        EXPECT_FLOAT_EQ(jw::Configuration::get_xScale(), c.xScale);
        EXPECT_FLOAT_EQ(jw::Configuration::get_yScale(), c.yScale);
        EXPECT_FLOAT_EQ(jw::Configuration::get_minScale(), c.minScale);
        // The offsets get an absolute tolerance because several are expected to be 0, where
        // EXPECT_FLOAT_EQ would accept almost no rounding error.
        EXPECT_NEAR(jw::Configuration::get_xOffset(), c.xOffset, 1e-3f);
        EXPECT_NEAR(jw::Configuration::get_yOffset(), c.yOffset, 1e-3f);
        // The clip rectangles stretch by xScale and yScale separately and leave the offsets out:
        // at 1280 x 720 the left edge is 100 * 1.3333 = 133.33, not 233.33.
        expectRect(jw::cliprect1, 100 * c.xScale, 140 * c.yScale, 640 * c.xScale, 415 * c.yScale);
        expectRect(jw::cliprect2, 0, 140 * c.yScale, 820 * c.xScale, 415 * c.yScale);
        expectRect(jw::chipRect, 100 * c.xScale, 140 * c.yScale, 640 * c.xScale, 415 * c.yScale);
        expectRect(jw::chipRect3, 100 * c.xScale, 140 * c.yScale, 1000 * c.xScale, 415 * c.yScale);
    }
    // The worked example: 1280 x 720 gives cliprect1 (133.33, 157.5, 853.33, 466.875) and a
    // 1024 x 768 frame a vertical offset of 42.67.
    jw::Configuration::initConfig(engine::Size(1280, 720));
    expectRect(jw::cliprect1, 133.3333f, 157.5f, 853.3333f, 466.875f);
    jw::Configuration::initConfig(engine::Size(1024, 768));
    EXPECT_NEAR(jw::yOffset, 42.6667f, 1e-3f);
}

namespace {

TEST(JwConfiguration, HitTestsCountEdgesAndAcceptOnlyTwoAnchors) {
    // minScale 2 (1920 x 1280); xScale 2, yScale 2.
    jw::Configuration::initConfig(engine::Size(1920, 1280));
    engine::Node* sprite = engine::Node::create();
    // The box is the content size times minScale, centred on the position: 200 x 100 around (300,
    // 200), so x runs from 200 to 400 and y from 150 to 250, edges included.
    sprite->setContentSize(engine::Size(100, 50));
    sprite->setPosition(300, 200);
    const struct {
        engine::Vec2 p;
        bool hit;
    } spriteCases[] = {{{200, 150}, true},  {{400, 250}, true},  {{300, 200}, true},
                       {{199, 200}, false}, {{300, 251}, false}, {{401, 200}, false}};
    for (const auto& c : spriteCases) {
        EXPECT_EQ(jw::Configuration::isPoint_Hit_Rect(c.p, sprite), c.hit) << c.p.x << "," << c.p.y;
        // The centred form with the same numbers gives the same answer.
        EXPECT_EQ(jw::Configuration::isPoint_Hit_Rect(c.p, 300, 200, 100, 50), c.hit);
    }
    // A null node is a miss, even at a point the sprite above would have counted as hit.
    EXPECT_FALSE(jw::Configuration::isPoint_Hit_Rect(engine::Vec2(300, 200), nullptr));

    // Anchored: (0.5, 0) stands on y; (0.5, 0.5) is sized by xScale and yScale.
    jw::Configuration::initConfig(engine::Size(1280, 720)); // 1.3333, 1.125, min 1.125
    // With anchor (0.5, 0) the box is 100 * 1.125 = 112.5 each way, so x runs from 243.75 to
    // 356.25 and y from 200 to 312.5. With (0.5, 0.5) it reaches 66.67 sideways and 56.25 up and
    // down. Other anchors miss, even at the given position itself.
    const struct {
        engine::Vec2 p;
        float ax, ay;
        bool hit;
    } anchored[] = {
        {{300, 200}, 0.5f, 0, true},
        {{300 - 56.25f, 200 + 56.25f}, 0.5f, 0, true},
        {{300, 199}, 0.5f, 0, false},
        {{300, 200 + 112.5f + 1}, 0.5f, 0, false},
        {{300 + 66.66f, 200}, 0.5f, 0.5f, true},
        {{300 + 67.0f, 200}, 0.5f, 0.5f, false},
        {{300, 200 + 56.25f}, 0.5f, 0.5f, true},
        {{300, 200 + 57.0f}, 0.5f, 0.5f, false},
        {{300, 200}, 0, 0, false},
        {{300, 250}, 0.5f, 1, false},
        {{300, 150}, 0.5f, 1, false},
    };
    for (const auto& c : anchored)
        EXPECT_EQ(jw::Configuration::isPoint_Hit_Rect(c.p, 300, 200, 100, 100, c.ax, c.ay), c.hit)
            << c.p.x << "," << c.p.y << " anchor " << c.ax << "," << c.ay;
}

} // namespace
