// Enemy: creation, walking, castle, death and effects.
#include "units/Enemy.h"

#include <json/json.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "base/StringForms.h"
#include "battle/BattleContext.h"
#include "battle/BattleParts.h"
#include "battle/GameLayer.h"
#include "battle/WayPoint.h"
#include "foundation/CommonUtiles.h"
#include "foundation/Config.h"
#include "foundation/QXAudioManager.h"
#include "foundation/QXParticleManager.h"
#include "foundation/ui/FrameAnimationHelper.h"
#include "platform/PlatformHelper.h"
#include "render/Animation.h"
#include "render/Label.h"
#include "render/SpriteFrameCache.h"
#include "render/particles/ParticleSystemQuad.h"
#include "units/EnemySpatialIndex.h"
#include "units/EnemyTypes.h"
#include "units/HealthBar.h"
#include "units/RoleSprite.h"

namespace {

// Gives null both for a missing route and for an entry that is not a WayPoint, so callers need a
// single test.
WayPoint* pointAt(const engine::RefPtr<engine::Array>& way, int index) {
    return way ? dynamic_cast<WayPoint*>(way->getObjectAtIndex(index)) : nullptr;
}

// Castle number 0 is valid, hence >= 0. A castle whose hit points are used up no longer counts,
// and enemies walk on past it.
bool isLiveCastle(WayPoint* p) {
    return p && p->getCastle() >= 0 && p->getCastleHp() > 0;
}

} // namespace

// ---- creation --------------------------------------------------------------------------------

Enemy* Enemy::creatWithType(int type) {
    Enemy* e = makeEnemyOfType(type);
    if (!e) return nullptr;
    if (!e->init()) {
        // The object has not been handed to the autorelease pool yet, so a failed init() has to
        // delete it here.
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}

BattleContext* Enemy::activeGameLayer() {
    return GameLayer::activeGameLayer();
}

Enemy::~Enemy() {
    // transformChanged() hands the index a raw pointer to this enemy, so the index must drop it
    // before the object is gone.
    EnemySpatialIndex::getInstance()->forget(this);
    status.clear();
}

bool Enemy::init() {
    if (!engine::Node::init()) return false;
    schedule([this](float dt) { logic(dt); }, "enemy_logic");
    return true;
}

bool Enemy::initAsType(int kind) {
    if (!Enemy::init()) return false;
    type = kind;
    return loadDataWithType(kind);
}

// Reads the numbers first, then the animation entry, the four walks and last the role sprite. A
// false return leaves what was already read in place, so the enemy must be thrown away, as
// creatWithType() does.
bool Enemy::loadDataWithType(int kind) {
    BattleContext* battle = activeGameLayer();
    engine::Dictionary* entry = battle ? battle->getEnemyInfoByTag(kind) : nullptr;
    if (!entry) return false;
    // A key absent from the entry leaves the member at the value it already had; only a missing
    // entry fails the load.
    if (const engine::String* v = entry->valueForKey("hp")) maxHp = v->floatValue();
    if (const engine::String* v = entry->valueForKey("movespeed")) moveSpeed = v->floatValue();
    if (const engine::String* v = entry->valueForKey("deathgold")) deathGoldValue = v->intValue();
    if (const engine::String* v = entry->valueForKey("defence")) defence = static_cast<float>(v->intValue());

    const std::string key = std::to_string(kind);
    const Json::Value& anim = Config::jsonForKey("ui_config/EnemyAnimationInfo.json", key.c_str(), "animation", nullptr);
    if (!anim.isObject()) return false;
    const std::string sheet = anim["pvrfile"].isString() ? anim["pvrfile"].asString() : "";
    if (!sheet.empty())
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet, engine::Texture2D::PixelFormat::RGBA4444);
    const std::string walkCounts = anim["walkcount"].isString() ? anim["walkcount"].asString() : "";
    const std::string prefix = anim["prefix"].isString() ? anim["prefix"].asString() : "";
    const float frameTime = anim["movefre"].isNumeric() ? anim["movefre"].asFloat() : 0.0f;
    std::vector<std::string> counts;
    CommonUtiles::splitString(walkCounts, ",", counts);
    if (counts.empty() || prefix.empty()) return false;

    // Up, down, left, right; the left walk plays the right-facing frames (the sprite is flipped).
    const char* letters[4] = {"u", "d", "r", "r"};
    engine::Animate* walks[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Walk i takes the count at position i, and the last count serves for the ones left over:
        // "8,6" gives 8 frames up, 6 down and 6 for each side.
        const int n = std::atoi(counts[std::min<std::size_t>(static_cast<std::size_t>(i), counts.size() - 1)].c_str());
        const std::string stem = CommonUtiles::formatString("%s-%s-", prefix.c_str(), letters[i]);
        engine::Animation* animation = FrameAnimationHelper::animation(stem, n, frameTime, 0);
        // A walk without frames could not loop.
        if (!animation || animation->getFrames().empty()) return false;
        animation->setRestoreOriginalFrame(true);
        walks[i] = engine::Animate::create(animation);
        if (!walks[i]) return false;
    }
    setUpWalk(walks[0]);
    setDownWalk(walks[1]);
    setLeftWalk(walks[2]);
    setRightWalk(walks[3]);

    RoleSprite* sprite =
        RoleSprite::createWithSpriteFrameName(CommonUtiles::formatString("%s-d-0.png", prefix.c_str()), this);
    if (!sprite) return false;
    roleSprite = sprite;
    addChild(roleSprite);
    if (anim["anchorpoint"].isString()) roleSprite->setAnchorPoint(engine::PointFromString(anim["anchorpoint"].asString()));
    // Must follow the creation of roleSprite, because setCurHp() makes the health bar only when
    // there is a sprite to hang it on.
    setCurHp(maxHp);
    if (anim["collisionrect"].isString()) localCollision = engine::RectFromString(anim["collisionrect"].asString());
    // localCollision was just written without passing through a setter, so the cached hit area has
    // to be dropped by hand.
    transformChanged();
    return true;
}

