// MovePlace: a platform that travels back and forth along a list of stops, waits at each end
// (5 s), tells its handler when it sets off and when it arrives, keeps a path area (a
// WaySegment) on itself so heroes can stand on it, and carries the battle's current hero along
// while the hero stands on it (unless its kind is 1). States: 0 waiting at the first stop, 1
// moving forward, 2 waiting at the last stop, 3 moving back. A platform without stops stays.
// No battle creates one (GameLayer::initMovePlace makes none): a battle that wants platforms
// gives them their stops and handler before they enter the scene.
#pragma once

#include "battle/MovePlaceType.h"
#include "render/Sprite.h"

namespace engine {
class Array;
}

class BattleContext;
class MovePlaceHandle;
class WaySegment;

class MovePlace : public engine::Sprite {
  public:
    enum State { kWaitFirst = 0, kForward = 1, kWaitLast = 2, kBack = 3 };
    static constexpr int kMoveTag = 0;

    // A platform for the battle, retained by the caller (not autoreleased); null on failure.
    static MovePlace* create(BattleContext* battle);
    ~MovePlace() override;
    bool init() override;
    void onEnter() override;
    // Carries the current hero by the same offset while it stands on the path area.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    void update(float dt) override { (void)dt; }

    virtual float getMoveSpeed() const { return _moveSpeed; }
    virtual void setMoveSpeed(float speed) { _moveSpeed = speed; }
    virtual float getMoveDelay() const { return _moveDelay; }
    virtual void setMoveDelay(float seconds) { _moveDelay = seconds; }
    virtual MovePlaceType getPlaceType() const { return _placeType; }
    virtual void setPlaceType(MovePlaceType type) { _placeType = type; }
    virtual BattleContext* getGameLayer() const { return _battle; }
    virtual void setGameLayer(BattleContext* battle) { _battle = battle; }

    // The stops (nodes whose positions count), retained.
    void setPoints(engine::Array* points);
    engine::Array* getPoints() const { return _points; }
    void setHandler(MovePlaceHandle* handler) { _handler = handler; }

    void beginMove();
    void move();
    void stopMove();
    void gamePaused() { stopMove(); }
    void gameResume() { beginMove(); }
    // The path area, made on first use.
    WaySegment* getSegment();
    void syncSegment() {}

    int getState() const { return _state; }
    int getIndex() const { return _index; }

  protected:
    MovePlace() = default;
    // Moves to the stop at the current index at the move speed, then `then`.
    void legTo(void (MovePlace::*then)());
    engine::Vec2 segmentOrigin(const engine::Vec2& position);

    engine::Array* _points = nullptr; // retained
    int _index = 0;
    float _moveSpeed = 200.0f;
    float _moveDelay = 5.0f;
    MovePlaceType _placeType = kMovePlaceCarrier;
    MovePlaceHandle* _handler = nullptr;
    int _state = kWaitFirst;
    WaySegment* _segment = nullptr; // retained
    BattleContext* _battle = nullptr;
};
