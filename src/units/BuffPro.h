// BuffPro: a pickup a dying enemy may drop. It waits on the ground (30 s, then blinks for half a
// second and goes), and when the battle's controlled hero comes within 50 points of it the hero
// takes it: a move-speed or attack-speed buff of 0.3 for 40 s, or honour for the player (the
// HUD then takes the pickup over for its flight to the counter). Gold and blessing-stone
// pickups have pictures but give nothing. Its frames come from "image/pickup_pro.plist",
// which every battle loads.
#pragma once

#include "base/Geometry.h"
#include "scene/Node.h"
#include "units/BuffType.h"

namespace engine {
class Animation;
} // namespace engine

class Hero;

class BuffPro : public engine::Node {
  public:
    static constexpr float kShowTime = 30.0f;
    static constexpr float kTakeDistance = 50.0f;
    static constexpr float kBuffValue = 0.3f;
    static constexpr float kBuffTime = 40.0f;

    // A pickup of the kind (autoreleased); null for a kind without a picture.
    static BuffPro* create(BuffType type);
    // The battle's pickup dropper: a pickup of the kind added to `parent` at `z`, at `position`,
    // playing its drop.
    static void drop(int kind, engine::Node* parent, const engine::Vec2& position, int z);
    // Registers drop as the battle's pickup dropper.
    static void install();

    bool initWithType(BuffType type);
    // The picture, centred in the pickup, which takes its size.
    bool initShows(BuffType type);
    // The picture of a kind (null for another value); speed icons bob on their backgrounds.
    static engine::Node* getSpriteWithType(BuffType type);
    void setShowTime(float seconds) { showTime = seconds; }
    float getShowTime() const { return showTime; }
    // Jumps 20 points up and back in 0.2 s.
    void showDropAnimation();
    // The pickup burst at the pickup's place on its parent.
    void showGetEffect();
    // The hero takes the pickup.
    void beGetted(Hero* hero);
    // Ages the pickup; the hero near enough takes it.
    void logic(float dt);
    // The six "gift" frames at 0.12 s restoring the first; no pickup plays them.
    static engine::Animation* getAnimation(BuffType type);
    static engine::Animation* getDisappearAnimation(BuffType) { return nullptr; }

    BuffType getType() const { return type; }
    float getAge() const { return age; }
    bool isExpired() const { return expired; }
    engine::Node* getPicture() const { return picture; }

  protected:
    BuffPro() = default;

    engine::Node* picture = nullptr; // a child
    BuffType type = kBuffTypeMoveSpeed;
    float age = 0.0f;
    float showTime = kShowTime;
    bool expired = false;
};
