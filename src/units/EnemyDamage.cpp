// Enemy: damage intake, element effects and timed statuses.
#include <string>

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/Enemy.h"
#include "units/EnemyStatus.h"
#include "units/HitRules.h"

namespace {
// The same key must be used to schedule and to unschedule a tick. Burning and poison have one
// each, so either can stop while the other goes on.
const char* kFireTickKey = "enemy_fire_tick";
const char* kPoisonTickKey = "enemy_poison_tick";
} // namespace

// ---- hits ----------------------------------------------------------------------------------------

float Enemy::getDefence() {
    // The stored defence is left untouched and the statuses are applied at each call, so nothing
    // has to be restored when one ends.
    return status.defence(defence);
}

// Takes a snapshot of the enemy's present condition, lets HitRules work out the hit from it, then
// shows the number and passes the damage to reduceHp(). The returned damage is not capped at the
// hit points that were left.
float Enemy::beAttacked(float value, int source, const HurtProperty& property) {
    HitRules::Target target;
    target.boss = boss;
    target.curHp = curHp;
    target.defence = getDefence();
    target.armourBroken = status.has(kEnemyStatusArmourBreak);
    const HitRules::Hit hit = HitRules::ordinaryHit(value, source, property, target);
    if (hit.showNumber) hardHurtEffect(static_cast<int>(hit.damage));
    reduceHp(hit.damage, source);
    return hit.damage;
}

float Enemy::getHurtValueAfterDefense(float value, float defenceValue) {
    return HitRules::afterDefence(value, defenceValue);
}

void Enemy::beAttributeAttacked(float value, int source, int bit) {
    const float damage = HitRules::statusDamage(value, getDefence(), bit);
    // A negative source means no number is shown; the damage is dealt all the same.
    if (source >= 0) hardHurtEffect(static_cast<int>(damage));
    reduceHp(damage, source);
}

// Both kinds of damage end here. The battle records whole points while the hit points lose the
// exact value: 7.9 is recorded as 7. The record is made before setCurHp(), so it includes damage
// beyond the hit points left, such as 50 against the last 20.
void Enemy::reduceHp(float damage, int source) {
    if (BattleContext* battle = activeGameLayer()) battle->addDamageRecord(static_cast<int>(damage), source);
    setCurHp(curHp - damage);
}

float Enemy::wuXingHurt(float value, const WuXingProperty& elements, int source) {
    bool any = false;
    // The rolls only describe effects; each is started here through the enemy's own virtual
    // methods, so a type can override its reaction. The flag any is filled in by the same call and
    // decides the result below.
    for (const HitRules::ElementEffect& e : HitRules::elementRolls(value, elements, source, &any)) {
        switch (e.kind) {
        case HitRules::ElementEffect::kBurn:
            fireDamageShow(e.time, e.value, e.bit, e.source);
            break;
        case HitRules::ElementEffect::kArmourBreak:
            wuxingTuEffectBegin(e.time, e.value);
            break;
        case HitRules::ElementEffect::kPoison:
            wdDamageShow(e.time, e.value, e.bit, e.source);
            break;
        }
    }
    return any ? value : 0.0f;
}

// ---- starting statuses ------------------------------------------------------------------------------

void Enemy::vertigoShow(float time, float value, int bit, int source) {
    // The tag doubles as the test for stars already shown, so repeated hits share one sprite.
    if (roleSprite && !roleSprite->getChildByTag(kDizzyTag)) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/enemy/xy-animation.plist");
        if (engine::Sprite* stars = engine::Sprite::createWithSpriteFrameName("xy-0.png")) {
            stars->setPosition(engine::Vec2(roleSprite->getContentSize().width / 2.0f, roleSprite->getContentSize().height));
            roleSprite->addChild(stars, 0, kDizzyTag);
            if (engine::Animate* spin = engine::Animate::create(FrameAnimationHelper::animation("xy-", 3, 0.2f)))
                stars->runAction(engine::RepeatForever::create(spin));
        }
    }
    status.show(EnemyStatusTable::Show::kVertigo, time, value, bit, source);
    // Has to follow status.show(), because getSpeed() computes the factor from the status table.
    setSpeed(getSpeed());
}

void Enemy::freezeShow(float time, float value, int bit, int source) {
    if (roleSprite && !roleSprite->getChildByTag(kFrostTag)) {
        if (engine::ParticleSystemQuad* frost = particle("froze.plist")) {
            frost->setPosition(getCenterOfEnemy());
            roleSprite->addChild(frost, 1, kFrostTag);
        }
    }
    status.show(EnemyStatusTable::Show::kFreeze, time, value, bit, source);
    setSpeed(getSpeed());
}

// The slot is passed by reference so that the new particle is remembered in the caller's member;
// blend and position are set only on creation.
void Enemy::showStatusParticle(engine::ParticleSystemQuad*& slot, const char* name, const engine::BlendFunc& blend) {
    if (!roleSprite) return;
    if (!slot) {
        slot = particle(name);
        if (!slot) return;
        slot->setBlendFunc(blend);
        slot->setPosition(getCenterOfEnemy());
        roleSprite->addChild(slot);
    }
    // A particle still running is left alone, since restarting it at each hit would make the
    // effect flicker. One stopped by tickEnd() is started again here.
    if (!slot->isActive()) slot->resetSystem();
}