// ---- route and walking -----------------------------------------------------------------------

void Enemy::setWay(engine::Array* route) {
    // wayIndex stays as it is, so an enemy given another route goes on from the same index in the
    // new one.
    way = route;
}
void Enemy::setLeftWalk(engine::Animate* a) {
    leftWalk = a;
}
void Enemy::setRightWalk(engine::Animate* a) {
    rightWalk = a;
}
void Enemy::setUpWalk(engine::Animate* a) {
    upWalk = a;
}
void Enemy::setDownWalk(engine::Animate* a) {
    downWalk = a;
}

void Enemy::setPositionAtFirstWP() {
    if (WayPoint* first = pointAt(way, 0)) setPosition(first->getPosition());
}

// The cases follow the order in which loadDataWithType() builds the walks: 0 up, 1 down, 2 left, 3
// right.
engine::Animate* Enemy::getWalkAnimate() {
    switch (direction) {
    case 0:
        return upWalk.get();
    case 1:
        return downWalk.get();
    case 2:
        return leftWalk.get();
    case 3:
        return rightWalk.get();
    default:
        return nullptr;
    }
}

bool Enemy::setDirection(float radians) {
    return faceHeading(radians);
}

// Starts a single step, from the point at wayIndex to the next one. The step ends in
// walkCallBack(), which advances wayIndex and calls run() again, so the whole walk is a chain of
// these two methods.
void Enemy::run() {
    if (!way) return;
    WayPoint* from = pointAt(way, wayIndex);
    WayPoint* to = pointAt(way, wayIndex + 1);
    if (!to) {
        // No next point: the walk ends here as at the route's end.
        if (roleSprite) roleSprite->stopActionByTag(kWalkActionTag);
        end();
        return;
    }
    // The type of the point being left, not of the one ahead, decides how the step is made.
    const int kind = from ? from->getType() : WPTypeNone;
    const engine::Vec2 target = to->getPosition();
    engine::FiniteTimeAction* step = nullptr;
    if (kind == WPTypeTeleport) {
        step = engine::Sequence::create(engine::FadeOut::create(0.2f), engine::Place::create(target),
                                        engine::FadeIn::create(0.2f));
    } else if (kind == WPTypeDoor) {
        step = engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.0f), engine::Place::create(target),
                                        engine::ScaleTo::create(0.3f, 1.0f));
    } else {
        const engine::Vec2 here = getPosition();
        const float speed = getMoveSpeed();
        // The duration uses the plain move speed; statuses act through the Speed wrapper below. A
        // distance of 120 at speed 60 takes 2 seconds, and a factor of 0.5 stretches that to 4. A
        // speed of 0 would divide by zero, so it gives a step of no duration.
        step = engine::MoveTo::create(speed > 0 ? here.distance(target) / speed : 0.0f, target);
        const bool turned = setDirection((target - here).getAngle());
        // The loop is restarted only after a turn or when none is running, so walking straight
        // through a way point does not throw the legs back to the first frame.
        if (roleSprite && (turned || !roleSprite->getActionByTag(kWalkActionTag))) {
            roleSprite->stopActionByTag(kWalkActionTag);
            if (engine::Animate* walk = getWalkAnimate()) {
                engine::Speed* loop = engine::Speed::create(engine::RepeatForever::create(walk), getSpeed());
                loop->setTag(kWalkActionTag);
                roleSprite->runAction(loop);
            }
        }
    }
    auto* sequence = engine::Sequence::create(step, engine::CallFunc::create([this] { walkCallBack(); }));
    // The current factor must be passed in here: setSpeed() returns early while the factor is
    // unchanged, so it would not correct a new step. The tag below is how setSpeed() and
    // stopMove() find the step.
    engine::Speed* wrapped = engine::Speed::create(sequence, getSpeed());
    wrapped->setTag(kStepActionTag);
    // The old step goes first, because both carry the same tag and two running steps would pull
    // the enemy to different targets.
    stopActionByTag(kStepActionTag);
    runAction(wrapped);
}

