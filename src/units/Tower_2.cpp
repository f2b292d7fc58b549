// Tower_2: freezing shots.
#include "units/Tower_2.h"

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "units/Enemy.h"
#include "units/FreezeBullet.h"

// Launches a freezing shot that acts where it lands. The attack step loads the shot with damage,
// freeze strength and radius, sends it to a point near the target and lets it go off on arrival.
// The link to a source tower sets the water value, which getFrozen reads to strengthen the freeze.
bool Tower_2::init(int type, int lv) {
    if (!Tower::init(type, lv)) return false;
    hurtProperty.wuXing.shui = 1.0f;
    updateDisplay();
    return displayShown();
}

void Tower_2::updateDisplay() {
    if (!showFrame(CommonUtiles::formatString("t2-l%d-0.png", displayLevel()), engine::Vec2(0.5f, 0.386f))) return;
    // Replaces the icon row's height with a fixed one instead of shifting it, so repeated updates
    // do not add up.
    getBuffNode()->setPositionY(displayLevel() < 2 ? 50.0f : 60.0f);
}

engine::Animate* Tower_2::getAnimation() {
    return levelAnimation("t2-l%d-", 6, 0.1f);
}

float Tower_2::getFrozen() const {
    const float base = 0.42f + 0.08f * static_cast<float>(attackLv);
    // Level 2 gives 0.42 + 0.16 = 0.58, and 0.58 x 1.3 = 0.754 while linked.
    return base * (1.0f + (isWxActived() ? 0.3f : 0.0f));
}

void Tower_2::attackAnimationDown() {
    BattleContext* battle = activeGameLayer();
    if (!target || !battle || !getParent()) return;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/froze-animation.plist");
    QXAudioManager::getInstance()->playEffect("t2Attack");
    FreezeBullet* shot = FreezeBullet::createWithSpriteFrameName("frozen.png");
    if (!shot) return;
    shot->setRemainTime(3.0f);
    shot->setRange(100.0f);
    shot->setHurtProperty(hurtProperty);
    shot->setHurtValue(getDamage());
    shot->setHurtFrom(-1);
    shot->setCanHurtFly(true);
    shot->setFreezeValue(getFrozen());
    shot->setPosition(getPosition() + engine::Vec2(0, 66));
    getParent()->addChild(shot, 10000);
    // The aim is fixed at firing time; the shot does not follow an enemy that moves on.
    const engine::Vec2 aim = target->getCenter() + engine::Vec2(randomOffset(10), randomOffset(10));
    // The flight takes 0.1 seconds at any distance. The callback uses only the shot, which runs
    // the action itself, so it does not need the tower.
    shot->runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, aim),
                                             engine::CallFunc::create([shot] { shot->collisioned(); })));
}

void Tower_2::wuxingPropertyBeEnabled(Tower* source) {
    Tower::wuxingPropertyBeEnabled(source);
    hurtProperty.wuXing.shui = source ? 1.0f : 0.0f;
}