void Enemy::fireDamageShow(float time, float value, int bit, int source) {
    showStatusParticle(fireParticle, "enemy-fire.plist", engine::BlendFunc::ADDITIVE);
    status.show(EnemyStatusTable::Show::kFire, time, value, bit, source);
    // Starting a tick that already runs keeps its rhythm.
    schedule([this](float) { statusTick(kEnemyStatusFireMask); }, 1.0f, kFireTickKey);
}

void Enemy::wdDamageShow(float time, float value, int bit, int source) {
    showStatusParticle(poisonParticle, "enemy-poison.plist", engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    status.show(EnemyStatusTable::Show::kPoison, time, value, bit, source);
    // Poison does nothing at the moment it is applied: a newly started tick first deals damage one
    // second later.
    schedule([this](float) { statusTick(kEnemyStatusPoisonMask); }, 1.0f, kPoisonTickKey);
}

void Enemy::gssCHSlow(float time, float value, int bit, int source) {
    status.show(EnemyStatusTable::Show::kSlowArea, time, value, bit, source);
    setSpeed(getSpeed());
}

// Ends the area slow at once instead of waiting for its time to run out; the speed then falls back
// to what the remaining statuses give.
void Enemy::gssCHSlowEnd() {
    status.clearBit(kEnemyStatusSlowArea);
    setSpeed(getSpeed());
}

// Needs no setSpeed(), and no work in logic() when it runs out: getDefence() asks the status table
// anew at each hit.
void Enemy::wuxingTuEffectBegin(float time, float value) {
    status.show(EnemyStatusTable::Show::kEarth, time, value, kEnemyStatusArmourBreak, -1);
}

void Enemy::wuxingJinEffectBegin(float time, float value) {
    status.show(EnemyStatusTable::Show::kMetal, time, value, kEnemyStatusMetalMark, -1);
}

bool Enemy::canBeFind() {
    return !status.has(kEnemyStatusHidden);
}

// ---- speed ------------------------------------------------------------------------------------------

float Enemy::getSpeed() {
    return status.speedFactor();
}

void Enemy::setSpeed(float value) {
    // The statuses call this on every change, so an equal factor returns early. A new one must
    // reach both running actions, or the legs would move out of step with the walk; actions
    // started later read getSpeed() themselves.
    if (value == speed) return;
    speed = value;
    if (auto* step = dynamic_cast<engine::Speed*>(getActionByTag(kStepActionTag))) step->setSpeed(value);
    if (roleSprite)
        if (auto* walk = dynamic_cast<engine::Speed*>(roleSprite->getActionByTag(kWalkActionTag))) walk->setSpeed(value);
}

// ---- timers -----------------------------------------------------------------------------------------

void Enemy::logic(float dt) {
    // Without a battle the statuses do not age, so their remaining time stands still.
    if (!activeGameLayer()) return;
    // Ageing comes first and reports what ran out; the handlers then look at the table as it is
    // afterwards.
    for (EnemyStatusTable::End end : status.age(dt)) {
        switch (end) {
        case EnemyStatusTable::End::kVertigo:
            vertigoEnd();
            break;
        case EnemyStatusTable::End::kFreeze:
            freezeEnd();
            break;
        case EnemyStatusTable::End::kPoison:
            wdDamageEnd();
            break;
        case EnemyStatusTable::End::kFire:
            fireDamageEnd();
            break;
        case EnemyStatusTable::End::kMetal:
            wuxingJinEffectEnd();
            break;
        }
    }
}

void Enemy::vertigoEnd() {
    // One dizziness may run out while another under the same mask goes on, so the stars stay until
    // none is left.
    if (!status.has(kEnemyStatusDizzyMask) && roleSprite) roleSprite->removeChildByTag(kDizzyTag, true);
    setSpeed(getSpeed());
}

void Enemy::freezeEnd() {
    if (!status.has(kEnemyStatusFreezeMask) && roleSprite) roleSprite->removeChildByTag(kFrostTag, true);
    // Recomputed rather than reset to 1, as a slow may outlast the freeze.
    setSpeed(getSpeed());
}

void Enemy::tickEnd(int mask, engine::ParticleSystemQuad* shown, const char* key) {
    // While another entry of the same kind remains, both the particle and the timer must continue.
    if (status.has(mask)) return;
    // Only the particle's emission stops; the node stays in its slot for showStatusParticle() to
    // use again.
    if (shown) shown->stopSystem();
    unschedule(key);
}

void Enemy::fireDamageEnd() {
    tickEnd(kEnemyStatusFireMask, fireParticle, kFireTickKey);
}

void Enemy::wdDamageEnd() {
    tickEnd(kEnemyStatusPoisonMask, poisonParticle, kPoisonTickKey);
}

void Enemy::statusTick(int mask) {
    if (!activeGameLayer() || !status.has(mask)) return;
    // Entries are dealt separately, each against the defence and with its own source: two poisons
    // of 5 and 8 make two hits and two damage records, not one of 13.
    for (const auto& [bit, entry] : status.entriesOf(mask))
        beAttributeAttacked(entry.value, entry.source, bit);
}
