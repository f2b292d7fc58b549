// Vectors, rectangles and affine transforms: the zero-vector rule, inclusive edges, inversion
// and the bounding box of a transformed rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Geometry.h"

using namespace engine;

namespace {

TEST(Vec2, ZeroNormalisesToZeroAndRotationIsAboutThePivot) {
    Vec2 zero = Vec2().getNormalized();
    EXPECT_FALSE(std::isnan(zero.x) || std::isnan(zero.y));
    EXPECT_EQ(zero, Vec2(0, 0));
    Vec2 n = Vec2(3, 4).getNormalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distanceSquared(Vec2(4, 5)), 25.0f);
    EXPECT_FLOAT_EQ(Vec2(0, 2).getAngle(), kPi / 2);
    // A quarter turn counter-clockwise about (1, 1) takes (2, 1) to (1, 2).
    Vec2 r = Vec2(2, 1).rotateByAngle(Vec2(1, 1), kPi / 2);
    EXPECT_NEAR(r.x, 1.0f, 1e-5f);
    EXPECT_NEAR(r.y, 2.0f, 1e-5f);
}

TEST(Rect, EdgesAreInclusiveForPointsAndRects) {
    const Rect r(10, 20, 30, 40); // x 10..40, y 20..60
    struct Case {
        Vec2 p;
        bool inside;
    };
    for (const Case& c : {Case{{10, 20}, true}, Case{{40, 60}, true}, Case{{25, 40}, true},
                          Case{{9.99f, 30}, false}, Case{{20, 60.01f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(r.containsPoint(c.p), c.inside);
    }
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5))); // touching corners
    EXPECT_FALSE(r.intersectsRect(Rect(40.5f, 20, 5, 5)));
    EXPECT_EQ(r.unionWithRect(Rect(0, 50, 5, 20)), Rect(0, 20, 40, 50));
}

TEST(AffineTransform, InverseUndoesAndBoundingBoxCoversTheTurnedRect) {
    AffineTransform t = AffineTransform::scaling(2, 3)
                            .then(AffineTransform::rotationClockwise(30))
                            .then(AffineTransform::translation(5, -7));
    Vec2 p(11, 13);
    Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    // Clockwise on screen with y up: (1, 0) turns to (0, -1).
    Vec2 q = AffineTransform::rotationClockwise(90).apply(Vec2(1, 0));
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, -1.0f, 1e-6f);
    // A 10 x 20 rect turned by 90 degrees clockwise lies in x 0..20, y -10..0.
    Rect box = AffineTransform::rotationClockwise(90).applyToRect(Rect(0, 0, 10, 20));
    EXPECT_NEAR(box.getMinX(), 0.0f, 1e-5f);
    EXPECT_NEAR(box.getMaxX(), 20.0f, 1e-5f);
    EXPECT_NEAR(box.getMinY(), -10.0f, 1e-5f);
    EXPECT_NEAR(box.getMaxY(), 0.0f, 1e-5f);
}

} // namespace
