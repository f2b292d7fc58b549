// HeroHouse: a building on a tower place that hosts one of the lined-up defence heroes. Tapping
// it opens its picker (HeroHouseLayer). The chosen hero starts at the house, walks to a rally
// point on the nearest path within 350 px and wanders around that point while idle (5 s first,
// then 5-9 s between wanders). Dragging from the house sets a new rally point within the same
// 350 px, drawn as a line that is green over a path and red elsewhere. Its touch listener
// swallows the taps on its place before the battle layer sees them.
#pragma once

#include "base/Geometry.h"
#include "battle/BattleHouse.h"
#include "scene/Node.h"

namespace engine {
class DrawNode;
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
} // namespace engine

class BattleHero;
class GameLayer;
class TowerPlace;
class WaySegment;

// Distance from `p` to the rectangle of `segment` and, in `nearest`, the point found: the
// nearest corner when p lies beyond the rectangle's diagonal, else the nearest foot on its
// edges (10000 when none is found).
float disFromPointToSegment(const engine::Vec2& p, WaySegment* segment, engine::Vec2& nearest);

class HeroHouse : public engine::Node, public BattleHouse {
  public:
    HeroHouse() = default;
    static constexpr float kRange = 350.0f;
    static constexpr float kFirstIdleWait = 5.0f;

    static HeroHouse* create();
    bool init() override;
    ~HeroHouse() override;
    void onEnter() override;
    void onExit() override;
    // The range ring and the drag line leave with the house.
    void removeFromParentAndCleanup(bool cleanup) override;

    virtual bool getIsBuild() const { return _hasHero; }
    virtual void setIsBuild(bool build) { _hasHero = build; }
    virtual bool onHouseTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onHouseTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onHouseTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onHouseTouchCancelled(engine::Touch* touch, engine::Event* event);

    // BattleHouse
    engine::Node* asNode() override { return this; }
    engine::Node* getHero() override;
    float getRange() override { return _range; }

    void setTowerPlace(TowerPlace* place);
    TowerPlace* getTowerPlace() const { return _place; }
    void enterWithEffect();
    void exitWithEffect();
    // Hosts a hero of the type (nothing when it cannot be made).
    void addHero(int type);
    // The hero starts at the house and goes to its rally point.
    void setHero(BattleHero* hero);
    void forceMoveToPoint(const engine::Vec2& point);
    // The rally point moves only onto a path.
    void moveToPoint(const engine::Vec2& point);
    engine::Vec2 convertToLimitedPoint(const engine::Vec2& point) const;
    // `point` itself within `range` of `centre`, else the point of that circle towards it.
    static engine::Vec2 limitedPoint(const engine::Vec2& centre, float range, const engine::Vec2& point);
    void dragToPoint(const engine::Vec2& point);
    void dragEnd(const engine::Vec2& point);
    void showRange(bool show);
    void randomMove();
    void moveUpdate(float dt);
    // The nearest point of the battle's paths to the place, or (0, 0) when none is nearer than
    // 10000.
    engine::Vec2 getNearestTargetPoint() const;
    // The hero leaves the map, the house the battle's list and its place (the caller removes the
    // house).
    void sell();
    void showHeroHouseLayer();
    void setTouchEnabel(bool enable);
    static GameLayer* activeGameLayer();

    // The tutorial's first house: the line with a blocker, then the drag of the rally point onto
    // a path with a finger showing how.
    void tutorialCommandHero();
    void tutorialCommmandHero1();

    const engine::Vec2& getRallyPoint() const { return _rallyPoint; }
    float getIdleWait() const { return _idleWait; }
    float getIdleTime() const { return _idleTime; }
    bool isDragging() const { return _dragging; }
    engine::DrawNode* getDragLine() const { return _dragLine; }
    // Whether the drag line, while shown, is drawn green (its end lies on a path).
    bool isDragLineOnPath() const { return _dragOnPath; }
    engine::Sprite* getRangeRing() const { return _rangeRing; }
    BattleHero* getHeroPort() const { return _hero; }

  protected:
    // The touch in the map's space.
    engine::Vec2 mapPoint(engine::Touch* touch) const;
    void removeTutorialListener();

    bool _hasHero = false;
    float _range = kRange;
    bool _dragging = false;
    bool _dragOnPath = false;
    engine::DrawNode* _dragLine = nullptr; // retained; on the map while the house stands
    GameLayer* _battle = nullptr;
    BattleHero* _hero = nullptr; // its node retained
    TowerPlace* _place = nullptr;
    engine::Sprite* _rangeRing = nullptr; // retained; on the house's parent once made
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    float _idleTime = 0;
    float _idleWait = kFirstIdleWait;
    engine::Vec2 _rallyPoint;
    engine::EventListenerTouchOneByOne* _tutorialListener = nullptr; // retained while the step runs
};
