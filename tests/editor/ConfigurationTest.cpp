// The second editor's scale set computed from the frame size.
#include <gtest/gtest.h>

#include "editor/Configuration.h"

namespace {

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
        EXPECT_NEAR(jw::Configuration::get_xOffset(), c.xOffset, 1e-3f);
        EXPECT_NEAR(jw::Configuration::get_yOffset(), c.yOffset, 1e-3f);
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
