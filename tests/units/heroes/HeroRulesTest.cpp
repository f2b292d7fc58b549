// Hero rules without nodes: the choice of target, the skill numbers by type and level, and the
// skill geometry (boxes, blast centres, fans, bolt tables, beams, curves, snapped angles).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"
#include "units/heroes/HeroTargeting.h"

namespace {

// Targets are told apart by the address of these constants, and the numbers themselves are not
// read. Each role needs its own object: kKept has one apart from kA to kC, so a result shows
// whether the kept target or a rival won.
const int kA = 1, kB = 2, kC = 3, kKept = 9;
// The parameter has to stay a reference. Taken by value, the address would be that of a local copy
// that is gone on return, and two calls for the same constant could not be relied on to match.
const void* id(const int& k) {
    return &k;
}

// Passes `who` on by reference so that the id is the address of the caller's constant. The three
// flags default to an ordinary target, so a case spells out just the one it turns off; canAttack
// and canBeFind are separate because a kept target is held by the second even when the first is
// false.
HeroTargeting::Enemy enemy(const int& who, float x, float y, bool canAttack = true, bool onField = true,
                           bool canBeFind = true) {
    HeroTargeting::Enemy e;
    e.id = id(who);
    e.position = {x, y};
    e.canAttack = canAttack;
    e.onField = onField;
    e.canBeFind = canBeFind;
    return e;
}

// (x, y) is where the hero is and (sx, sy) its stand point. They are separate because the find
// range is measured from the stand point, while nearness and a defence hero's attack range are
// measured from the hero.
HeroTargeting::Seeker seeker(float x, float y, float sx, float sy, float findRange = 200,
                             bool defence = false, float attackRange = 100) {
    HeroTargeting::Seeker s;
    s.position = {x, y};
    s.standPoint = {sx, sy};
    s.findRange = findRange;
    s.defence = defence;
    s.attackRange = attackRange;
    return s;
}

// One call of closest and its answer. `kept` is handed over only when withKept is set; otherwise
// the call gets a null pointer and the field is filler.
struct TargetCase {
    const char* name;
    HeroTargeting::Seeker seeker;
    bool withKept;
    HeroTargeting::Enemy kept;
    std::vector<HeroTargeting::Enemy> enemies;
    // Null means that no target is chosen.
    const void* expected;
};

// Expects two tests in turn: an enemy must lie strictly inside the find range of the stand point,
// and among those the nearest to the hero wins. With the stand point at (0, 0) and the hero at
// (100, 0), enemies at -50 and 150 both pass the first test; they are 150 and 50 from the hero, so
// the second is chosen.
TEST(HeroTargetingTest, ClosestEligibleEnemy) {
    const HeroTargeting::Enemy noKept{};
    // The cases at a distance of exactly 200 from the hero differ by the kept target alone. Hero
    // at (10, 0), enemy at (-190, 0): it is 190 from the stand point, so eligible, and 200 from
    // the hero. With a kept target it must be strictly nearer than the range to take over, so it
    // loses; with none it is taken.
    const TargetCase cases[] = {
        {"stand point 250 away, range 200: none, though the hero stands beside it",
         seeker(245, 0, 0, 0),
         false,
         noKept,
         {enemy(kA, 250, 0)},
         nullptr},
        {"exactly at the find range of the stand point: outside",
         seeker(0, 0, 0, 0),
         false,
         noKept,
         {enemy(kA, 200, 0)},
         nullptr},
        {"ties go to the earlier entry",
         seeker(0, 0, 0, 0),
         false,
         noKept,
         {enemy(kA, 0, 100), enemy(kB, 100, 0), enemy(kC, -100, 0)},
         id(kA)},
        {"nearest to the hero, not to the stand point",
         seeker(100, 0, 0, 0),
         false,
         noKept,
         {enemy(kA, -50, 0), enemy(kB, 150, 0)},
         id(kB)},
        {"not attackable, off the field: skipped",
         seeker(0, 0, 0, 0),
         false,
         noKept,
         {enemy(kA, 10, 0, false), enemy(kB, 20, 0, true, false), enemy(kC, 150, 0)},
         id(kC)},
        {"an empty entry ends the list",
         seeker(0, 0, 0, 0),
         false,
         noKept,
         {enemy(kA, 150, 0), HeroTargeting::Enemy{}, enemy(kB, 10, 0)},
         id(kA)},
        {"defence hero: only within its attack range",
         seeker(0, 0, 0, 0, 200, true, 100),
         false,
         noKept,
         {enemy(kA, 150, 0), enemy(kB, 0, 120), enemy(kC, 0, -90)},
         id(kC)},
        {"defence hero: nothing in attack range, nothing chosen",
         seeker(0, 0, 0, 0, 200, true, 100),
         false,
         noKept,
         {enemy(kA, 150, 0)},
         nullptr},
        {"defence hero keeping (0, 0) as stand point",
         seeker(1000, 500, 0, 0, 200, true, 100),
         false,
         noKept,
         {enemy(kA, 1050, 500), enemy(kB, 100, 100)},
         nullptr},
        {"the kept target stays without rivals",
         seeker(0, 0, 0, 0),
         true,
         enemy(kKept, 190, 0),
         {},
         id(kKept)},
        {"the kept target is never measured: a rival inside the range replaces it",
         seeker(0, 0, 0, 0),
         true,
         enemy(kKept, 10, 0),
         {enemy(kA, 190, 0)},
         id(kA)},
        {"a rival exactly at the range from the hero does not replace it",
         seeker(10, 0, 0, 0),
         true,
         enemy(kKept, 20, 0),
         {enemy(kA, -190, 0)},
         id(kKept)},
        {"exactly at the range from the hero and nothing chosen: taken",
         seeker(10, 0, 0, 0),
         false,
         noKept,
         {enemy(kA, -190, 0)},
         id(kA)},
        {"found again later in the list and nearer, the kept target wins back",
         seeker(0, 0, 0, 0),
         true,
         enemy(kKept, 50, 0),
         {enemy(kA, 150, 0), enemy(kKept, 50, 0)},
         id(kKept)},
        {"a hidden kept target is dropped",
         seeker(0, 0, 0, 0),
         true,
         enemy(kKept, 50, 0, true, true, false),
         {},
         nullptr},
        {"a kept target outside the stand range is dropped",
         seeker(0, 0, 0, 0),
         true,
         enemy(kKept, 250, 0),
         {},
         nullptr},
        {"a flying kept target stays (it is kept when it can be found)",
         seeker(0, 0, 0, 0),
         true,
         enemy(kKept, 50, 0, false),
         {},
         id(kKept)},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares addresses, so an equal number in another constant would not pass. The kept
        // entry is passed by pointer into the case, which outlives the call.
        EXPECT_EQ(HeroTargeting::closest(c.seeker, c.withKept ? &c.kept : nullptr, c.enemies), c.expected);
    }
}

// The range has a floor of 200, raised to 300 while fighting, and is not a sum: 150 becomes 200 or
// 300, while 320 is above both floors and comes back unchanged.
TEST(HeroTargetingTest, FindRangeFloorDependsOnFighting) {
    EXPECT_FLOAT_EQ(HeroTargeting::findRange(150, false), 200);
    EXPECT_FLOAT_EQ(HeroTargeting::findRange(150, true), 300);
    EXPECT_FLOAT_EQ(HeroTargeting::findRange(320, false), 320);
    EXPECT_FLOAT_EQ(HeroTargeting::findRange(320, true), 320);
}

// Expected numbers for one type at one level. damageOf100 and cdOf200 are results for an input of
// 100 and 200, so 150 means half as much again and 200 means an unchanged cooldown.
struct SkillNumbers {
    int type;
    int level;
    HeroSkillTable::Kind kind;
    HeroSkillTable::Base base;
    float damageOf100;
    float time;
    float value;
    float cdOf200;
};

TEST(HeroSkillTableTest, NumbersAtLevelsZeroAndTen) {
    using T = HeroSkillTable;
    // Columns follow SkillNumbers. Types listed at two levels pin the growth as well as the end
    // value: type 0 goes from 150 to 250 over ten levels, 10 a level, and type 4 goes from 42 to
    // 60 between levels 4 and 10, 3 a level. A change to a type's base or growth has to be carried
    // into its rows here.
    const SkillNumbers cases[] = {
        {0, 0, T::kCast, T::kDamage, 150, 2.5f, 0, 200},
        {0, 10, T::kCast, T::kDamage, 250, 2.5f, 0, 200},
        {1, 10, T::kCast, T::kDamage, 300, 0, 0.7f, 200},
        {2, 10, T::kTimed, T::kDamage, 0, 25, 1.0f, 200},
        {3, 0, T::kTimed, T::kDamage, 0, 15, 1.5f, 200},
        {4, 4, T::kCast, T::kDamage, 0, 42, 0.7f, 200},
        {4, 10, T::kCast, T::kDamage, 0, 60, 1.0f, 200},
        {5, 10, T::kCast, T::kDamage, 0, 10, 0.5f, 200},
        {6, 10, T::kTouch, T::kDamage, 20, 1.3f, 0, 200},
        {7, 10, T::kTimed, T::kDamage, 0, 25, 1.5f, 200},
        {8, 0, T::kTimed, T::kDamage, 100, 15, 0, 200},
        {9, 10, T::kTimed, T::kDamage, 100, 30, 0, 200},
        {10, 10, T::kTouch, T::kDamage, 40, 30, 0.8f, 200},
        {11, 10, T::kCast, T::kDamage, 100, 0, 1.0f, 190},
        {12, 10, T::kTimed, T::kDamage, 100, 25, 0, 200},
        {13, 10, T::kTouch, T::kAttack, 5, 25, 0, 200},
        {14, 10, T::kTimed, T::kDamage, 100, 20, 1.2f, 200},
        {15, 10, T::kTimed, T::kDamage, 0, 25, 1.0f, 200},
        {16, 10, T::kTimed, T::kDamage, 100, 25, 0, 200},
        {17, 10, T::kTouch, T::kDamage, 0, 10, 0, 200},
        {18, 10, T::kTouch, T::kDamage, 300, 0, 0, 170},
        {19, 0, T::kTouch, T::kDamage, 125, 5, 0, 200},
        {19, 10, T::kTouch, T::kDamage, 175, 5, 0, 200},
        {20, 10, T::kTimed, T::kDamage, 100, 25, 2.0f, 200},
        {21, 10, T::kCast, T::kDamage, 200, 0, 0.5f, 110},
        {22, 2, T::kTimed, T::kAttack, 20, 15, 1.5f, 200},
        {22, 10, T::kTimed, T::kAttack, 60, 15, 1.5f, 200},
        {23, 10, T::kTouch, T::kAttack, 130, 10, 0, 200},
        {24, 5, T::kTouch, T::kAttack, 800, 0, 0, 200},
        {24, 10, T::kTouch, T::kAttack, 900, 0, 0, 200},
        {25, 0, T::kCast, T::kAttack, 100, 2, 0, 200},
        {25, 10, T::kCast, T::kAttack, 150, 2, 0, 200},
    };
    for (const SkillNumbers& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        // The row is looked up by type alone, so kind and base must be the same at every level;
        // the level enters through the four functions below.
        const HeroSkillTable::Row& row = HeroSkillTable::row(c.type);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_EQ(row.base, c.base);
        EXPECT_NEAR(HeroSkillTable::skillDamage(c.type, 100, c.level), c.damageOf100, 1e-3);
        EXPECT_NEAR(HeroSkillTable::skillTime(c.type, c.level), c.time, 1e-4);
        EXPECT_NEAR(HeroSkillTable::skillValue(c.type, c.level), c.value, 1e-4);
        // At level 10 the cooldown is expected to shrink for types 11, 18 and 21, to 190, 170 and
        // 110; the other rows expect the 200 passed in to come back.
        EXPECT_FLOAT_EQ(HeroSkillTable::skillCD(c.type, 200, c.level), c.cdOf200);
    }
    // Touch-placed skills wait 10 s for their taps; the others do not wait.
    for (int type = 0; type < HeroSkillTable::kTypes; ++type) {
        // Written out by type because the kind does not decide it: type 13 is kTouch in the table
        // above, yet its window is expected to be 0.
        const bool waits = type == 6 || type == 10 || (type >= 17 && type <= 19) || type == 23 || type == 24;
        EXPECT_FLOAT_EQ(HeroSkillTable::row(type).window, waits ? 10.0f : 0.0f) << type;
    }
    // Types outside 0-25 have no skill.
    EXPECT_FLOAT_EQ(HeroSkillTable::skillDamage(26, 100, 3), 0);
    // The cooldown falls back to the value passed in, here 50, where damage falls back to 0.
    EXPECT_FLOAT_EQ(HeroSkillTable::skillCD(-1, 50, 3), 50);
}

// Allows a small error because many of the points come from sines and cosines. Both checks are
// non-fatal, so a wrong point reports both coordinates.
void expectPoint(const engine::Vec2& got, float x, float y) {
    EXPECT_NEAR(got.x, x, 1e-3);
    EXPECT_NEAR(got.y, y, 1e-3);
}

// Directions are 0 up, 1 down, 2 left and 3 right, here and in the tests below. A box is given by
// its lower left corner and its size, so facing down or left moves the corner by the full reach:
// type 8 facing down starts at y 300 - 230 = 70, facing up at 300 - 30 = 270.
TEST(HeroSkillGeometryTest, StrikeBoxes) {
    const engine::Vec2 h(500, 300);
    struct BoxCase {
        int type, direction;
        engine::Rect box;
    };
    // Type 20 differs from type 8 in reach alone, 250 ahead instead of 230. Both begin 30 behind
    // the hero, giving lengths of 280 and 260, and both are 150 wide.
    const BoxCase cases[] = {
        {8, 3, {470, 225, 260, 150}},  {8, 0, {425, 270, 150, 260}},  {8, 1, {425, 70, 150, 260}},
        {8, 2, {270, 225, 260, 150}},  {20, 1, {425, 50, 150, 280}},  {20, 0, {425, 270, 150, 280}},
        {20, 2, {250, 225, 280, 150}}, {20, 3, {470, 225, 280, 150}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " direction " << c.direction);
        const engine::Rect got = c.type == 8 ? HeroSkillGeometry::areaStrikeBox(h, c.direction)
                                             : HeroSkillGeometry::boxStrikeBox(h, c.direction);
        EXPECT_EQ(got, c.box);
    }
    // Facing right, type 8 reaches from 30 behind to 230 ahead and 75 up and down, edges included.
    const engine::Rect right = HeroSkillGeometry::areaStrikeBox(h, 3);
    // The first two points are opposite corners of the box, (500 - 30, 300 + 75) and (500 + 230,
    // 300 - 75); the three that must fail are each one unit past an edge.
    EXPECT_TRUE(right.containsPoint({470, 375}));
    EXPECT_TRUE(right.containsPoint({730, 225}));
    EXPECT_FALSE(right.containsPoint({469, 300}));
    EXPECT_FALSE(right.containsPoint({731, 300}));
    EXPECT_FALSE(right.containsPoint({600, 376}));
    // Takes no hero position, so the offset is relative: facing down, the effect sits 33 below and
    // is turned half round.
    const HeroSkillGeometry::Placement down = HeroSkillGeometry::boxStrikeEffect(1);
    expectPoint(down.offset, 0, -33);
    EXPECT_FLOAT_EQ(down.rotation, 180);
}

// The offsets are not symmetric: 50 above when facing up, 40 below when facing down, and 50 out
// but also 10 up when facing sideways.
TEST(HeroSkillGeometryTest, SlamAndBlastPoints) {
    const engine::Vec2 h(100, 100);
    expectPoint(HeroSkillGeometry::slamPoint(h, 0), 100, 150);
    expectPoint(HeroSkillGeometry::slamPoint(h, 1), 100, 60);
    expectPoint(HeroSkillGeometry::slamPoint(h, 2), 50, 110);
    expectPoint(HeroSkillGeometry::slamPoint(h, 3), 150, 110);
    // Facing left: 55, 155 and 255 to the left, 7 above.
    const std::vector<engine::Vec2> left = HeroSkillGeometry::blastCentres(h, 2);
    // Fatal, since the lines below index into the list.
    ASSERT_EQ(left.size(), 3u);
    expectPoint(left[0], 45, 107);
    expectPoint(left[1], -55, 107);
    expectPoint(left[2], -155, 107);
    const std::vector<engine::Vec2> up = HeroSkillGeometry::blastCentres(h, 0);
    // Up and down have distances of their own: the third centre is 212 above the hero, not 255 as
    // to the left, and the second one facing down is 115 below, not 155.
    expectPoint(up[2], 100, 312);
    const std::vector<engine::Vec2> down = HeroSkillGeometry::blastCentres(h, 1);
    expectPoint(down[1], 100, -15);
}

TEST(HeroSkillGeometryTest, BoltTables) {
    const engine::Vec2 h(0, 0);
    // Type 12 facing up: bolts at 60 ... 120 degrees, 300 long, from (-13, 20).
    const std::vector<HeroSkillGeometry::Bolt> fan = HeroSkillGeometry::fanBolts(h, 0);
    // Stops the test before the loop reads five entries.
    ASSERT_EQ(fan.size(), 5u);
    const float upAngles[5] = {60, 75, 90, 105, 120};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(fan[i].angle, upAngles[i], 1e-4);
        // Rotation falls as the angle rises: the bolt at 60 degrees is rotated -150, the one at
        // 120 is rotated -210. Neither is wrapped into a 0 to 360 range, so an equal heading a
        // full turn away would fail.
        EXPECT_NEAR(fan[i].rotation, -90 - upAngles[i], 1e-4);
        EXPECT_NEAR(fan[i].move.length(), 300, 1e-2);
        expectPoint(fan[i].start, -13, 20);
    }
    expectPoint(fan[2].move, 0, 300);
    // The fan keeps its spread of 30 degrees to each side: facing down it starts at -90 - 30, and
    // facing left it ends at 180 + 30, left as 210 and not turned into -150.
    EXPECT_NEAR(HeroSkillGeometry::fanBolts(h, 1)[0].angle, -120, 1e-4);
    EXPECT_NEAR(HeroSkillGeometry::fanBolts(h, 2)[4].angle, 210, 1e-4);

