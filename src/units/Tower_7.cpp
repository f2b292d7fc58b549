// Tower_7: crossbow bolts.
#include "units/Tower_7.h"

#include <cmath>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/DrawNode.h"
#include "render/Sprite.h"
#include "units/Bullet.h"
#include "units/Enemy.h"
#include "units/TargetChoice.h"


// Turns aiming and firing into two steps that share aimAngle and directionName. getAnimation must
// run first: it stores the scattered angle, turns the picture and returns the animation for that
// direction. attackAnimationDown then fires a Bullet along the stored angle, without reading the
// target's position again. updateDisplay redraws the still frame from the last stored direction.
bool Tower_7::init(int type, int lv) {
    // The direction starts as "u" (the member's initial value).
    if (!Tower::init(type, lv)) return false;
    if (displaySprite) {
        displaySprite->setRotation(0);
        displaySprite->setFlippedX(false);
    }
    enableHurtFly = true;
    updateDisplay();
    return displayShown();
}

void Tower_7::updateDisplay() {
    // The picture keeps its rotation and flip.
    showFrame(CommonUtiles::formatString("t7-%s-l%d-0.png", directionName.c_str(), displayLevel()),
              engine::Vec2(0.5f, 0.347f));
}

engine::Animate* Tower_7::getAnimation() {
    if (target) {
        // One random number shifts both x and y, so the aim scatters along a single diagonal line,
        // not over a circle.
        const float a = randomOffset(30);
        const engine::Vec2 aim = target->getCenter() + engine::Vec2(a, a);
        aimAngle = (aim - getPosition()).getAngle();
        const TargetChoice::CrossbowAim turn = TargetChoice::crossbowAim(aimAngle);
        directionName = turn.direction;
        if (displaySprite) {
            displaySprite->setFlippedX(turn.flipX);
            displaySprite->setRotation(turn.rotation);
        }
    }
    // Built after the direction is chosen; without a target the last direction is kept.
    const std::string stem = CommonUtiles::formatString("t7-%s-l%d-", directionName.c_str(), displayLevel());
    // The still frame is set before the animation starts, because the animation restores the frame
    // it found when it ends.
    if (displaySprite) displaySprite->setSpriteFrame(CommonUtiles::formatString("%s0.png", stem.c_str()));
    engine::Animation* animation = FrameAnimationHelper::animation(stem, 4, 0.15f);
    if (!animation) return nullptr;
    animation->setRestoreOriginalFrame(true);
    return engine::Animate::create(animation);
}

void Tower_7::attackAnimationDown() {
    BattleContext* battle = activeGameLayer();
    // The target has to exist still, though the bolt follows the stored angle.
    if (!target || !battle || !getParent()) return;
    QXAudioManager::getInstance()->playEffect("t7Attack");
    Bullet* bolt = Bullet::createWithFileName(CommonUtiles::formatString("animation/junuArray-%d.png", displayLevel()));
    if (!bolt) return;
    bolt->setHurtProperty(hurtProperty);
    bolt->setPosition(getPosition() + engine::Vec2(0, 20));
    bolt->setAnchorPoint(engine::Vec2(0.2f, 0.5f));
    bolt->setScale(0.1f);
    bolt->setThrough(true);
    bolt->setHurtValue(getDamage());
    // The stored angle is in radians: aiming right (0) gives 180 degrees, aiming up gives 90.
    bolt->setRotation(180.0f - aimAngle * 57.29578f);
    bolt->setHurtFrom(-1);
    getParent()->addChild(bolt, 10000);
    if (engine::DrawNode* dot = engine::DrawNode::create()) {
        // The dot is drawn at the bolt's anchor and, as its child, moves, scales and vanishes with
        // it.
        dot->drawDot(bolt->getAnchorPointInPoints(), 10.0f, engine::Color4F(0, 0, 1, 0.5f));
        bolt->addChild(dot);
    }
    // The bolt covers 2000 points in 2 s, which is 1000 a second, and then removes itself.
    const engine::Vec2 flight = engine::Vec2(std::cos(aimAngle), std::sin(aimAngle)) * 2000.0f;
    // Growing runs as a separate action, so it overlaps the first 0.1 s of the flight.
    bolt->runAction(engine::ScaleTo::create(0.1f, 1.0f));
    bolt->runAction(engine::Sequence::create(engine::MoveBy::create(2.0f, flight), engine::RemoveSelf::create()));
}
