// HeroSkillGeometry: the skills' boxes, points and bolt tables.
#include "units/heroes/HeroSkillGeometry.h"

#include <cmath>

namespace {

// Multiplying by this turns degrees into radians; dividing, as headingDegrees() does, turns them
// back.
constexpr float kDegree = 3.14159265358979f / 180.0f;

engine::Vec2 polar(float degrees, float length) {
    return {std::cos(degrees * kDegree) * length, std::sin(degrees * kDegree) * length};
}

// Any value out of range becomes 1 (down) rather than the nearest end, so both -1 and 7 give 1.
// The table lookups below rely on this to stay within their four entries.
int clampDirection(int direction) {
    return direction >= 0 && direction <= 3 ? direction : 1;
}

} // namespace

// The order of the tests settles the shared borders: 45 is caught by the first and gives 0, 135 by
// the second and gives 90. -45 fails all three and gives 270, while -135 gives 180. Angles are
// expected within -180 to 180, as atan2 returns them.
float fixedDegree(float degrees) {
    if (degrees > -45 && degrees <= 45) return 0;
    if (degrees >= 45 && degrees <= 135) return 90;
    if (degrees >= 135 || degrees <= -135) return 180;
    return 270;
}

float HeroSkillGeometry::directionDegrees(int direction) {
    static const float kAngles[4] = {90, -90, 180, 0};
    return kAngles[clampDirection(direction)];
}