void Enemy::stopMove() {
    stopActionByTag(kStepActionTag);
}

// Arrival at a point. On a route of five points, reaching index 4 ends the walk in any case, while
// index 2 ends it only if a live castle stands there; otherwise the next step starts.
void Enemy::walkCallBack() {
    ++wayIndex;
    const int count = way ? static_cast<int>(way->count()) : 0;
    if (wayIndex < count && isLiveCastle(pointAt(way, wayIndex))) {
        end();
    } else if (wayIndex >= count - 1) {
        if (roleSprite) roleSprite->stopActionByTag(kWalkActionTag);
        end();
    } else {
        run();
    }
}

void Enemy::end() {
    // removeFromParent() may release the last owner's reference, and members are still used after
    // it.
    engine::RefPtr<Enemy> keep(this);
    stopAllActions();
    // The exit particle is added to the enemy's parent, so it has to be shown before the enemy is
    // removed.
    showMoveExitEffect();
    // With the state no longer kOnField, a late hit that empties the hit points cannot make
    // death() pay gold as well.
    state = kAtCastle;
    removeFromParent();
    BattleContext* battle = activeGameLayer();
    if (!battle) return;
    battle->getDeadEnemys()->addObject(this);
    WayPoint* point = pointAt(way, wayIndex);
    // wayIndex still names the point just reached. A live castle there loses one of its own hit
    // points, and the battle loses one whether or not there is a castle.
    if (isLiveCastle(point)) {
        point->setCastleHp(point->getCastleHp() - 1);
        battle->updateCastle(point);
    }
    battle->reduceHp(1);
}

// ---- hit points, boss, gold ------------------------------------------------------------------

