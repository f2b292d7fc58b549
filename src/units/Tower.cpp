// Tower: stats, targeting, the attack cycle, upgrade, build and sell effects, range rings.
#include "units/Tower.h"

#include <cmath>
#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/GameLayer.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/GameData.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "render/Animation.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "render/tmx/TMXTiledMap.h"
#include "units/Bullet.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/TargetChoice.h"
#include "units/TowerTypes.h"

namespace {
// Runs a tower from construction to sale. The attack timer picks a target and plays an animation
// on the display sprite, and a callback at the end of that animation launches the shot, so the
// target stays retained in between. Level changes go through setLv, which keeps attack, range and
// model levels in step, while buffs are added only when attack or interval is read. Init must
// succeed before anything else is used, and showFrame is what puts up a picture and starts the
// attack timer.
const char* kTowerLogicKey = "tower_logic";
const char* kEffectLogicKey = "tower_effect_logic";
} // namespace

Tower* Tower::create(int type, int lv) {
    Tower* t = makeTowerOfKind(type);
    if (!t) return nullptr;
    // The tower is not in the autorelease pool yet, so a failed init has to delete it here
    // directly.
    if (!t->init(type, lv)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

BattleContext* Tower::activeGameLayer() {
    return GameLayer::activeGameLayer();
}

// The inverse of getDstWxTowerType: kind 1 gives 3 here and kind 3 gives 1 there. Following the
// target table runs 1, 2, 6, 4, 3 and back to 1, so a change to one switch needs the matching
// change in the other.
int Tower::getSrcWxTowerType(int kind) {
    switch (kind) {
    case 1: return 3;
    case 2: return 1;
    case 3: return 4;
    case 4: return 6;
    case 6: return 2;
    default: return -1;
    }
}

int Tower::getDstWxTowerType(int kind) {
    switch (kind) {
    case 1: return 2;
    case 2: return 6;
    case 3: return 1;
    case 4: return 3;
    case 6: return 4;
    default: return -1;
    }
}

Tower::~Tower() {
    ENGINE_SAFE_RELEASE(target);
    buffs.clear();
}

bool Tower::init(int type, int lv) {
    if (!engine::Node::init()) return false;
    displaySprite = engine::Sprite::create();
    if (!displaySprite) return false;
    addChild(displaySprite);
    // The picture is a child node, so without cascading the fade in exitWithEffect would not reach
    // it.
    setCascadeOpacityEnabled(true);
    kind = type;
    // A kind the tower table does not know cannot be built.
    if (!GameData::getInstance()->getTowerInfoByTag(type)) return false;
    // The model has to be loaded before setLv, which derives the attack interval from the model's
    // speed.
    model.load(type);
    setOnEnterCallback([this] { updateWxEffectOnEnter(); });
    setOnExitCallback([this] { updateWxEffectOnExit(); });
    setLv(lv);
    schedule([this](float dt) { effectLogic(dt); }, kEffectLogicKey);
    return true;
}

// With half = 10 the remainder is 0 to 19 and the result -10 to 9. The cast to int comes before
// the subtraction, since unsigned arithmetic would wrap instead of going negative. A half of zero
// or less returns early and so avoids a modulo by zero.
float Tower::randomOffset(int half) {
    if (half <= 0) return 0.0f;
    return static_cast<float>(static_cast<int>(CommonUtiles::myRand() % static_cast<uint32_t>(2 * half)) - half);
}

// The new enemy is retained before the old one is released, and null simply clears the target. The
// destructor gives up the last reference.
void Tower::setTarget(Enemy* enemy) {
    if (enemy == target) return;
    ENGINE_SAFE_RETAIN(enemy);
    ENGINE_SAFE_RELEASE(target);
    target = enemy;
}

// ---- stats -----------------------------------------------------------------------------------------

void Tower::setLv(int lv) {
    attackLv = lv;
    rangeLv = lv;
    model.level = lv;
    updateTowerProperty();
}

// Raises the attack level alone, leaving range and picture as they are; the next setLv overwrites
// it with the common level.
void Tower::upAttackLv() {
    ++attackLv;
    updateTowerProperty();
}

void Tower::upRangeLv() {
    ++rangeLv;
    updateTowerProperty();
}

void Tower::updateTowerProperty() {
    cachedInterval = attackSpeed() > 0 ? 1.0f / attackSpeed() : 0.0f;
}

// Buff shares are added together before they multiply: two buffs of 0.2 and 0.3 give 1.5 times the
// model attack, not 1.2 x 1.3 = 1.56.
float Tower::getAttack() {
    return TowerModel::attack(model.towerProperty.attack, attackLv) * (1.0f + buffs.attackSum());
}

float Tower::getAtkRange() {
    return TowerModel::attackRange(model.towerProperty.attackrange, rangeLv);
}

// Speed is attacks per second, so a rate of 2 with a 0.25 buff gives 1 / 2.5 = 0.4 seconds. A rate
// of zero or less gives infinity, which the timer in towerLogic can never reach, so such a tower
// does not fire.
float Tower::attackInterval() {
    const float rate = attackSpeed() * (1.0f + buffs.speedSum());
    return rate > 0 ? 1.0f / rate : INFINITY;
}

bool Tower::isInAttackRange(Enemy* enemy) {
    return enemy && TargetChoice::inRange(getPosition(), enemy->getPosition(), getAtkRange());
}

bool Tower::canHurtTarget(Enemy* enemy) {
    return enemy->isFlying() ? enableHurtFly : true;
}

bool Tower::canFindTarget(Enemy* enemy) {
    return enemy->canBeFind();
}

float Tower::getUpCost() {
    return model.upgradeValue();
}

// Refunds 70 percent of the build cost plus the upgrades up to the attack level. With a cost of
// 100 and upgrades of 80 and 120, a tower at attack level 2 returns 0.7 x 300 = 210.
float Tower::getSellValue() {
    float paid = static_cast<float>(model.cost);
    for (int i = 0; i < attackLv; ++i)
        paid += model.upgradeValue(i);
    return 0.7f * paid;
}

const engine::Size& Tower::getContentSize() const {
    return displaySprite ? displaySprite->getContentSize() : engine::Node::getContentSize();
}

// ---- targeting and the attack cycle ---------------------------------------------------------------

Enemy* Tower::nearestEnemy(const std::function<bool(Enemy*)>& accept, bool toCentre) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return nullptr;
    const float range = getAtkRange();
    std::vector<Enemy*> near;
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), getPosition(), range, near);
    TargetChoice choice(range);
    for (std::size_t i = 0; i < near.size(); ++i) {
        Enemy* e = near[i];
        if (!accept(e) || !isInAttackRange(e)) continue;
        choice.offer(static_cast<int>(i), getPosition().distance(toCentre ? e->getCenter() : e->getPosition()));
    }
    return choice.chosen() < 0 ? nullptr : near[static_cast<std::size_t>(choice.chosen())];
}

