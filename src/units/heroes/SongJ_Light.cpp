// SongJ_Light: the sweeping beam.
#include "units/heroes/SongJ_Light.h"

#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/GameLayer.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "render/SpriteFrameCache.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/Hero.h"
#include "units/heroes/HeroSkillGeometry.h"

SongJ_Light* SongJ_Light::create() {
    auto* light = new SongJ_Light();
    if (!light->init()) {
        delete light;
        return nullptr;
    }
    light->autorelease();
    return light;
}

SongJ_Light::~SongJ_Light() {
    if (hitList) hitList->release();
}

bool SongJ_Light::init() {
    // The sprite's own set-up calls init again: that call is the plain sprite's.
    if (_insideSpriteInit) return engine::Sprite::init();
    // The list is made once, so a repeated init keeps the same one and leaks nothing.
    if (!hitList) {
        hitList = engine::Array::create();
        hitList->retain();
    }
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("songj-s-0.png");
    // The flag is up only around the set-up call, so the nested init takes the plain path instead
    // of recursing.
    _insideSpriteInit = true;
    const bool ok = frame ? initWithSpriteFrame(frame) : engine::Sprite::init();
    _insideSpriteInit = false;
    if (!ok) return false;
    runAction(Hero::frameLoop("songj-s-", 8, 0.1f));
    return true;
}

void SongJ_Light::start() {
    shoot();
    schedule([this](float dt) { lightStep(dt); }, 0.1f, "light_step");
}

// Stopping the actions ends the idle loop, which would otherwise go on changing the frame. The 13
// frames from number 8 last 1.3 s, and the removal after them also ends the beam steps.
void SongJ_Light::shoot() {
    QXAudioManager::getInstance()->playEffect("sjSkill", false, 1.0f, 0.0f, 1.0f);
    stopAllActions();
    runAction(engine::Sequence::create(Hero::frameAnimate("songj-s-", 13, 0.1f, 8),
                                       engine::RemoveSelf::create(), nullptr));
}

void SongJ_Light::lightStep(float) {
    BattleContext* battle = GameLayer::activeGameLayer();
    if (!battle) return;
    const engine::Vec2 from = getPosition();
    const engine::Vec2 to = HeroSkillGeometry::beamEnd(from, angle, length);
    // The box around the beam only narrows the candidates; the segment test below decides. A beam
    // from (100, 100) to (100, 300) gives a box of width 0 and height 200.
    const engine::Rect reach(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                             std::abs(to.y - from.y));
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->query(battle->getEnemys(), reach, near);
    for (Enemy* enemy : near) {
        // The list lasts for the whole sweep. Ten steps of 36 degrees make a full turn, so later
        // steps pass over the same directions again and would otherwise hit the same enemies
        // twice.
        if (!enemy->isOnField() || hitList->containsObject(enemy)) continue;
        if (!CommonUtiles::isSegmentIntersectsRect(enemy->collisionRect(), from, to)) continue;
        enemy->beAttacked(damage, hurtFrom, hurtProperty);
        enemy->hurtEffect();
        hitList->addObject(enemy);
    }
    // Turning after the hits lets the first step use the starting angle of -90; the second uses
    // -54.
    angle += 36.0f;
}