void Enemy::setCurHp(float value) {
    // A dead enemy ignores later changes, so further hits or status ticks during its fade neither
    // touch the bar nor start a second death.
    if (state == kDead) return;
    curHp = value;
    if (!healthBar && roleSprite) {
        healthBar = HealthBar::create();
        if (healthBar) {
            const engine::Size size = getContentSize();
            healthBar->setPosition(engine::Vec2(size.width / 2.0f, size.height + healthBar->getContentSize().height / 2.0f));
            healthBar->setPercentage(1.0f);
            roleSprite->addChild(healthBar);
        }
    }
    if (healthBar && curHp < maxHp) {
        healthBar->setVisible(true);
        // The bar takes a fraction: 30 of 120 hit points gives 0.25. The test of maxHp avoids a
        // division by zero.
        healthBar->setPercentage(maxHp > 0 ? curHp / maxHp : 0.0f);
    }
    if (curHp <= 0) {
        if (healthBar) healthBar->setVisible(false);
        death();
    }
}

bool Enemy::isFullHp() {
    // Exact comparison of floats works because loading, resetHp() and setDiffcultDegree() copy the
    // same value into both members.
    return curHp == maxHp;
}

// Writes both members directly instead of through setCurHp(), so the bar is not redrawn and a
// value of 0 does not trigger death().
void Enemy::resetHp(float hp) {
    curHp = hp;
    maxHp = hp;
}

void Enemy::setDiffcultDegree(float factor) {
    maxHp *= factor;
    curHp = maxHp;
}

void Enemy::setAsBoss(bool value) {
    boss = value;
    if (boss) setScale(1.5f);
}

int Enemy::deathGold() {
    // The fraction is cut off: 15 gold at a scale of 1.5 is 22.5 and pays 22. goldScale starts at
    // 0, so an enemy is worth nothing until setGoldScale() is called.
    return static_cast<int>(deathGoldValue * goldScale);
}

void Enemy::dropGold() {
    if (BattleContext* battle = activeGameLayer()) battle->enemyDropGold(deathGold());
}

// ---- death ---------------------------------------------------------------------------------------

void Enemy::death() {
    // Lets death() run once, and not at all for an enemy that has already reached its castle.
    if (state != kOnField) return;
    engine::RefPtr<Enemy> keep(this);
    // Ends the route step, so walkCallBack() cannot start another one. The walk loop belongs to
    // the role sprite and is not stopped by this.
    stopAllActions();
    // Set before the battle is told, so that a call back into setCurHp() from there returns at
    // once.
    state = kDead;
    if (BattleContext* battle = activeGameLayer()) {
        battle->getDeadEnemys()->addObject(this);
        battle->enemyDeath(this);
    }
    playDeathEffect();
    playDeathSound();
    // Still has a parent and a position to work with, since the death effect takes the enemy away
    // only at the end of a fade.
    dropPickup();
}

void Enemy::dropPickup() {
    const float r = CommonUtiles::myRand_0_1();
    int kind = 0;
    // One roll decides everything: below 0.015 a speed pickup, with the low bit of a second number
    // choosing which; from 0.015 up to 0.02 honour; above that nothing. A roll of 0.017 gives kind
    // 4.
    if (r < 0.015f)
        kind = (CommonUtiles::myRand() & 1) ? 1 : 2; // move speed or attack speed
    else if (r < 0.02f)
        kind = 4; // honour
    if (!kind || !getParent()) return;
    // The dropper is a callable that may be empty; then the roll has no result.
    if (const BattleParts::PickupDropper& drop = BattleParts::pickupDropper())
        drop(kind, getParent(), getPosition(), footZOrderAt(getPositionY()));
}

engine::ParticleSystemQuad* Enemy::particle(const std::string& name) {
    return QXParticleManager::getInstance()->getParticleNode(name);
}

