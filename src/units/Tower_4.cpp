// Tower_4: the burning ring.
#include "units/Tower_4.h"

#include <vector>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/EnemyStatus.h"
#include "units/TargetChoice.h"

// Burns the enemies around the tower on a timer and shows two rings while someone stands inside.
// The rings are added to the tower's parent, not to the tower, so they are created on entering the
// scene and have to be removed along with it. Each frame looks for one enemy in range; finding one
// allows the attack and starts a ring cycle if none is running. The end of the cycle calls back
// into the tower to hide the rings and free them for the next one, so the destructor must stop
// their actions.
Tower_4::~Tower_4() {
    // The ring's cycle calls back into the tower.
    if (ringA) ringA->stopAllActions();
    if (ringB) ringB->stopAllActions();
}

bool Tower_4::init(int type, int lv) {
    if (!Tower::init(type, lv)) return false;
    hurtProperty.wuXing.huo = 1.0f;
    enableHurtFly = false;
    ringIdle = true;
    // Loaded here so that onEnter can create the ring sprites from these frames by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/t4-k-animation.plist");
    updateDisplay();
    return displayShown();
}

void Tower_4::onEnter() {
    Tower::onEnter();
    engine::Node* parent = getParent();
    // Made once: entering again with the rings in place must not add a second pair.
    if (!ringA && parent) {
        if (engine::Sprite* a = engine::Sprite::createWithSpriteFrameName("t4-k-0-0.png")) {
            // A range of 200 gives 200 / 160 x 1.2 = 1.5.
            a->setScale(getAtkRange() / 160.0f * 1.2f);
            a->setPosition(getPosition());
            a->setBlendFunc(engine::BlendFunc::ONE_ONE);
            a->setAnchorPoint(engine::Vec2(0.506f, 0.465f));
            a->setVisible(false);
            a->setOpacity(125);
            // One step below the tower, so the tower is drawn over this ring; the other ring goes
            // far above it.
            parent->addChild(a, getLocalZOrder() - 1);
            ringA = a;
        }
    }
    if (!ringB && parent) {
        if (engine::Sprite* b = engine::Sprite::createWithSpriteFrameName("t4-k-1-0.png")) {
            b->setPosition(getPosition());
            b->setBlendFunc(engine::BlendFunc::ADDITIVE);
            b->setAnchorPoint(engine::Vec2(0.496f, 0.323f));
            b->setVisible(false);
            parent->addChild(b, 10000);
            ringB = b;
        }
    }
    // Held by the tower so that the same animation can be run again for each cycle.
    if (!animationA) animationA = engine::Animate::create(FrameAnimationHelper::animation("t4-k-0-", 6, 0.1f));
    if (!animationB) animationB = engine::Animate::create(FrameAnimationHelper::animation("t4-k-1-", 6, 0.1f));
}

void Tower_4::updateDisplay() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/t4-animation.plist");
    if (!showFrame(CommonUtiles::formatString("t4-l%d-0.png", displayLevel()), engine::Vec2(0.5f, 0.16f))) return;
    if (engine::Animate* idle = levelAnimation("t4-l%d-", 6, 0.1f))
        displaySprite->runAction(engine::RepeatForever::create(idle));
}

float Tower_4::getAtkRange() {
    // A base range of 200 at rangeLv 2 gives 200 x 1.1 = 220.
    return model.towerProperty.attackrange * (1.0f + 0.05f * static_cast<float>(rangeLv));
}

Enemy* Tower_4::getClosedEnemy() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return nullptr;
    const float range = getAtkRange();
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), getPosition(), range, near);
    // The exact distance test is repeated here rather than resting on the index's result alone.
    // One enemy is enough to start an attack, so the search stops at the first.
    for (Enemy* e : near)
        if (e->isOnField() && canFindTarget(e) && canHurtTarget(e) && TargetChoice::inside(getPosition(), e->getPosition(), range))
            return e;
    return nullptr;
}

void Tower_4::towerLogic(float dt) {
    if (!activeGameLayer() || !active) return;
    attackTime += dt;
    // The timer has already advanced, so after a long quiet spell the first enemy to step in is
    // burned at once.
    if (!getClosedEnemy()) return;
    if (attackTime >= attackInterval()) {
        attackTime = 0.0f;
        QXAudioManager::getInstance()->playEffect("t4Attack");
        attackAnimationDown();
    }
    // The rings keep cycling while enemies stand inside, whatever the attack timer does.
    if (ringIdle && ringA && ringB && animationA && animationB) {
        // Cleared before the actions start, so the next frames do not run the same animations
        // again while they are still playing. Only effectAnimationDown sets it back.
        ringIdle = false;
        ringA->setVisible(true);
        ringB->setVisible(true);
        ringB->runAction(animationB.get());
        // This ring's sequence times the cycle for both: its callback hides the two together.
        ringA->runAction(engine::Sequence::create(animationA.get(), engine::CallFunc::create([this] { effectAnimationDown(); })));
    }
}

void Tower_4::effectAnimationDown() {
    if (ringA) ringA->setVisible(false);
    if (ringB) ringB->setVisible(false);
    ringIdle = true;
}

void Tower_4::attackAnimationDown() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    // Keeps the tower alive until the last enemy is handled, whatever the hits set off.
    engine::RefPtr<Tower_4> keep(this);
    const float range = getAtkRange();
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), getPosition(), range, near);
    for (Enemy* e : near) {
        if (!canHurtTarget(e) || !TargetChoice::inside(getPosition(), e->getPosition(), range)) continue;
        e->hurtEffect();
        e->beAttacked(getAttack(), -1, hurtProperty);
        e->wuXingHurt(getDamage(), hurtProperty.wuXing, -1);
        // The burn is based on getAttack(), not getDamage(): an attack of 100 at attackLv 2 gives
        // 100 x 0.7 = 70.
        e->fireDamageShow(3.0f, getFireHurt(), kEnemyStatusBurn, -1);
    }
}

void Tower_4::wuxingPropertyBeEnabled(Tower* source) {
    Tower::wuxingPropertyBeEnabled(source);
    hurtProperty.wuXing.huo = source ? 1.0f : 0.0f;
}

void Tower_4::removeFromParentAndCleanup(bool cleanup) {
    // The parent owns the rings as its own children, so removing the tower alone would leave them
    // in the scene.
    if (ringA) ringA->removeFromParentAndCleanup(true);
    if (ringB) ringB->removeFromParentAndCleanup(true);
    Tower::removeFromParentAndCleanup(cleanup);
}
