// HeroSkillGeometry: where the hero skills strike, as pure functions of the hero's position and
// direction (0 up, 1 down, 2 left, 3 right; positions in the tiled map's space, y up, angles
// in degrees counter-clockwise unless said): the strike boxes of types 8 and 20, the slam point
// of type 1, the blast centres of type 11, the bolts of types 0, 12, 16 and 25, the beam of
// type 6, the turret aim of type 13, the boomerang curve of type 19, and fixedDegree.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Geometry.h"

// An angle in degrees snapped to 0, 90, 180 or 270 (-45 excluded and 45 included give 0).
float fixedDegree(float degrees);

class HeroSkillGeometry {
  public:
    // A projectile's start, its sprite's rotation (clockwise degrees), the move it makes and
    // whether its sprite is mirrored.
    struct Bolt {
        engine::Vec2 start;
        float rotation = 0.0f;
        engine::Vec2 move;
        bool flipped = false;
        // The flight's direction in degrees.
        float angle = 0.0f;
    };
    // An effect sprite's offset from the hero and its rotation.
    struct Placement {
        engine::Vec2 offset;
        float rotation = 0.0f;
    };
    // The two Bezier moves of a boomerang: out to the target and back to the hero.
    struct Boomerang {
        engine::Vec2 outControl;
        engine::Vec2 backControl;
        float legTime = 0.0f;
    };

    // The facing's angle: up 90, down -90, left 180, right 0.
    static float directionDegrees(int direction);
    static engine::Vec2 unit(int direction);
    // The heading of a vector in degrees (atan2).
    static float headingDegrees(const engine::Vec2& v);

    // Type 8: 30 behind to 230 ahead, 75 to each side.
    static engine::Rect areaStrikeBox(const engine::Vec2& hero, int direction);
    // Type 20: 30 behind to 250 ahead, 75 to each side, and its strike sprite.
    static engine::Rect boxStrikeBox(const engine::Vec2& hero, int direction);
    static Placement boxStrikeEffect(int direction);
    // Type 1: where the slam lands.
    static engine::Vec2 slamPoint(const engine::Vec2& hero, int direction);
    // Type 11: the three blast centres, 100 apart along the facing.
    static std::vector<engine::Vec2> blastCentres(const engine::Vec2& hero, int direction);
    // Type 0: the bolt along the facing (2000 points).
    static Bolt piercingBolt(const engine::Vec2& hero, int direction);
    // Type 12: five bolts over a 60-degree fan centred on the facing, 300 points each.
    static std::vector<Bolt> fanBolts(const engine::Vec2& hero, int direction);
    // Type 16: the ranged bolt along the facing (600 points).
    static Bolt rangedBolt(const engine::Vec2& hero, int direction);
    // Type 25: twelve bolts 30 degrees apart, 2000 points each.
    static std::vector<Bolt> burstBolts(const engine::Vec2& hero);
    // Type 6: the beam's far end; the angle starts at -90 (straight up) and grows clockwise.
    static engine::Vec2 beamEnd(const engine::Vec2& light, float angle, float length = 200.0f);
    // Type 13: a turret's shot heading toward the aim, 2 degrees off to one side by the draw
    // (plus when draw % 10 > 4).
    static float turretHeading(const engine::Vec2& turret, const engine::Vec2& aim, uint32_t draw);
    static Bolt turretBolt(const engine::Vec2& turret, const engine::Vec2& aim, uint32_t draw);
    // Type 19: the curve out to the target and back, each leg at 1000 points per second.
    static Boomerang boomerang(const engine::Vec2& hero, const engine::Vec2& target);
};
