// Hero_25: the burst of bolts.
#include "units/heroes/Hero_25.h"

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/WayPoint.h"
#include "battle/WaySegment.h"
#include "render/Animation.h"
#include "render/tmx/TMXTiledMap.h"
#include "units/Bullet.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Fires a ring of piercing bolts around the hero, with no target needed. skillBegin starts the
// skill animation through shoot, and its callback, skill, creates the bolts from the geometry
// helper's list. The other methods work on the battle's way segments and routes: getSkillMoveWays
// takes the segments from getStandWaySegs and cuts routes with arrayFromOtherRange. init retains
// moveWays and the destructor releases it.
Hero_25::~Hero_25() {
    if (moveWays) moveWays->release();
}

bool Hero_25::init() {
    if (!initAsType(25)) return false;
    makeSkillAnimate("dz-%s-", 4, 0.15f);
    moveWays = engine::Array::create();
    moveWays->retain();
    return true;
}

float Hero_25::skillDamage() {
    // With attack 200 at level 4 the factor is 1 + 0.05 x 4 = 1.2, so each bolt carries 240.
    return HeroSkillTable::skillDamage(25, getAttack(), skillLevel());
}

void Hero_25::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    shoot();
}

void Hero_25::shoot() {
    playSkillAnimation(getSkillAnimate(), std::min(minAttackAnimationDuration(), getAttackFre()),
                       [this] { skill(); });
}

void Hero_25::skill() {
    putStateBack();
    stand();
    playSkillSound("lcSkill");
    BattleContext* battle = activeGameLayer();
    engine::TMXTiledMap* map = battle ? battle->getTiledMap() : nullptr;
    if (!map) return;
    const HeroSkillTable::Row& row = HeroSkillTable::row(25);
    const float damage = skillDamage();
    for (const HeroSkillGeometry::Bolt& b : HeroSkillGeometry::burstBolts(getPosition())) {
        Bullet* bolt = Bullet::createWithSpriteFrameName("dz-s-0.png");
        // A bolt that can't be created is skipped and the rest of the ring still flies.
        if (!bolt) continue;
        bolt->setScale(1.5f);
        bolt->setHurtFrom(heroType);
        bolt->setRotation(b.rotation);
        bolt->setHurtProperty(hurtProperty);
        bolt->setHurtValue(damage);
        // A piercing bolt isn't spent on its first enemy, so its life is bounded by the action
        // below, which removes it at the end of its path.
        bolt->setThrough(true);
        bolt->setPosition(b.start);
        bolt->setCollisionType(BaseBullet::kCollisionCircle);
        bolt->setRange(row.radius);
        map->addChild(bolt, 10000);
        bolt->runAction(engine::Sequence::create(engine::MoveBy::create(row.timeBase, b.move),
                                                 engine::RemoveSelf::create(), nullptr));
    }
}

bool Hero_25::onTouchMoved(engine::Touch*, engine::Event*) {
    return moving;
}

void Hero_25::selectBtnPressed(engine::Ref*) {
    removeChildByTag(5555);
    shoot();
}

engine::Array* Hero_25::getStandWaySegs() {
    engine::Array* found = engine::Array::create();
    BattleContext* battle = activeGameLayer();
    if (!battle || !battle->getWaySegments()) return found;
    for (engine::Ref* r : *battle->getWaySegments()) {
        auto* segment = static_cast<WaySegment*>(r);
        // Where segment boxes overlap, the hero can stand in several, and each one is added.
        if (segment->getRect().containsPoint(getPosition())) found->addObject(segment);
    }
    return found;
}

engine::Array* Hero_25::getSkillMoveWays() {
    engine::Array* ways = engine::Array::create();
    BattleContext* battle = activeGameLayer();
    if (!battle || !battle->getRoutes()) return ways;
    for (engine::Ref* s : *getStandWaySegs()) {
        const engine::Rect box = static_cast<WaySegment*>(s)->getRect();
        for (engine::Ref* r : *battle->getRoutes()) {
            auto* route = static_cast<engine::Array*>(r);
            const int n = static_cast<int>(route->count());
            // The bound i + 1 < n keeps the pair inside the route, and a route with fewer than two
            // points is passed over.
            for (int i = 0; i + 1 < n; ++i) {
                auto* a = static_cast<WayPoint*>(route->objectAtIndex(i));
                auto* b = static_cast<WayPoint*>(route->objectAtIndex(i + 1));
                if (!box.containsPoint(a->getPosition()) || !box.containsPoint(b->getPosition())) continue;
                // With points P0 to P4 and P1, P2 in the box, i is 1: the first part is P1, P0 and
                // the second is P2, P3, P4 (start 2, count 5 - 1 - 1 = 3). Both parts lead away
                // from the hero's segment, and they are added as neighbours in the result.
                engine::Array* before = engine::Array::create();
                for (int k = i; k >= 0; --k)
                    before->addObject(route->objectAtIndex(k));
                ways->addObject(before);
                ways->addObject(arrayFromOtherRange(route, i + 1, n - i - 1));
                // Only the first matching pair of a route counts for a given segment.
                break;
            }
        }
    }
    return ways;
}

engine::Array* arrayFromOtherRange(engine::Array* array, int start, int count) {
    engine::Array* part = engine::Array::create();
    if (!array) return part;
    // The range is clipped to the array: start 3 and count 4 on five elements give elements 3 and
    // 4. Indexes below zero are skipped but still use up the count.
    for (int i = start; i < start + count && i < array->count(); ++i)
        if (i >= 0) part->addObject(array->objectAtIndex(i));
    return part;
}
