// StaticEnemy: the barrier table, the picture and numbers, hits, smoke and collapse.
#include "units/StaticEnemy.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "battle/BattleContext.h"
#include "battle/TowerPlace.h"
#include "foundation/CommonUtiles.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/HealthBar.h"
#include "units/RoleSprite.h"

namespace {

// Shares of the hit points lost at which the smoke starts and turns big.
constexpr float kSmallSmokeFrom = 0.16667f;
constexpr float kBigSmokeFrom = 0.5f;

// Read on first use and retained for the rest of the run. If the file is missing the table is
// empty, so lookups give null and create() returns null for any type.
engine::Dictionary* barrierTable() {
    static engine::Dictionary* table = [] {
        engine::Dictionary* t = engine::Dictionary::createWithContentsOfFile("data/barrierInfo.plist");
        if (!t) t = engine::Dictionary::create();
        t->retain();
        return t;
    }();
    return table;
}

} // namespace

StaticEnemy* StaticEnemy::create(int type) {
    auto* barrier = new StaticEnemy();
    // Until autorelease() the object belongs to this method alone, so both failures delete it
    // directly.
    if (!barrier->init()) {
        delete barrier;
        return nullptr;
    }
    barrier->type = type;
    if (!barrier->loadDataWithType(type)) {
        delete barrier;
        return nullptr;
    }
    barrier->autorelease();
    return barrier;
}

// Entries are keyed by the type as decimal text. The result is null for an unknown type and
// otherwise belongs to the table, so callers must not release it.
engine::Dictionary* StaticEnemy::getBarrierInfo(int type) {
    return dynamic_cast<engine::Dictionary*>(
        barrierTable()->objectForKey(CommonUtiles::formatString("%d", type)));
}

StaticEnemy::~StaticEnemy() {
    ENGINE_SAFE_RELEASE(places);
}

bool StaticEnemy::init() {
    if (!Enemy::init()) return false;
    places = engine::Array::create();
    places->retain();
    smoke = nullptr;
    smokeState = kSmokeNone;
    return true;
}

// Fails for a kind without a table entry or picture, and create() then discards the barrier.
bool StaticEnemy::loadDataWithType(int kind) {
    engine::Dictionary* info = getBarrierInfo(kind);
    if (!info) return false;
    RoleSprite* sprite =
        RoleSprite::create(CommonUtiles::formatString("image/barrier/barrier%d.png", kind), this);
    if (!sprite) return false;
    roleSprite = sprite;
    // The picture stands on the barrier's position with the middle of its bottom edge.
    roleSprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    addChild(roleSprite);
    const engine::String* hold = info->valueForKey("place_hold");
    // The number of places held sets both strength and reward: 2 places give twice kHpPerPlace hit
    // points and twice kGoldPerPlace gold. A missing entry counts as 0.
    const int p = hold ? hold->intValue() : 0;
    maxHp = static_cast<float>(p * kHpPerPlace);
    setCurHp(maxHp);
    deathGoldValue = p * kGoldPerPlace;
    if (healthBar) healthBar->setVisible(false);
    return true;
}

void StaticEnemy::addTowerPlae(TowerPlace* place) {
    if (!place) return;
    // The link runs both ways: the place knows its barrier, and the list lets death() undo that.
    place->setEnemy(this);
    places->addObject(place);
}

void StaticEnemy::setCurHp(float value) {
    Enemy::setCurHp(value);
    BattleContext* battle = activeGameLayer();
    // A selected barrier has its selection sprite hidden and shown again when its hit points
    // change. At full hit points this is skipped, as when the barrier is first loaded.
    if (battle && !isFullHp() && battle->getSelectedTarget() == this) {
        battle->hideSelectSprite();
        battle->showSelectSprite(this);
    }
}

engine::Rect StaticEnemy::collisionRect() {
    return boundingBox();
}