Enemy* Tower::getClosedEnemy() {
    return nearestEnemy([this](Enemy* e) { return e->isOnField() && canFindTarget(e) && canHurtTarget(e); }, false);
}

// The player's selection wins over a nearer enemy as long as selectedTarget accepts it.
Enemy* Tower::chooseTarget(bool testFind) {
    Enemy* e = selectedTarget(testFind);
    return e ? e : getClosedEnemy();
}

engine::Animate* Tower::levelAnimation(const char* format, int frames, float delay) {
    engine::Animation* a = FrameAnimationHelper::animation(CommonUtiles::formatString(format, displayLevel()), frames, delay);
    if (!a) return nullptr;
    a->setRestoreOriginalFrame(true);
    return engine::Animate::create(a);
}

Enemy* Tower::selectedTarget(bool testFind) {
    BattleContext* battle = activeGameLayer();
    if (!battle) return nullptr;
    // The battle's selection need not be an enemy; the cast then yields null and the tower falls
    // back to its own search.
    auto* e = dynamic_cast<Enemy*>(battle->getSelectedTarget());
    if (!e || !e->isOnField() || !isInAttackRange(e)) return nullptr;
    if (testFind && !canFindTarget(e)) return nullptr;
    return e;
}

void Tower::towerLogic(float dt) {
    // Time does not build up while the tower is inactive or no battle runs, so it cannot store up
    // a shot during that time.
    if (!activeGameLayer() || !active) return;
    attackTime += dt;
    if (attackTime < attackInterval()) return;
    Enemy* chosen = chooseTarget(true);
    // Without a target the timer keeps its value: the tower fires as soon as one comes in range.
    if (!chosen) return;
    setTarget(chosen);
    attackTime = 0.0f;
    runAttack(getAnimation());
}

