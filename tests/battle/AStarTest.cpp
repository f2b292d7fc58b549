// Hero path finding over small hand-made graphs: paths inside one rectangle, ends outside every
// rectangle, doors against plain ways, free teleports, the door reach of a destination, open
// list order, duplicate neighbours, graph edits and the unlinking when the finder goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"
#include "battle/AStar.h"
#include "battle/AStarNode.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"

namespace {

using engine::Vec2;

// Builds small graphs of hero points and rectangles, has AStar search them and compares the paths
// found. Graph puts the parts into the two arrays it shares with the finder and links each point
// to the rectangles containing it; way() reduces a path to positions. A point's teleport value is
// the index of another point in the shared array, so the order in which points are listed matters.
// The parts come from create() and are held by the autorelease pool, so each test opens a pool
// before building anything.
WayPoint* point(float x, float y, int type = WPTypeNone, int teleport = -1) {
    WayPoint* p = WayPoint::create();
    p->setPosition(x, y);
    p->setType(type);
    p->setTeleport(teleport);
    return p;
}

// The position is the corner with the smallest coordinates: segment(180, 0, 100, 300) covers x
// from 180 to 280 and y from 0 to 300.
WaySegment* segment(float x, float y, float w, float h) {
    WaySegment* s = WaySegment::create();
    s->setPosition(x, y);
    s->setContentSize(engine::Size(w, h));
    return s;
}

// A graph under test: the hero points and segments given, linked.
struct Graph {
    // The arrays are autoreleased too, so the pool must be declared before the Graph and outlive
    // it.
    engine::Array* points = engine::Array::create();
    engine::Array* segments = engine::Array::create();
    std::unique_ptr<AStar> finder;

