// Skill_ch: the slowing area.
#include "units/heroes/Skill_ch.h"

#include <vector>

#include "actions/Actions.h"
#include "base/Array.h"
#include "battle/BattleContext.h"
#include "battle/GameLayer.h"
#include "foundation/QXAudioManager.h"
#include "render/Sprite.h"
#include "units/Enemy.h"
#include "units/EnemySpatialIndex.h"
#include "units/heroes/Hero.h"

namespace {

// Slows that last until the enemy leaves: 2^63 s.
constexpr float kWithoutEnd = 9.223372036854775808e18f;
constexpr int kSlowBit = 256;

} // namespace

// The area comes back autoreleased, so a caller that neither adds it to a parent nor retains it
// loses it when the pool drains.
Skill_ch* Skill_ch::createWithShowNode(engine::Node* showNode, const engine::Vec2& point) {
    auto* area = new Skill_ch();
    if (!area->initWithShowNode(showNode, point)) {
        delete area;
        return nullptr;
    }
    area->autorelease();
    return area;
}

Skill_ch::~Skill_ch() {
    // Each pointer is tested because a failed base init leaves all four null, and
    // createWithShowNode then deletes the half-built area.
    for (engine::Ref* r : {static_cast<engine::Ref*>(ground), static_cast<engine::Ref*>(top),
                           static_cast<engine::Ref*>(inside), static_cast<engine::Ref*>(left)})
        if (r) r->release();
}

// The sprites become siblings of the area on showNode, not its children. They are therefore placed
// at the same point by hand, and removing the area has to remove them separately.
bool Skill_ch::initWithShowNode(engine::Node* showNode, const engine::Vec2& point) {
    if (!engine::Node::init()) return false;
    inside = engine::Array::create();
    inside->retain();
    left = engine::Array::create();
    left->retain();
    setPosition(point);
    ground = Hero::effectSprite("gss-s0-0.png");
    ground->retain();
    top = Hero::effectSprite("gss-s1-0.png");
    top->retain();
    for (engine::Sprite* s : {ground, top}) {
        s->setAnchorPoint(engine::Vec2(0.517f, 0.414f));
        s->setPosition(point);
    }
    // Without a showNode the sprites stay parentless, kept alive by the retains above.
    if (showNode) {
        showNode->addChild(ground, 20);
        showNode->addChild(top, 10000);
    }
    // Frames 0 and 1 open the area, then frames 2 to 6 loop. The looped sound starts only in this
    // callback, so until then loopSound stays -1 and there is nothing to stop.
    ground->runAction(engine::Sequence::create(
        Hero::frameAnimate("gss-s0-", 2, 0.1f), engine::CallFunc::create([this] {
            ground->runAction(Hero::frameLoop("gss-s0-", 5, 0.1f, 2));
            loopSound = QXAudioManager::getInstance()->playEffect("lzsSkill", true, 1.0f, 0.0f, 1.0f);
        }),
        nullptr));
    top->runAction(engine::Sequence::create(
        Hero::frameAnimate("gss-s1-", 2, 0.1f),
        engine::CallFunc::create([this] { top->runAction(Hero::frameLoop("gss-s1-", 5, 0.1f, 2)); }),
        nullptr));
    schedule([this](float dt) { logic(dt); }, 0.3f, "area_logic");
    return true;
}

// One pulse in a fixed order: take in newcomers, sort out who is gone, release those who left,
// then hit the rest. A newcomer is thus slowed and hit in the same pulse, and one that has just
// left takes no hit.
void Skill_ch::logic(float) {
    BattleContext* battle = GameLayer::activeGameLayer();
    if (!battle) return;
    const engine::Vec2 centre = getPosition();
    // Distances are compared squared. With range 60 the limit is 3600: an enemy offset by (36, 48)
    // gives exactly 3600, so it is not taken in, and is let go if it was inside.
    const float range2 = range * range;
    // Enemies coming inside, in the battle list's order (the index keeps it).
    static std::vector<Enemy*> near;
    // The vector is static and shared by all areas; clearing it drops the last pulse's enemies but
    // keeps the capacity.
    near.clear();
    EnemySpatialIndex::getInstance()->queryCircle(battle->getEnemys(), centre, range, near);
    for (Enemy* enemy : near) {
        // Membership of the inside list makes the slow start once per entry, not once per pulse;
        // it has no end of its own, so leaving must end it.
        if (centre.distanceSquared(enemy->getPosition()) < range2 && !inside->containsObject(enemy)) {
            inside->addObject(enemy);
            enemy->gssCHSlow(kWithoutEnd, slowValue, kSlowBit, hurtFrom);
        }
    }
    // Walking backwards keeps the remaining indexes valid after a removal. Inserting at the front
    // of the left list restores entry order: if A and C of A, B, C have left, C goes in first,
    // then A before it.
    for (ssize_t i = inside->count() - 1; i >= 0; --i) {
        auto* enemy = static_cast<Enemy*>(inside->objectAtIndex(i));
        // Enemies that died or reached the castle are dropped without a hit, so the damage
        // record counts only hits on the field.
        if (!enemy->isOnField())
            inside->removeObjectAtIndex(i);
        else if (centre.distanceSquared(enemy->getPosition()) >= range2)
            left->insertObject(enemy, 0);
    }
    for (engine::Ref* r : *left) {
        static_cast<Enemy*>(r)->gssCHSlowEnd();
        inside->removeObject(r);
    }
    for (engine::Ref* r : *inside)
        static_cast<Enemy*>(r)->beAttacked(damage, hurtFrom, hurtProperty);
    left->removeAllObjects();
}

void Skill_ch::endAnimate() {
    if (loopSound != -1) {
        QXAudioManager::getInstance()->stopEffect(loopSound);
        loopSound = -1;
    }
    // Stopping the actions also drops an opening callback still waiting, which would otherwise
    // start the loop and its sound after the end.
    ground->stopAllActions();
    top->stopAllActions();
    ground->runAction(Hero::frameAnimate("gss-s0-", 2, 0.1f, 7));
    // Both sprites close with equally long animations, so the top's callback alone can remove the
    // area.
    top->runAction(engine::Sequence::create(Hero::frameAnimate("gss-s1-", 2, 0.1f, 7),
                                            engine::CallFunc::create([this] { removeFromParent(); }),
                                            nullptr));
}

void Skill_ch::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this one keeps the area alive until the function
    // returns.
    engine::RefPtr<Skill_ch> keep(this);
    for (engine::Ref* r : *inside)
        static_cast<Enemy*>(r)->gssCHSlowEnd();
    // Emptying the list means a second call ends no slow twice.
    inside->removeAllObjects();
    if (loopSound != -1) {
        QXAudioManager::getInstance()->stopEffect(loopSound);
        loopSound = -1;
    }
    ground->removeFromParentAndCleanup(true);
    top->removeFromParentAndCleanup(true);
    engine::Node::removeFromParentAndCleanup(cleanup);
}
