// CityRole: a hero of the player or an enemy kind pacing back and forth along its own line on a
// city picture. It walks to random points of its line, now and then stops (a hero plays its
// attack once), and answers a tap with a speech bubble holding a random chat line. Its shadow
// lives beside it on the same parent and follows it every frame. The city screen creates its
// walkers once and re-casts them (updateShow) whenever it is entered. Engine thread only.
#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {
class Animate;
class Dictionary;
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
} // namespace engine

class CityRole : public engine::Node {
  public:
    enum RoleType { kRoleHero = 0, kRoleEnemy = 1 };
    // Action tags: the walk animation on the show sprite, the move on the walker.
    static constexpr int kWalkAnimationTag = 0;
    static constexpr int kMoveTag = 2;
    static constexpr float kBubbleSeconds = 5.0f;

    static CityRole* createWithType(int type, int roleType);
    ~CityRole() override;
    bool initWithType(int type, int roleType);

    virtual float getMoveSpeed() const { return _moveSpeed; }
    virtual void setMoveSpeed(float speed) { _moveSpeed = speed; }
    virtual engine::Animate* getRightAnimate() const { return _walkAnimate; }
    virtual void setRightAnimate(engine::Animate* animate);
    virtual engine::Animate* getRightAtkAnimate() const { return _attackAnimate; }
    virtual void setRightAtkAnimate(engine::Animate* animate);
    virtual engine::Dictionary* getAttribute() const { return _attribute; }
    virtual void setAttribute(engine::Dictionary* attribute);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void setRoleType(int roleType) { _roleType = roleType; }
    int getRoleType() const { return _roleType; }
    int getType() const { return _type; }
    void setMinX(float x) { _minX = x; }
    void setMaxX(float x) { _maxX = x; }
    // Also moves the walker onto the line.
    void setPointY(float y);
    float getMinX() const { return _minX; }
    float getMaxX() const { return _maxX; }
    float getPointY() const { return _pointY; }
    // Makes the shadow once, on the walker's parent.
    void showShadow();
    engine::Sprite* getShadow() const { return _shadow; }
    // Shows another hero or enemy kind (as the role type says).
    void updateShow(int type);
    void beginWalk();
    void walkTo(const engine::Vec2& target);
    void walkEnd();
    void showTalk();
    void updateDialog(const char* text);
    engine::Node* getTalkBubble() const { return _talkBubble; }
    // The hit rectangle in the walker's space: the animation's collision rectangle carried
    // through the show sprite's transform, the walker's own box without a show sprite.
    engine::Rect collisionRect() const;
    engine::Sprite* getShowSprite() const { return _showSprite; }
    // The sprite-sheet file of an enemy (unloaded when the walker goes); empty for heroes.
    const std::string& getSheetFile() const { return _sheetFile; }
    void loadDataWithType(int type);

  private:
    CityRole() = default;
    float randomX() const;

    int _type = -1;
    int _roleType = kRoleHero;
    float _minX = 0, _maxX = 0, _pointY = 0;
    engine::Sprite* _showSprite = nullptr;
    engine::Sprite* _shadow = nullptr; // a child of the walker's parent, retained
    engine::Node* _talkBubble = nullptr;
    engine::Rect _collisionRect;
    float _moveSpeed = 80;
    engine::Animate* _walkAnimate = nullptr;   // retained
    engine::Animate* _attackAnimate = nullptr; // retained
    engine::Dictionary* _attribute = nullptr;  // retained
    std::string _sheetFile;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
};