// Gives half the picture's unscaled size, an offset from its lower left corner rather than a point
// in the parent, or zero without a picture.
engine::Vec2 StaticEnemy::getCenterOfEnemy() {
    if (!roleSprite) return engine::Vec2::ZERO;
    const engine::Size size = roleSprite->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

// Applies a hit without any defence, and of the property reads the critical chance alone. Returns
// the damage after doubling and the minimum.
float StaticEnemy::beAttacked(float value, int source, const HurtProperty& property) {
    // The attacker's critical multiplier does not count here: a critical hit doubles.
    const bool critical = property.crip > CommonUtiles::myRand_0_1();
    if (critical) value *= 2;
    // The minimum comes after the doubling, so a critical 0.4 becomes 0.8 and then 1. The number
    // shown is cut to a whole one: 7.9 shows 7 but is passed on as 7.9.
    if (value <= 1) value = 1;
    const int shown = static_cast<int>(value);
    hardHurtEffect(shown);
    if (critical) hardHurtEffect(shown);
    // The hit points must drop before the smoke is updated, which reads curHp. If the hit destroys
    // the barrier, smokeState already bars new smoke.
    reduceHp(value, source);
    updateParticle();
    return value;
}

void StaticEnemy::updateParticle() {
    if (smokeState == kSmokeDestroyed || maxHp <= 0) return;
    const float lost = 1.0f - curHp / maxHp;
    // With maxHp 600, 510 left is a loss of 0.15 and shows nothing, 480 (0.2) the small smoke, 240
    // (0.6) the big one; exactly half lost is still small. At a full loss the collapse effect
    // takes over.
    if (lost < kSmallSmokeFrom || lost >= 1.0f) return;
    QXParticleManager* particles = QXParticleManager::getInstance();
    if (lost > kBigSmokeFrom) {
        if (smokeState == kSmokeBig) return;
        // The small smoke lingers 0.2 seconds so that the big one covers its end. The action
        // removes it, since the pointer is about to be replaced.
        if (smokeState == kSmokeSmall && smoke)
            smoke->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.2f), engine::RemoveSelf::create()));
        smoke = particles->getParticleNode("building-smoke-big.plist");
        // The state advances even if the particles could not be loaded, so later hits at this
        // stage do not try again.
        smokeState = kSmokeBig;
    } else {
        if (smokeState == kSmokeSmall) return;
        smoke = particles->getParticleNode("building-smoke-small.plist");
        smokeState = kSmokeSmall;
    }
    if (smoke) {
        smoke->setPosition(engine::Vec2::ZERO);
        addChild(smoke);
    }
}

void StaticEnemy::death() {
    // Lets the first call through alone, so the gold is paid and the barrier listed as dead once.
    // The state changes before the calls below for the same reason.
    if (state != kOnField) return;
    engine::RefPtr<StaticEnemy> keep(this);
    state = kDead;
    BattleContext* battle = activeGameLayer();
    if (battle) {
        battle->getDeadBarriers()->addObject(this);
        battle->enemyDropGold(deathGold());
    }
    playDeathEffect();
    playDeathSound();
    // Frees the places and drops their pointers to a barrier that is about to leave the scene.
    for (engine::Ref* r : *places)
        static_cast<TowerPlace*>(r)->setEnemy(nullptr);
}

void StaticEnemy::playDeathEffect() {
    // The barrier leaves after the picture has faded for 0.1 seconds. The action runs on its own
    // child, so capturing this needs no extra reference.
    if (roleSprite)
        roleSprite->runAction(engine::Sequence::create(
            engine::FadeTo::create(0.1f, 0), engine::CallFunc::create([this] { removeFromParent(); })));
    // Set at once, because a hit during the fade could otherwise start new smoke.
    smokeState = kSmokeDestroyed;
    engine::Node* parent = getParent();
    if (!parent) return;
    const int z = getLocalZOrder();
    QXParticleManager* particles = QXParticleManager::getInstance();
    // The effects hang on the parent at the barrier's depth; as children they would vanish with it
    // after the fade. No pointer to them is kept, so they remove themselves when finished.
    if (engine::ParticleSystemQuad* collapse = particles->getParticleNode("building-smoke-final.plist")) {
        collapse->setAutoRemoveOnFinish(true);
        collapse->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
        collapse->setPosition(getPosition());
        parent->addChild(collapse, z);
    }
    if (engine::ParticleSystemQuad* coins = particles->getParticleNode("coin-gain.plist")) {
        coins->setAutoRemoveOnFinish(true);
        coins->setPosition(getPosition());
        parent->addChild(coins, z);
    }
    // Shows the amount at the barrier's place; the gold itself is handed over in death().
    if (BattleContext* battle = activeGameLayer()) battle->showCoinGainAt(getPosition(), deathGold());
}

void StaticEnemy::playDeathSound() {
    QXAudioManager::getInstance()->playEffect("building-collapse", false, 1.0f, 0.0f, 1.0f);
}