void Enemy::playDeathEffect() {
    if (roleSprite)
        roleSprite->runAction(engine::Sequence::create(engine::FadeTo::create(0.1f, 0),
                                                       engine::CallFunc::create([this] { removeFromParent(); })));
    // The particles are attached to the parent, not to the enemy, so they go on playing after the
    // enemy is removed 0.1 seconds later.
    engine::Node* parent = getParent();
    if (!parent) return;
    const int z = footZOrderAt(getPositionY());
    const engine::Vec2 centre = getCenter();
    if (!PlatformHelper::isSBVersion()) {
        if (engine::ParticleSystemQuad* p = particle("die.plist")) {
            p->setAutoRemoveOnFinish(true);
            // Half the height above the centre is the upper edge of the hit area.
            p->setPosition(engine::Vec2(centre.x, centre.y + collisionRect().size.height / 2.0f));
            parent->addChild(p, z);
        }
    }
    if (engine::ParticleSystemQuad* p = particle(boss ? "boss-die.plist" : "enemy-die.plist")) {
        p->setAutoRemoveOnFinish(true);
        p->setPosition(centre);
        parent->addChild(p, z);
    }
}

void Enemy::playDeathSound() {
    const char* suffix = "1";
    float gain = 0.5f;
    switch (type) {
    case 2:
    case 16:
        suffix = "2";
        gain = 1.0f;
        break;
    case 7:
        suffix = "3";
        gain = 0.7f;
        break;
    case 10:
    case 11:
        suffix = "4";
        gain = 1.0f;
        break;
    default:
        break;
    }
    QXAudioManager::getInstance()->playEffect(CommonUtiles::formatString("enemy-death-%s", suffix), false, 1.0f, 0.0f, gain);
}

// ---- effects -------------------------------------------------------------------------------------

void Enemy::showEnterEffect() {
    if (roleSprite) {
        // The fade returns to the opacity the sprite had before, not to full, so a half
        // transparent enemy stays so.
        const uint8_t opacity = roleSprite->getOpacity();
        roleSprite->setOpacity(0);
        roleSprite->runAction(engine::FadeTo::create(0.2f, opacity));
    }
    engine::Node* parent = getParent();
    if (!parent) return;
    if (engine::ParticleSystemQuad* p = particle("enemy-enter.plist")) {
        p->setBlendAdditive(true);
        p->setScale(1.5f);
        p->setAutoRemoveOnFinish(true);
        p->setPosition(getPosition());
        parent->addChild(p, 10000);
    }
}

void Enemy::showMoveExitEffect() {
    engine::Node* parent = getParent();
    if (!parent) return;
    if (engine::ParticleSystemQuad* p = particle("enemy-exit.plist")) {
        p->setBlendAdditive(true);
        p->setAutoRemoveOnFinish(true);
        p->setPosition(getPosition());
        parent->addChild(p, 10000);
    }
}

void Enemy::hurtEffect() {
    if (!roleSprite) return;
    // The particle is made at the first hit and then only restarted. The plain pointer is enough
    // because the role sprite, as its parent, holds it.
    if (!hitParticle) {
        hitParticle = particle("attack-buff.plist");
        if (!hitParticle) return;
        hitParticle->setPosition(getCenterOfEnemy());
        roleSprite->addChild(hitParticle);
    }
    hitParticle->resetSystem();
}

void Enemy::showHeroAttackedEffect(int kind) {
    // -1 asks for a random effect: the remainder 0 to 2 plus one gives 1 to 3, so a random 7 picks
    // effect 2. Other values outside 1 to 3 are ignored.
    if (kind == -1) kind = static_cast<int>(CommonUtiles::myRand() % 3u) + 1;
    if (kind < 1 || kind > 3 || !roleSprite) return;
    // A reference to the array element, so the particle created below is kept for the next hit of
    // the same kind.
    engine::ParticleSystemQuad*& slot = heroHitParticles[kind - 1];
    if (!slot) {
        slot = particle(CommonUtiles::formatString("hero-attack-%d.plist", kind));
        if (!slot) return;
        roleSprite->addChild(slot);
    }
    // Placed anew at each hit, unlike hitParticle, which is positioned once.
    slot->setPosition(getCenterOfEnemy());
    slot->resetSystem();
}

