// Hero_19: the boomerang throws.
#include "units/heroes/Hero_19.h"

#include "actions/Actions.h"
#include "units/SqBullet.h"
#include "units/heroes/HeroSkillGeometry.h"
#include "units/heroes/HeroSkillTable.h"

bool Hero_19::init() {
    if (!initAsType(19)) return false;
    listenForTouches([this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); }, nullptr,
                     [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); });
    return true;
}

void Hero_19::skillBegin() {
    putStateBack();
    stand();
    waiting = true;
    // The cast drops the fraction: a speed of 2.9 allows 2 throws, and one of 0.8 none. The number
    // is fixed here, so a later change of speed does not affect this window.
    throwsAllowed = static_cast<unsigned>(getAttackSpeed());
    showLocationPrompt();
    scheduleOnce([this](float) { end(); }, HeroSkillTable::row(19).window, "skill_window");
}

bool Hero_19::onTouchBegan(engine::Touch*, engine::Event*) {
    return waiting && !gameIsPaused();
}

void Hero_19::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // With 2 throws allowed, the first two taps throw and the third only closes the window. After
    // the last throw the window therefore stays open until another tap or the timer.
    if (throwsMade < throwsAllowed) {
        throwAt(touchOnParent(touch));
        ++throwsMade;
    } else {
        end();
    }
}

void Hero_19::end() {
    unschedule("skill_window");
    hideSkillAlert();
    // skillBegin does not reset the count, so it has to return to zero here or the next cast would
    // start with throws already used.
    throwsMade = 0;
    waiting = false;
}

void Hero_19::throwAt(const engine::Vec2& target) {
    playSkillSound("sqSkill");
    engine::Node* parent = getParent();
    SqBullet* boomerang = SqBullet::createWithFileName("animation/projectile.png");
    if (!parent || !boomerang) return;
    const HeroSkillTable::Row& row = HeroSkillTable::row(19);
    boomerang->setHurtValue(HeroSkillTable::skillDamage(19, getDamage(), skillLevel()));
    boomerang->setRemainTime(row.timeBase);
    boomerang->setRange(row.radius);
    boomerang->setHurtFrom(heroType);
    // Fixed at the throw: the boomerang returns to where the hero stood, even if he has walked on.
    const engine::Vec2 home = getPosition();
    boomerang->setPosition(home);
    parent->addChild(boomerang, 10000);
    // One full turn every 0.15 s, beside the flight; it has no end of its own and stops when the
    // boomerang is removed.
    boomerang->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.15f, -360.0f)));
    const HeroSkillGeometry::Boomerang curve = HeroSkillGeometry::boomerang(home, target);
    // Each leg has a single control point, which fills both control slots of the cubic curve. The
    // legs use different ones, so the way back can take another path.
    engine::BezierConfig out{target, curve.outControl, curve.outControl};
    engine::BezierConfig back{home, curve.backControl, curve.backControl};
    // The legs run one after the other: a leg time of 0.6 s makes a flight of 1.2 s before the
    // boomerang is removed.
    boomerang->runAction(engine::Sequence::create(engine::BezierTo::create(curve.legTime, out),
                                                  engine::BezierTo::create(curve.legTime, back),
                                                  engine::RemoveSelf::create(), nullptr));
}

void Hero_19::onExit() {
    hideSkillAlert();
    Hero::onExit();
}
