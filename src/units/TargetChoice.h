// TargetChoice: the choice rules of targets and facings, apart from any node.
// - Nearest: candidates are offered in list order; the one strictly nearer than the best so far
//   (which starts at the range) wins, and at an equal distance only when nothing was chosen yet,
//   so the earlier entry keeps a tie and an enemy exactly at the range is still taken.
// - Facing: a heading in radians falls into one of four 90-degree sectors.
// - Crossbow aim: a shot's angle falls into one of nine 45-degree sectors, each a picture, a
//   flip and a rotation.
#pragma once

#include <string>

#include "base/Geometry.h"

class TargetChoice {
  public:
    explicit TargetChoice(float range) : _best(range) {}

    // Offers candidate `index` at straight distance `distance`; true when it is taken.
    bool offer(int index, float distance) {
        if (distance < _best || (distance == _best && _chosen < 0)) {
            _chosen = index;
            _best = distance;
            return true;
        }
        return false;
    }
    // The chosen index, -1 for none.
    int chosen() const { return _chosen; }

    // Squared distance at most the squared range (the attack-range test).
    static bool inRange(const engine::Vec2& from, const engine::Vec2& to, float range) {
        return from.distanceSquared(to) <= range * range;
    }
    // Squared distance strictly below the squared range (the fire ring's test).
    static bool inside(const engine::Vec2& from, const engine::Vec2& to, float range) {
        return from.distanceSquared(to) < range * range;
    }

    // Direction 0 up, 1 down, 2 left, 3 right of a heading (radians, y up), by its degrees
    // (radians x 57.29578): [-45, 45) right, [45, 135) up, [-135, -45) down, the rest left.
    static int facing(float radians) { return facingOfDegrees(radians * 57.29578f); }
    static int facingOfDegrees(float degrees);

    struct CrossbowAim {
        // "u", "lu" or "ld".
        std::string direction;
        bool flipX = false;
        float rotation = 0.0f;
    };
    static CrossbowAim crossbowAim(float radians) { return crossbowAimOfDegrees(radians * 57.29578f); }
    static CrossbowAim crossbowAimOfDegrees(float degrees);

  private:
    float _best;
    int _chosen = -1;
};