void Enemy::hardHurtEffect(int damage) {
    engine::Node* parent = getParent();
    if (!parent) return;
    engine::LabelAtlas* number = engine::LabelAtlas::create(std::to_string(damage), "image/godNumber.png", 99, 100, '0');
    if (!number) return;
    number->setScale(0.3f);
    number->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    number->setPosition(getPosition() + engine::Vec2(0.0f, getContentSize().height / 2.0f));
    parent->addChild(number, 10000);
    // Rises 60, springs back 40 and so rests 20 above its start, fades, and removes itself after
    // 0.6 seconds. As a child of the parent it does not follow the enemy.
    number->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.1f, engine::Vec2(0, 60)),
        engine::EaseElasticOut::create(engine::MoveBy::create(0.2f, engine::Vec2(0, -40)), 0.15f),
        engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
}

// The longer axis of the segment decides which way the band runs, and a tie counts as horizontal.
// From (0,100) to (200,100) with width 40, a position of (50,115) is inside and (50,125) is
// outside. The band is centred on a, so b's offset across it is ignored.
bool Enemy::testBaffleForMove(const engine::Vec2& a, const engine::Vec2& b, float width) {
    const engine::Vec2 p = getPosition();
    const float half = width / 2.0f;
    if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y))
        return p.x >= std::fmin(a.x, b.x) && p.x <= std::fmax(a.x, b.x) && std::fabs(p.y - a.y) <= half;
    return p.y >= std::fmin(a.y, b.y) && p.y <= std::fmax(a.y, b.y) && std::fabs(p.x - a.x) <= half;
}

// The sign tells the side of the line from a to b: with a (0,0) and b (1,0), c (0,1) gives 1 and c
// (0,-1) gives -1. It is 0 when c lies on the line.
float XMult(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c) {
    return (c.x - a.x) * (c.y - b.y) - (c.y - a.y) * (c.x - b.x);
}

// ---- hit area and the enemy index -----------------------------------------------------------------

engine::Rect Enemy::collisionRect() {
    // Computed only when asked for after a change, so several moves in a row cost one calculation.
    if (!_collisionValid) {
        engine::Rect r = localCollision;
        // The local area is carried through two transforms, first the role sprite's into the
        // enemy's coordinates, then the enemy's into its parent's. Without a sprite only the
        // second applies.
        if (roleSprite) r = engine::RectApplyAffineTransform(r, roleSprite->getNodeToParentTransform());
        _cachedCollision = engine::RectApplyAffineTransform(r, getNodeToParentTransform());
        _collisionValid = true;
    }
    return _cachedCollision;
}

engine::Vec2 Enemy::getCenter() {
    const engine::Rect r = collisionRect();
    return engine::Vec2(r.getMidX(), r.getMidY());
}

// Meant for children of the role sprite such as the status particles; getCenter() is the
// counterpart for nodes placed in the enemy's parent.
engine::Vec2 Enemy::getCenterOfEnemy() {
    return engine::Vec2(localCollision.getMidX(), localCollision.getMidY());
}

// Every change that moves the hit area has to end up here, or collisionRect() returns the old
// rectangle and the index is not told of the move.
void Enemy::transformChanged() {
    _collisionValid = false;
    EnemySpatialIndex::getInstance()->markMoved(this);
}

// The base setter comes first in this and the following overrides, so that a hit area computed
// from transformChanged() onward already uses the new transform.
void Enemy::setPosition(const engine::Vec2& position) {
    BaseRole::setPosition(position);
    transformChanged();
}
void Enemy::setScale(float scale) {
    BaseRole::setScale(scale);
    transformChanged();
}
void Enemy::setScale(float scaleX, float scaleY) {
    BaseRole::setScale(scaleX, scaleY);
    transformChanged();
}
void Enemy::setScaleX(float scaleX) {
    BaseRole::setScaleX(scaleX);
    transformChanged();
}
void Enemy::setScaleY(float scaleY) {
    BaseRole::setScaleY(scaleY);
    transformChanged();
}
void Enemy::setRotation(float degrees) {
    BaseRole::setRotation(degrees);
    transformChanged();
}
void Enemy::setAnchorPoint(const engine::Vec2& anchor) {
    BaseRole::setAnchorPoint(anchor);
    transformChanged();
}
