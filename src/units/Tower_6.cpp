// Tower_6: poison shots.
#include "units/Tower_6.h"

#include <cmath>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "units/DuBullet.h"
#include "units/Enemy.h"

// Times its attacks in towerLogic, which picks a target, halts the idle loop and starts the attack
// animation. attackAnimationDown restarts that loop and launches a DuBullet at the target's
// centre. The bullet carries a copy of the tower's hurt settings and calls collision when its
// flight ends. A target must still be set at that point, or no shot leaves.
bool Tower_6::init(int type, int lv) {
    if (!Tower::init(type, lv)) return false;
    hurtProperty.wuXing.mu = 1.0f;
    updateDisplay();
    return displayShown();
}

void Tower_6::updateDisplay() {
    if (!showFrame(CommonUtiles::formatString("t6-l%d-0.png", displayLevel()), engine::Vec2(0.5f, 0.214f))) return;
    if (displayLevel() == 2) getBuffNode()->setPositionY(getBuffNode()->getPositionY() - 10.0f);
    runStayLoop();
}

void Tower_6::runStayLoop() {
    if (!displaySprite) return;
    // The old loop goes first, so repeated calls never leave two loops running on the picture.
    displaySprite->stopActionByTag(kStayActionTag);
    if (engine::Animate* stay = levelAnimation("t6-l%d-", 3, 0.1f)) {
        auto* loop = engine::RepeatForever::create(stay);
        loop->setTag(kStayActionTag);
        displaySprite->runAction(loop);
    }
}

void Tower_6::towerLogic(float dt) {
    if (!activeGameLayer() || !active) return;
    attackTime += dt;
    if (attackTime < attackInterval()) return;
    Enemy* chosen = chooseTarget(false);
    // attackTime is not reset here, so a tower that has waited without a target fires as soon as
    // one appears.
    if (!chosen) return;
    setTarget(chosen);
    attackTime = 0.0f;
    if (displaySprite) displaySprite->stopActionByTag(kStayActionTag);
    runAttack(levelAnimation("t6-kl%d-", 6, 0.1f));
}

void Tower_6::attackAnimationDown() {
    runStayLoop();
    BattleContext* battle = activeGameLayer();
    if (!target || !battle || !getParent()) return;
    DuBullet* shot = DuBullet::create();
    if (!shot) return;
    const engine::Vec2 start = getPosition() + engine::Vec2(3, 92);
    shot->setHurtProperty(hurtProperty);
    shot->setCanHurtFly(true);
    shot->setRemainTime(5.0f);
    // With attack 100 and attackLv 2 the poison value is 100 * (0.3 + 0.1) = 40.
    shot->setDuHurt(getDuHurt());
    shot->setHurtValue(getAttack());
    shot->setHurtFrom(-1);
    shot->setRange(100.0f);
    shot->setPosition(start);
    // The centre is read once, so the shot lands there even if the target walks on.
    const engine::Vec2 centre = target->getCenter();
    const engine::Vec2 d = centre - start;
    // Degrees are negated because node rotation runs clockwise: a target straight to the right
    // gives -10.6, one straight above -100.6.
    shot->setRotation(-(std::atan2(d.y, d.x) * 57.29578f) - 10.6f);
    shot->setScale(0.2f);
    getParent()->addChild(shot, footZOrderAt(start.y));
    // The speed is 1000 points a second, so 300 points take 0.3 s.
    const float duration = d.length() / 1000.0f;
    shot->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(duration, centre), engine::ScaleTo::create(duration, 1.0f)),
        engine::CallFunc::create([shot] { shot->collision(); })));
}

void Tower_6::wuxingPropertyBeEnabled(Tower* source) {
    Tower::wuxingPropertyBeEnabled(source);
    hurtProperty.wuXing.mu = source ? 1.0f : 0.0f;
}
