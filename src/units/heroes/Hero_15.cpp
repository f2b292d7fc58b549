// Hero_15: the tower attack-speed bonus.
#include "units/heroes/Hero_15.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/BattleTower.h"
#include "foundation/QXParticleManager.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/heroes/HeroSkillTable.h"

namespace {
// auraStep and end pass this one number to both the show and the hide call, so a hide addresses
// the same buff that auraStep gave.
constexpr int kAuraBuff = 8;
}

Hero_15::~Hero_15() {
    // Null when init stopped at initAsType, before the array was made.
    if (auraTowers) auraTowers->release();
}

bool Hero_15::init() {
    if (!initAsType(15)) return false;
    auraTowers = engine::Array::create();
    // Keeps the array alive past this call; the destructor gives this reference back.
    auraTowers->retain();
    return true;
}

void Hero_15::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    // The smaller duration wins: with a minimum of 0.8 s and an attack interval of 0.5 s the cast
    // is given 0.5 s. The bonus starts only in the callback.
    playSkillAnimation(
        getAttackAnimate(), std::min(minAttackAnimationDuration(), getAttackFre()), [this] { skillStart(); },
        true);
}

void Hero_15::skillStart() {
    putStateBack();
    stand();
    loopSound = playSkillSound("lzsSkill", true);
    active = true;
    if (roleSprite) {
        engine::Sprite* aura = effectSprite("qm-s-0.png");
        aura->setPosition(roleCentre());
        roleSprite->addChild(aura, 0, "sprite_effect");
        aura->runAction(frameLoop("qm-s-", 5, 0.1f));
    }
    const float time = HeroSkillTable::skillTime(15, skillLevel());
    // The bonus gets the same time as the timer below, because end() does not withdraw it; only
    // onExit hides it from here. At level 3 that is 0.65 for 18 s.
    if (BattleContext* battle = activeGameLayer())
        battle->qmEffectShow(HeroSkillTable::skillValue(15, skillLevel()), time);
    scheduleOnce([this](float) { end(); }, time, "skill_end");
}

void Hero_15::end() {
    if (roleSprite) roleSprite->removeChildByName("sprite_effect");
    for (engine::Ref* r : *auraTowers)
        if (auto* tower = dynamic_cast<BattleTower*>(r)) tower->externAttackHide(kAuraBuff);
    stopSkillSound(loopSound);
    active = false;
}

void Hero_15::auraStep(float) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    for (engine::Ref* r : *battle->getTowers()) {
        auto* tower = dynamic_cast<BattleTower*>(r);
        if (!tower) continue;
        // A tower at exactly 300 points counts as outside.
        const bool near = tower->asNode()->getPosition().distance(getPosition()) < 300.0f;
        if (near) {
            tower->externAttackShow(0.3f, 3.0f, kAuraBuff);
            // The check keeps each tower in the list once, so a single removeObject is enough when
            // it drops out of reach.
            if (!auraTowers->containsObject(r)) auraTowers->addObject(r);
        } else if (auraTowers->containsObject(r)) {
            // Reached only by towers noted in an earlier step. The loop walks the battle's list,
            // so removing from auraTowers does not disturb it.
            tower->externAttackHide(kAuraBuff);
            auraTowers->removeObject(r);
        }
    }
    // The name lookup keeps repeated steps from stacking emitters.
    if (!getChildByName("aura_breathe")) {
        if (engine::ParticleSystemQuad* breathe =
                QXParticleManager::getInstance()->getParticleNode("breathe1.plist")) {
            breathe->setScaleY(0.6f);
            breathe->setPosition(getAnchorPointInPoints());
            addChild(breathe, -1, "aura_breathe");
        }
    }
}

void Hero_15::onExit() {
    // Covers a hero who leaves in the middle of the skill, before the timer has called end().
    stopSkillSound(loopSound);
    if (BattleContext* battle = activeGameLayer()) battle->qmEffectHide();
    Hero::onExit();
}
