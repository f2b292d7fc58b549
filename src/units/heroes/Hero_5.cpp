// Hero_5: the blast.
#include "units/heroes/Hero_5.h"

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "foundation/Config.h"
#include "foundation/QXParticleManager.h"
#include "render/Sprite.h"
#include "render/particles/ParticleSystemQuad.h"
#include "scene/Layer.h"
#include "units/heroes/HeroSkillTable.h"

// Starts a timed battle-wide bonus with a knife and a particle burst in the middle of the layer.
// skillBegin plays the cast effect and its sound, and the effect's callback, blast, puts the hero
// back to idle, starts the bonus and then adds the visuals.
bool Hero_5::init() {
    if (!initAsType(5)) return false;
    addSheets({"animation/hero/hsn-s-animation.plist"});
    return true;
}

void Hero_5::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    playCastEffect(
        "hsn-s-", 6, 0.1f, [this] { blast(); }, roleCentre());
    playSkillSound("hsnSkill");
}

void Hero_5::blast() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    playSkillSound("senSkill");
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    // The bonus comes before the layer check, so a missing layer costs only the visuals.
    battle->hsnEffectShow(HeroSkillTable::skillValue(5, skillLevel()),
                          HeroSkillTable::skillTime(5, skillLevel()));
    engine::Layer* layer = battle->getBattleLayer();
    if (!layer) return;
    const engine::Size size = layer->getContentSize();
    const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    if (engine::Sprite* knife = engine::Sprite::create("animation/knife.png")) {
        knife->setScale(Config::ratio());
        knife->setPosition(centre);
        layer->addChild(knife, 1);
        // ScaleTo aims at an absolute scale, so the knife reaches 2.0 whatever Config::ratio() it
        // started from. It takes 0.1 s to get there, holds for 0.5 s, shrinks to nothing in 1 s
        // and is removed after about 1.6 s.
        knife->runAction(engine::Sequence::create(
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.1f, 2.0f), 0.7f),
            engine::DelayTime::create(0.5f),
            engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 0.0f)), engine::RemoveSelf::create(),
            nullptr));
    }
    if (engine::ParticleSystemQuad* burst =
            QXParticleManager::getInstance()->getParticleNode("blast.plist")) {
        burst->setScale(Config::ratio());
        burst->setBlendAdditive(true);
        // Nothing here keeps a pointer to the burst, so it has to remove itself when its particles
        // are done.
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(centre);
        layer->addChild(burst, 1);
    }
}