    // Type 0 facing left: 2000 to the left, rotated 90; up and down mirrored.
    const HeroSkillGeometry::Bolt left = HeroSkillGeometry::piercingBolt({10, 20}, 2);
    // Unlike the fan, this bolt starts at the hero's own position, without an offset.
    expectPoint(left.start, 10, 20);
    expectPoint(left.move, -2000, 0);
    EXPECT_FLOAT_EQ(left.rotation, 90);
    EXPECT_FALSE(left.flipped);
    EXPECT_TRUE(HeroSkillGeometry::piercingBolt(h, 0).flipped);
    EXPECT_FLOAT_EQ(HeroSkillGeometry::piercingBolt(h, 0).rotation, 180);

    // Type 16: start offsets, rotations and moves by direction.
    struct RangedCase {
        int direction;
        float sx, sy, rotation, mx, my;
    };
    // Left and right are not mirror images: the start is 25 to the left but 34 to the right.
    // Facing up, the bolt starts 26 below the hero, at (100, 74), and flies 600 up from there.
    const RangedCase ranged[] = {{0, 0, -26, 0, 0, 600},
                                 {1, 0, 14, 180, 0, -600},
                                 {2, -25, 23, 270, -600, 0},
                                 {3, 34, 23, 90, 600, 0}};
    for (const RangedCase& c : ranged) {
        SCOPED_TRACE(c.direction);
        // The hero stands away from the origin so that the two kinds of value show apart: the
        // start is a map point that includes the hero's position, while the move is relative and
        // must not.
        const HeroSkillGeometry::Bolt b = HeroSkillGeometry::rangedBolt({100, 100}, c.direction);
        expectPoint(b.start, 100 + c.sx, 100 + c.sy);
        EXPECT_FLOAT_EQ(b.rotation, c.rotation);
        expectPoint(b.move, c.mx, c.my);
    }