// The shot is tied to the display sprite's action, so stopping that sprite's actions also cancels
// a shot that is still pending. Without an animation the callback runs by itself, and the tower
// still fires.
void Tower::runAttack(engine::Animate* animation) {
    if (!displaySprite) return;
    auto* fire = engine::CallFunc::create([this] { attackAnimationDown(); });
    if (animation)
        displaySprite->runAction(engine::Sequence::create(animation, fire));
    else
        displaySprite->runAction(fire);
}

engine::Animate* Tower::getAnimation() {
    // The format is filled in two passes: the doubled percent sign survives the first, so kind 3
    // gives "t3-l%d-", and levelAnimation then puts in the level, giving "t3-l1-" at level 1.
    return levelAnimation(CommonUtiles::formatString("t%d-l%%d-", kind).c_str(), 3, 0.1f);
}

void Tower::attackAnimationDown() {
    BattleContext* battle = activeGameLayer();
    // This runs after the animation, by when the target may have been cleared or the tower taken
    // off its parent, which the bolt needs as its own parent.
    if (!target || !battle || !getParent()) return;
    Bullet* bolt = Bullet::createWithFileName(CommonUtiles::formatString("animation/array-%d.png", displayLevel()));
    if (!bolt) return;
    bolt->setHurtProperty(hurtProperty);
    bolt->setHurtValue(getDamage());
    bolt->setPosition(getPosition());
    // The direction is fixed at launch and the bolt does not follow the enemy. A target centre 30
    // right and 40 up gives (0.6, 0.8), so the bolt travels (360, 480) in one second and then
    // removes itself.
    const engine::Vec2 heading = (target->getCenter() - getPosition()).getNormalized();
    getParent()->addChild(bolt, 10000);
    bolt->runAction(engine::Sequence::create(engine::MoveBy::create(1.0f, heading * 600.0f), engine::RemoveSelf::create()));
}

bool Tower::showFrame(const std::string& frame, const engine::Vec2& anchor, bool onlyIfUnscheduled) {
    // Actions stop even when the frame turns out to be missing; in that case no timer is scheduled
    // and the old picture stays.
    stopAllActions();
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!f || !displaySprite) return false;
    displaySprite->setSpriteFrame(frame);
    displaySprite->setAnchorPoint(anchor);
    if (!onlyIfUnscheduled || !isScheduled(kTowerLogicKey)) scheduleTowerLogic();
    updateDisplayCallback();
    shown = true;
    return true;
}

void Tower::scheduleTowerLogic() {
    schedule([this](float dt) { towerLogic(dt); }, kTowerLogicKey);
}

void Tower::stopAllActions() {
    engine::Node::stopAllActions();
    if (displaySprite) displaySprite->stopAllActions();
}

// ---- upgrade, build, sell ------------------------------------------------------------------------