engine::Vec2 HeroSkillGeometry::unit(int direction) {
    static const engine::Vec2 kUnits[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    return kUnits[clampDirection(direction)];
}

// A zero vector gives 0, the same as facing right.
float HeroSkillGeometry::headingDegrees(const engine::Vec2& v) {
    return std::atan2(v.y, v.x) / kDegree;
}

// Each box is its lower-left corner, then width and height, so only the corner shows which way it
// reaches. For a hero at (500, 300) facing left, x runs from 270 to 530 and y from 225 to 375.
engine::Rect HeroSkillGeometry::areaStrikeBox(const engine::Vec2& h, int direction) {
    switch (clampDirection(direction)) {
    case 0:
        return {h.x - 75, h.y - 30, 150, 260};
    case 1:
        return {h.x - 75, h.y - 230, 150, 260};
    case 2:
        return {h.x - 230, h.y - 75, 260, 150};
    default:
        return {h.x - 30, h.y - 75, 260, 150};
    }
}

// The length of 280 is the 30 behind plus the 250 ahead, so a change to either must also change
// the corner. A hero at (500, 300) facing right gets x from 470 to 750.
engine::Rect HeroSkillGeometry::boxStrikeBox(const engine::Vec2& h, int direction) {
    switch (clampDirection(direction)) {
    case 0:
        return {h.x - 75, h.y - 30, 150, 280};
    case 1:
        return {h.x - 75, h.y - 250, 150, 280};
    case 2:
        return {h.x - 250, h.y - 75, 280, 150};
    default:
        return {h.x - 30, h.y - 75, 280, 150};
    }
}

HeroSkillGeometry::Placement HeroSkillGeometry::boxStrikeEffect(int direction) {
    static const Placement kPlacements[4] = {
        {{0, 147}, 0}, {{0, -33}, 180}, {{-129, 0}, 270}, {{129, 0}, 90}};
    return kPlacements[clampDirection(direction)];
}

engine::Vec2 HeroSkillGeometry::slamPoint(const engine::Vec2& hero, int direction) {
    static const engine::Vec2 kOffsets[4] = {{0, 50}, {0, -40}, {-50, 10}, {50, 10}};
    return hero + kOffsets[clampDirection(direction)];
}

// The first centre is the facing's offset itself and the others follow it along the unit vector. A
// hero at (0, 0) facing right gets (50, 5), (150, 5) and (250, 5).
std::vector<engine::Vec2> HeroSkillGeometry::blastCentres(const engine::Vec2& hero, int direction) {
    static const engine::Vec2 kOffsets[4] = {{0, 12}, {0, -15}, {-55, 7}, {50, 5}};
    const int d = clampDirection(direction);
    std::vector<engine::Vec2> centres;
    for (int i = 0; i < 3; ++i)
        centres.push_back(hero + kOffsets[d] + unit(d) * (100.0f * static_cast<float>(i)));
    return centres;
}

HeroSkillGeometry::Bolt HeroSkillGeometry::piercingBolt(const engine::Vec2& hero, int direction) {
    static const Bolt kBolts[4] = {
        {{0, 0}, 180, {0, 2000}, true, 90},
        {{0, 0}, 0, {0, -2000}, true, -90},
        {{0, 0}, 90, {-2000, 0}, false, 180},
        {{0, 0}, -90, {2000, 0}, false, 0},
    };
    // Works on a copy, so the shared table keeps its values; the zero start in each row is only
    // filled in here.
    Bolt b = kBolts[clampDirection(direction)];
    b.start = hero;
    return b;
}

std::vector<HeroSkillGeometry::Bolt> HeroSkillGeometry::fanBolts(const engine::Vec2& hero, int direction) {
    static const engine::Vec2 kOffsets[4] = {{-13, 20}, {0, 20}, {-30, 33}, {17, 33}};
    const int d = clampDirection(direction);
    // The fan opens 30 degrees before the facing and closes 30 after it: facing up gives 60, 75,
    // 90, 105 and 120. Facing left it reaches 210, which is harmless to sine and cosine.
    const float base = directionDegrees(d) - 30.0f;
    std::vector<Bolt> bolts;
    for (int i = 0; i < 5; ++i) {
        Bolt b;
        b.angle = base + 15.0f * static_cast<float>(i);
        b.start = hero + kOffsets[d];
        // Sprite rotation runs clockwise and the flight angle counter-clockwise, hence the minus.
        // Rotation 0 belongs to a flight straight down (-90), and a flight to the right gets -90.
        b.rotation = -90.0f - b.angle;
        b.move = polar(b.angle, 300.0f);
        bolts.push_back(b);
    }
    return bolts;
}

HeroSkillGeometry::Bolt HeroSkillGeometry::rangedBolt(const engine::Vec2& hero, int direction) {
    static const Bolt kBolts[4] = {
        {{0, -26}, 0, {0, 600}, false, 90},
        {{0, 14}, 180, {0, -600}, false, -90},
        {{-25, 23}, 270, {-600, 0}, false, 180},
        {{34, 23}, 90, {600, 0}, false, 0},
    };
    Bolt b = kBolts[clampDirection(direction)];
    // Here the table's start is an offset, unlike in piercingBolt(): a hero at (100, 100) facing
    // right fires from (134, 123).
    b.start = hero + b.start;
    return b;
}

std::vector<HeroSkillGeometry::Bolt> HeroSkillGeometry::burstBolts(const engine::Vec2& hero) {
    std::vector<Bolt> bolts;
    for (int i = 0; i < 12; ++i) {
        Bolt b;
        b.angle = 30.0f * static_cast<float>(i);
        b.start = hero;
        // In this case rotation 0 belongs to a flight straight up, so the constant differs from
        // the one in fanBolts(): angle 90 gives 0 and angle 0 gives 90.
        b.rotation = 90.0f - b.angle;
        b.move = polar(b.angle, 2000.0f);
        bolts.push_back(b);
    }
    return bolts;
}

engine::Vec2 HeroSkillGeometry::beamEnd(const engine::Vec2& light, float angle, float length) {
    // The beam's angle grows clockwise while polar() counts the other way, so the sign is turned:
    // -90 becomes 90 and the end lies straight above the light.
    return light + polar(-angle, length);
}

float HeroSkillGeometry::turretHeading(const engine::Vec2& turret, const engine::Vec2& aim, uint32_t draw) {
    // The remainders 0 to 4 turn the shot by -2 degrees and 5 to 9 by +2, so a draw of 13 gives -2
    // and 17 gives +2.
    return headingDegrees(aim - turret) + (draw % 10 > 4 ? 2.0f : -2.0f);
}

// The flight is 1200 points long however near the aim is. To match a heading taken from
// turretHeading(), pass the same draw to both.
HeroSkillGeometry::Bolt HeroSkillGeometry::turretBolt(const engine::Vec2& turret, const engine::Vec2& aim,
                                                      uint32_t draw) {
    Bolt b;
    b.angle = turretHeading(turret, aim, draw);
    b.start = turret;
    b.rotation = -b.angle - 90.0f;
    b.move = polar(b.angle, 1200.0f);
    return b;
}

// Both control points lie as far from the hero as the target does, 30 degrees to either side of
// the line, so the way out and the way back bow apart. From (0, 0) to (500, 0) they are about
// (433, -250) and (433, 250), with 0.5 s a leg. The time comes from the straight distance, and a
// target on the hero gives a leg time of 0.
HeroSkillGeometry::Boomerang HeroSkillGeometry::boomerang(const engine::Vec2& hero,
                                                          const engine::Vec2& target) {
    const float d = hero.distance(target);
    const float heading = headingDegrees(target - hero);
    Boomerang b;
    b.outControl = hero + polar(heading - 30.0f, d);
    b.backControl = hero + polar(heading + 30.0f, d);
    b.legTime = d / 1000.0f;
    return b;
}