    // Type 25: twelve bolts 30 degrees apart, rotation 90 - a, 2000 long.
    const std::vector<HeroSkillGeometry::Bolt> burst = HeroSkillGeometry::burstBolts(h);
    // Bolt i flies at 30 * i degrees, so indexes 0, 3 and 6 are right, up and left. The last one
    // is at 330 and its rotation stays at -240.
    ASSERT_EQ(burst.size(), 12u);
    expectPoint(burst[0].move, 2000, 0);
    expectPoint(burst[3].move, 0, 2000);
    expectPoint(burst[6].move, -2000, 0);
    EXPECT_FLOAT_EQ(burst[11].rotation, 90 - 330);
}

TEST(HeroSkillGeometryTest, BeamTurretAndBoomerang) {
    // Type 6: the first step points straight up, the next ones turn clockwise.
    expectPoint(HeroSkillGeometry::beamEnd({0, 0}, -90), 0, 200);
    // The angle counts clockwise from the right, which is why -90 gives a point straight up: the
    // end is 200 * (cos a, -sin a) from the start.
    expectPoint(HeroSkillGeometry::beamEnd({0, 0}, 0), 200, 0);
    // -54 is 36 degrees clockwise of the first step and ends near (118, 162), so both coordinates
    // must be positive. With the sign of y reversed the beam would point down and fail here.
    const engine::Vec2 second = HeroSkillGeometry::beamEnd({0, 0}, -54);
    EXPECT_GT(second.x, 0);
    EXPECT_GT(second.y, 0);

    // Type 13: the draw decides the side of the 2-degree spread.
    EXPECT_NEAR(HeroSkillGeometry::turretHeading({0, 0}, {0, 100}, 5), 92, 1e-4);
    // The target is straight above, at 90 degrees; a draw of 5 adds 2 and a draw of 4 takes 2
    // away.
    EXPECT_NEAR(HeroSkillGeometry::turretHeading({0, 0}, {0, 100}, 4), 88, 1e-4);
    // The target is to the right, heading 0, and a draw of 19 adds 2. Rotation is -90 minus the
    // heading, as for the fan, so -92. The flight is 1200 long although the target is 100 away.
    const HeroSkillGeometry::Bolt shot = HeroSkillGeometry::turretBolt({0, 0}, {100, 0}, 19);
    EXPECT_NEAR(shot.rotation, -92, 1e-4);
    EXPECT_NEAR(shot.move.length(), 1200, 1e-2);

    // Type 19: both legs at 1000 points per second, control points 30 degrees to each side.
    const HeroSkillGeometry::Boomerang b = HeroSkillGeometry::boomerang({0, 0}, {500, 0});
    // 500 points at 1000 a second take half a second for one leg, not for the round trip.
    EXPECT_FLOAT_EQ(b.legTime, 0.5f);
    // Each control point is as far from the start as the target is, turned to one side: about
    // (433, -250) on the way out and (433, 250) on the way back, so the two legs bow apart instead
    // of sharing a path.
    expectPoint(b.outControl, 500 * std::cos(-30 * 3.14159265f / 180),
                500 * std::sin(-30 * 3.14159265f / 180));
    expectPoint(b.backControl, 500 * std::cos(30 * 3.14159265f / 180),
                500 * std::sin(30 * 3.14159265f / 180));
}

// Snaps to the nearest quarter turn and returns 0, 90, 180 or 270, so -90 comes back as 270. A tie
// goes to the lower angle: 45 gives 0, 135 gives 90, -45 gives 270 and -135 gives 180. Changing a
// comparison between strict and inclusive moves these edges.
TEST(HeroSkillGeometryTest, FixedDegree) {
    const struct {
        float in, out;
    } cases[] = {{0, 0},     {45, 0},     {-44.9f, 0}, {-45, 270}, {46, 90},    {135, 90},
                 {136, 180}, {-135, 180}, {-170, 180}, {-90, 270}, {-134, 270}, {179, 180}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(fixedDegree(c.in), c.out) << c.in;
}

} // namespace