void Tower::upTower() {
    if (model.level >= maxLv) return;
    setLv(model.level + 1);
    // The frames must be in the cache before the flash sprite below asks for "up-0.png" by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/tower/up-animation.plist");
    updateDisplay();
    if (!displaySprite) return;
    engine::Sprite* flash = engine::Sprite::createWithSpriteFrameName("up-0.png");
    if (!flash) return;
    flash->setAnchorPoint(engine::Vec2(0.5f, 0.3f));
    flash->setPosition(engine::Vec2(getContentSize().width / 2.0f, getContentSize().height / 2.0f));
    displaySprite->addChild(flash);
    if (engine::Animate* a = engine::Animate::create(FrameAnimationHelper::animation("up-", 4, 0.2f)))
        flash->runAction(engine::Sequence::create(a, engine::RemoveSelf::create()));
    else
        flash->removeFromParent();
}

void Tower::enterWithEffect() {
    setVisible(false);
    const engine::Vec2 home = getPosition();
    // The tower may not attack while it drops. The landing callback turns it on again, except in
    // the tutorial, where it stays off until setActive is called.
    active = false;
    const float lift = Config::ScreenSize().height;
    runAction(engine::Sequence::create(
        engine::Show::create(), engine::Place::create(home + engine::Vec2(0, lift)), engine::MoveTo::create(0.2f, home),
        engine::CallFunc::create([this] {
            BattleContext* battle = activeGameLayer();
            if (!battle) return;
            if (kind != 0 && kind != 5) CommonUtiles::runShackEffect(battle->getTiledMap(), nullptr);
            if (engine::Node* map = battle->getTiledMap()) {
                for (const char* name : {"flag-drop-1.plist", "flag-drop-2.plist"}) {
                    if (engine::ParticleSystemQuad* p = QXParticleManager::getInstance()->getParticleNode(name)) {
                        p->setAutoRemoveOnFinish(true);
                        p->setPosition(getPosition());
                        map->addChild(p, 10000);
                    }
                }
            }
            QXAudioManager::getInstance()->playEffect("flag-drop");
            active = !battle->isInTutorial();
        })));
}

void Tower::exitWithEffect() {
    // Clearing the actions first drops a pending shot and any unfinished drop, so neither runs
    // during the fade.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
}

// ---- range rings ---------------------------------------------------------------------------------

void Tower::showAvaliableRange(bool show) {
    auto makeRing = [this]() -> engine::Sprite* {
        engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName("attackRange.png");
        if (!ring || !getParent()) return nullptr;
        ring->setPosition(getPosition());
        getParent()->addChild(ring, 20);
        ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
        return ring;
    };
    if (show) {
        // Rings are made on first use and then only hidden and shown. Without a parent none is
        // made, and the next call tries again.
        if (!attackRing) attackRing = makeRing();
        if (attackRing && attackRing->getContentSize().width > 0) {
            attackRing->setVisible(true);
            // The scale is set at each showing because the range may have grown: a range of 150
            // needs a diameter of 300, so a picture 200 wide is scaled by 1.5.
            attackRing->setScale(2.0f * getAtkRange() / attackRing->getContentSize().width);
        }
        if (isElementKind()) {
            if (!elementRing) elementRing = makeRing();
            if (elementRing && elementRing->getContentSize().width > 0) {
                elementRing->setVisible(true);
                elementRing->setScale(2.0f * wxEffectRange / elementRing->getContentSize().width);
            }
        }
    } else {
        if (attackRing) attackRing->setVisible(false);
        if (isElementKind() && elementRing) elementRing->setVisible(false);
    }
}

void Tower::removeFromParentAndCleanup(bool cleanup) {
    // The rings are children of the tower's parent, not of the tower, so they would stay on the
    // map if they were not removed here.
    if (attackRing) attackRing->removeFromParentAndCleanup(true);
    if (elementRing) elementRing->removeFromParentAndCleanup(true);
    engine::Node::removeFromParentAndCleanup(cleanup);
}
