// Hero_11: the three blasts.
#include "units/heroes/Hero_11.h"

#include "actions/Actions.h"
#include "battle/BattleContext.h"
#include "render/tmx/TMXTiledMap.h"
#include "units/heroes/HYZBullet.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

// Sets off a row of blasts ahead of the hero. skillBegin plays the attack frames, and their
// callback cb creates the blasts together, each with a longer delay than the one before, after
// which it plays, takes effect and removes itself. The skill level shortens the cool-down here and
// does not raise the damage.
float Hero_11::getSkillCD() {
    // At 1 s a level, a model cool-down of 30 s becomes 25 s at L = 5.
    return HeroSkillTable::skillCD(11, Hero::getSkillCD(), skillLevel());
}

void Hero_11::skillBegin() {
    stand();
    setMotionState(HeroControl::kSkillAnimation);
    showFirstFrame(getAttackAnimate());
    playSkillAnimation(
        getAttackAnimate(), 0.0f, [this] { cb(); }, true);
}

void Hero_11::cb() {
    putStateBack();
    setMotionState(HeroControl::kIdle);
    stand();
    playSkillSound("lkSkill");
    showFirstFrame(getWalkAnimate());
    if (roleSprite) roleSprite->setScale(1.0f);
    BattleContext* battle = activeGameLayer();
    engine::TMXTiledMap* map = battle ? battle->getTiledMap() : nullptr;
    if (!map) return;
    const HeroSkillTable::Row& row = HeroSkillTable::row(11);
    const std::vector<engine::Vec2> centres = HeroSkillGeometry::blastCentres(getPosition(), direction);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        HYZBullet* blast = HYZBullet::createWithSpriteFrameName("hyz-s-0.png");
        if (!blast) continue;
        blast->setAnchorPoint(engine::Vec2(0.5f, 0.391f));
        blast->setHurtProperty(hurtProperty);
        blast->setDamage(getDamage());
        blast->setRange(row.radius);
        // Hidden until its turn, as it is already on the map while it waits.
        blast->setVisible(false);
        blast->setPosition(centres[i]);
        map->addChild(blast, 20);
        // With a period of 0.2 s the blasts appear at 0, 0.2 and 0.4 s. The removal must stay
        // last, because takeEffect is called on the blast itself.
        blast->runAction(engine::Sequence::create(
            engine::DelayTime::create(row.period * static_cast<float>(i)), engine::Show::create(),
            frameAnimate("hyz-s-", 3, 0.1f), engine::CallFunc::create([blast] { blast->takeEffect(); }),
            engine::RemoveSelf::create(), nullptr));
    }
}