    Graph(std::vector<WayPoint*> ps, std::vector<WaySegment*> ss) {
        for (auto* p : ps)
            points->addObject(p);
        for (auto* s : ss)
            segments->addObject(s);
        finder = std::make_unique<AStar>(points, segments);
        // Linking comes after both arrays are filled, because it works on the points and segments
        // present at that moment.
        finder->initWayRelation();
    }
    WayPoint* at(int i) const { return static_cast<WayPoint*>(points->getObjectAtIndex(i)); }
    // The path's points as positions.
    std::vector<Vec2> way(Vec2 from, Vec2 to) const {
        std::vector<Vec2> out;
        // The path includes the start and the destination as temporary points. When there is no
        // way the array is empty, not null, so it can be looped over directly.
        for (engine::Ref* r : *finder->findWay(from, to))
            out.push_back(static_cast<WayPoint*>(r)->getPosition());
        return out;
    }
};

// Positions are compared with a tolerance of 0.001. The callers spell out std::vector<Vec2>
// because the type of the expected value is deduced and a bare braced list has none.
MATCHER_P(IsPath, expected, "") {
    if (arg.size() != expected.size()) return false;
    for (std::size_t i = 0; i < arg.size(); ++i)
        if (arg[i].distance(expected[i]) > 0.001f) return false;
    return true;
}

TEST(AStarTest, PathsWithinOneRectangleAndFromOrToOutside) {
    engine::AutoreleasePool pool;
    Graph g({point(100, 50), point(300, 50)}, {segment(0, 0, 200, 100), segment(200, 0, 200, 100)});
    // Both ends in the same rectangle: no hero point between them.
    EXPECT_THAT(g.way({20, 20}, {180, 80}), IsPath(std::vector<Vec2>{{20, 20}, {180, 80}}));
    // On the shared edge the start is in both rectangles.
    EXPECT_THAT(g.way({200, 10}, {390, 10}), IsPath(std::vector<Vec2>{{200, 10}, {390, 10}}));
    // Across: the hero point of the first rectangle is not in the second, so none links them.
    EXPECT_TRUE(g.way({20, 20}, {390, 50}).empty());
    // An end outside every rectangle, first the start and then the destination, gives an empty
    // path rather than one from the nearest rectangle.
    EXPECT_TRUE(g.way({20, 500}, {180, 80}).empty());
    EXPECT_TRUE(g.way({20, 20}, {180, 500}).empty());
}

TEST(AStarTest, WalksThroughSharedPoints) {
    engine::AutoreleasePool pool;
    // A U of three rectangles joined by the points in their overlaps.
    Graph g({point(190, 50), point(230, 290)},
            {segment(0, 0, 200, 100), segment(180, 0, 100, 300), segment(180, 280, 400, 100)});
    // The first two rectangles overlap at x 180 to 200, which holds (190, 50), and the last two at
    // y 280 to 300, which holds (230, 290).
    EXPECT_THAT(g.way({20, 50}, {500, 330}),
                IsPath(std::vector<Vec2>{{20, 50}, {190, 50}, {230, 290}, {500, 330}}));
}

TEST(AStarTest, DoorIsTakenOnlyWithoutAPlainWay) {
    engine::AutoreleasePool pool;
    // Two corridors; a door pair links them at 99999.0.
    Graph g({point(100, 80, WPTypeDoor, 1), point(500, 80, WPTypeDoor, 0)},
            {segment(0, 0, 200, 100), segment(400, 0, 200, 100)});
    // By the door the way costs 58.3 + 99999 + 58.3. Over the bridge added below it costs 143.2 +
    // 220 + 143.2, about 506, so the bridge wins as soon as it exists.
    const Vec2 from(50, 50), to(550, 50);
    EXPECT_THAT(g.way(from, to), IsPath(std::vector<Vec2>{from, {100, 80}, {500, 80}, to}));
    // A bridge overlapping both corridors, with a point in each overlap.
    g.finder->addWayPoint(point(190, 20));
    g.finder->addWayPoint(point(410, 20));
    // No second initWayRelation() is needed; the add calls link the new parts to the existing
    // graph.
    g.finder->addWaySeg(segment(180, 0, 240, 40));
    EXPECT_THAT(g.way(from, to), IsPath(std::vector<Vec2>{from, {190, 20}, {410, 20}, to}));
}

// The type and teleport index go to the first point, and found tells whether that point should
// lead to the second.
struct LinkCase {
    int type;
    int teleport;
    bool found;
};

TEST(AStarTest, TeleportLinksByKind) {
    // A link needs both a linking type and an index inside the array. With two points the valid
    // indices are 0 and 1, so 2 tests the first index past the end.
    const LinkCase cases[] = {
        {WPTypeNormal, 1, true},
        {WPTypeTeleport, 1, true},
        {WPTypeDoor, 1, true},
        {WPTypeNone, 1, false},
        {5, 1, false},
        {WPTypeNormal, 7, false},
        {WPTypeTeleport, -1, false},
        {WPTypeDoor, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " teleport " << c.teleport);
        engine::AutoreleasePool pool;
        // Nothing covers x between 200 and 400, so a path can exist only through the link of the
        // first point. The second point has no link back.
        Graph g({point(150, 50, c.type, c.teleport), point(450, 50)},
                {segment(0, 0, 200, 100), segment(400, 0, 200, 100)});
        auto way = g.way({50, 50}, {550, 50});
        if (c.found)
            EXPECT_THAT(way, IsPath(std::vector<Vec2>{{50, 50}, {150, 50}, {450, 50}, {550, 50}}));
        else
            EXPECT_TRUE(way.empty());
    }
}

TEST(AStarTest, FreeTeleportBeatsALongWalk) {
    engine::AutoreleasePool pool;
    // Two rooms joined by a walk over a middle point, and a free link from one room to the other.
    Graph g({point(100, 50, WPTypeTeleport, 1), point(900, 50), point(500, 50)},
            {segment(0, 0, 200, 100), segment(800, 0, 200, 100), segment(90, 40, 420, 20),
             segment(490, 40, 420, 20)});
    // The free link costs 50 + 0 + 50 = 100, against 900 for walking over the middle point.
    EXPECT_THAT(g.way({50, 50}, {950, 50}),
                IsPath(std::vector<Vec2>{{50, 50}, {100, 50}, {900, 50}, {950, 50}}));
    // The type is changed without linking again, so the search must read it each time. As a door
    // the link costs more than the walk of 900, and the path turns to the middle point.
    g.at(0)->setType(WPTypeDoor);
    EXPECT_THAT(g.way({50, 50}, {950, 50}),
                IsPath(std::vector<Vec2>{{50, 50}, {100, 50}, {500, 50}, {900, 50}, {950, 50}}));
}

TEST(AStarTest, DestinationNearADoorTakesItsKind) {
    // The reach of the door ends somewhere between 59 and 70. In all three cases the destination
    // lies in the same rectangle as the start, so the path has just its two ends.
    const std::pair<float, bool> cases[] = {{50.0f, true}, {59.0f, true}, {70.0f, false}};
    for (auto [distance, door] : cases) {
        SCOPED_TRACE(distance);
        engine::AutoreleasePool pool;
        Graph g({point(100, 50, WPTypeDoor, 1), point(1000, 50, WPTypeDoor, 0)},
                {segment(0, 0, 400, 100), segment(900, 0, 200, 100)});
        // Calls findWay directly, because way() keeps only positions and the type and teleport of
        // the last point are needed here.
        engine::Array* way = g.finder->findWay({20, 50}, {100 + distance, 50});
        ASSERT_EQ(way->count(), 2);
        auto* target = static_cast<WayPoint*>(way->getLastObject());
        EXPECT_EQ(target->getType(), door ? WPTypeDoor : WPTypeNone);
        EXPECT_EQ(target->getTeleport(), door ? 1 : -1);
        EXPECT_EQ(target->getSegs()->count(), 0) << "temporary points keep no segments";
    }
}

TEST(AStarTest, OpenListKeepsAscendingCostOlderFirst) {
    engine::AutoreleasePool pool;
    AStar finder;
    WayPoint* p[5];
    for (auto& q : p)
        q = point(0, 0);
    // Two pairs of equal costs show the tie rule: the order is 3, 3, 4, 5, 5, and within a pair
    // the node added first stays in front.
    const float f[] = {5, 3, 5, 4, 3};
    for (int i = 0; i < 5; ++i)
        finder.addAStarNodeInOpenLish(AStarNode::create(p[i], nullptr, f[i], 0));
    std::vector<WayPoint*> order;
    for (engine::Ref* r : *finder.getOpenList())
        order.push_back(static_cast<AStarNode*>(r)->getWayPoint());
    EXPECT_EQ(order, (std::vector<WayPoint*>{p[1], p[4], p[3], p[0], p[2]}));
    // The lookup goes by way point: a new node with another cost still matches the entry for p[3]
    // at index 2. A point not in the list gives -1.
    EXPECT_EQ(finder.listContainAStarNode(finder.getOpenList(), AStarNode::create(p[3], nullptr, 0, 0)), 2);
    EXPECT_EQ(
        finder.listContainAStarNode(finder.getOpenList(), AStarNode::create(point(0, 0), nullptr, 0, 0)), -1);
}

TEST(AStarTest, PointSharingTwoSegmentsIsANeighbourTwice) {
    engine::AutoreleasePool pool;
    // The first two points lie in both of the first two rectangles. The third point lies only in
    // the last one and so must not appear as a neighbour.
    Graph g({point(10, 10), point(20, 20), point(150, 10)},
            {segment(0, 0, 100, 100), segment(5, 5, 50, 50), segment(100, 0, 100, 100)});
    engine::Array* next = g.finder->adjacentPoint(AStarNode::create(g.at(0), nullptr, 0, 0));
    ASSERT_EQ(next->count(), 2);
    for (engine::Ref* r : *next) {
        auto* n = static_cast<AStarNode*>(r);
        EXPECT_EQ(n->getWayPoint(), g.at(1));
        // The current node has cost 0, so the cost of each neighbour is just the step, the square
        // root of 200, about 14.14.
        EXPECT_FLOAT_EQ(n->getG(), Vec2(10, 10).distance(Vec2(20, 20)));
    }
}

TEST(AStarTest, SegmentRelationsChangeReachability) {
    engine::AutoreleasePool pool;
    Graph g({point(190, 50), point(410, 50)}, {segment(0, 0, 200, 100), segment(400, 0, 200, 100)});
    WaySegment* platform = segment(180, 40, 240, 20); // not in the finder's segment list
    const Vec2 from(50, 50), to(550, 50);
    EXPECT_TRUE(g.way(from, to).empty());
    // The platform covers x from 180 to 420 and so holds both points. Linking it is enough for the
    // search, although it never enters the segment list.
    g.finder->addWaySegRelation(platform);
    EXPECT_EQ(platform->getNodes()->count(), 2);
    EXPECT_THAT(g.way(from, to), IsPath(std::vector<Vec2>{from, {190, 50}, {410, 50}, to}));
    g.finder->removeWaySegRelation(platform);
    EXPECT_EQ(platform->getNodes()->count(), 0);
    // Only the link to the platform is gone; the point keeps the one to its own corridor.
    EXPECT_EQ(g.at(0)->getSegs()->count(), 1);
    EXPECT_TRUE(g.way(from, to).empty());
    g.finder->removeWayPoint(g.at(0));
    // The finder removes the point from the array the graph passed in, so the change shows here.
    EXPECT_EQ(g.points->count(), 1);
}

TEST(AStarTest, DestroyingTheFinderUnlinksTheGraph) {
    WayPoint* kept = nullptr;
    WaySegment* keptSeg = nullptr;
    {
        engine::AutoreleasePool pool;
        Graph g({point(190, 50), point(410, 50), point(100, 50)},
                {segment(0, 0, 200, 100), segment(180, 0, 240, 100)});
        kept = g.at(0);
        keptSeg = static_cast<WaySegment*>(g.segments->getObjectAtIndex(1));
        // Without these references the two objects would go with the pool, and the checks after
        // the block would read freed memory.
        kept->retain();
        keptSeg->retain();
        ASSERT_EQ(kept->getSegs()->count(), 2);
        // A search runs first, so the unlinking is also tested after temporary points have been in
        // the graph.
        ASSERT_FALSE(g.way({50, 50}, {400, 50}).empty());
        // The finder goes while the arrays and the pool still exist, so the empty list below is
        // its own work.
        g.finder.reset();
        EXPECT_EQ(kept->getSegs()->count(), 0);
    }
    // Only the reference taken by the test is left. Points and segments list each other, so a link
    // that remained would show as a higher count.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getSegs()->count(), 0);
    EXPECT_EQ(keptSeg->getReferenceCount(), 1u);
    EXPECT_EQ(keptSeg->getNodes()->count(), 0);
    kept->release();
    keptSeg->release();
}

} // namespace
