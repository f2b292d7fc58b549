// Tower_5: flag pulses.
#include "units/Tower_5.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "battle/TowerBuffType.h"

// Sends out regular pulses that strengthen the towers in range for a short time. Each pulse shows
// a breath of particles, renews the flag buff on the towers it reaches and remembers them in a
// list. On leaving the scene the tower uses that list to end their attack buff early. The list
// must exist before the display is first updated, since that already sends a pulse, and it is
// released here.
Tower_5::~Tower_5() {
    if (buffedTowers) buffedTowers->removeAllObjects();
    ENGINE_SAFE_RELEASE(buffedTowers);
}

bool Tower_5::init(int type, int lv) {
    buffedTowers = engine::Array::create();
    // create returns an array the caller does not own; this reference is the one the destructor
    // gives back.
    buffedTowers->retain();
    elapsed = 0.0f;
    if (!Tower::init(type, lv)) return false;
    updateDisplay();
    return displayShown();
}

void Tower_5::updateDisplay() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/t5-animation.plist",
                                                                     engine::Texture2D::PixelFormat::RGBA4444);
    if (!showFrame(CommonUtiles::formatString("t5-l%d-0.png", displayLevel()), engine::Vec2(0.5f, 0.21f))) return;
    if (engine::Animate* idle = levelAnimation("t5-l%d-", 4, 0.15f))
        displaySprite->runAction(engine::RepeatForever::create(idle));
    // A pulse at every upgrade, and one from init (before the tower is placed).
    attackAnimationDown();
}

void Tower_5::towerLogic(float dt) {
    if (!activeGameLayer() || !active) return;
    // Reached only while active, so an inactive tower's timer stands still.
    attackTime += dt;
    if (attackTime < attackInterval()) return;
    attackTime = 0.0f;
    runAction(engine::CallFunc::create([this] { attackAnimationDown(); }));
}

void Tower_5::attackAnimationDown() {
    if (!activeGameLayer()) return;
    const engine::ValueMap& data = QXParticleManager::getInstance()->getParticleData("breathe.plist");
    if (engine::ParticleSystemQuad* breath = engine::ParticleSystemQuad::create(data)) {
        breath->setAutoRemoveOnFinish(true);
        breath->setScale(3.0f);
        // Must follow setScale, which sets both axes; this then flattens the height.
        breath->setScaleY(1.8f);
        breath->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
        breath->setPosition(engine::Vec2::ZERO);
        addChild(breath, -1);
    }
    // Outside the test above, so the buff is given even when the particles cannot be created.
    rangeTowerAttackAdd();
}

void Tower_5::rangeTowerAttackAdd() {
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    const float range = getAtkRange();
    engine::RefPtr<engine::Array> towers(engine::Array::createWithArray(battle->getTowers()));
    for (engine::Ref* r : *towers) {
        auto* t = dynamic_cast<Tower*>(r);
        // Compared squared, with the edge included: at range 200, an offset of (120, 160) gives
        // 40000 and is still reached.
        if (!t || getPosition().distanceSquared(t->getPosition()) > range * range) continue;
        // Each tower joins the list once; flag towers take no buffs and stay out of it, so no two
        // flags (nor a flag and itself) keep each other alive.
        if (!dynamic_cast<Tower_5*>(t) && !buffedTowers->containsObject(t)) buffedTowers->addObject(t);
        // An equal value refreshes the time, so pulses less than 3 seconds apart keep the buff on.
        // A weaker flag's pulse does not replace a stronger stored value.
        t->extenQizhiEffectShow(getExtenAttack(), getExtenAttackSpeed(), 3.0f);
    }
}

void Tower_5::onExit() {
    // The cast below holds because rangeTowerAttackAdd puts only towers in the list. This runs
    // before the base onExit.
    if (activeGameLayer())
        for (engine::Ref* r : *engine::RefPtr<engine::Array>(engine::Array::createWithArray(buffedTowers)))
            static_cast<Tower*>(r)->externAttackHide(kTowerBuffQizhiAttack);
    Tower::onExit();
}
